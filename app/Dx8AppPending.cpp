// Interim steps of the run until their own files arrive; each goes when its
// real definition does.
#include "app/Dx8App.h"

int CDx8App::ChangeWindow() { return -1; }
