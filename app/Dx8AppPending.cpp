// Interim steps of the run until their own files arrive; each goes when its
// real definition does. Without a device the run ends before the window is
// shown.
#include "app/Dx8App.h"
#include "game/GameScreen.h"

int CDx8App::InitContent() { return -1; }

int CDx8App::ChangeWindow() { return -1; }

int CDx8App::Frame() { return 1; }

// The game's end-of-run hook, until the game screen arrives.
int ExitGame() { return 0; }
