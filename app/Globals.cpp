// The framework's global objects, in their construction order; they are
// destroyed in the reverse order at exit, so the textures and the font go
// before the device that made them.
#include "app/Dx8App.h"
#include "app/FrameTimer.h"
#include "base/Constants.h"
#include "gfx/Dx8Draw.h"
#include "gfx/Dx8Font.h"
#include "input/Dx8Key.h"
#include "input/Dx8Pad.h"

CDx8App g_App;
CDx8Draw g_Draw;
CDx8Font g_Font;
CDx8Key g_Key;
CDx8Pad g_Pad0;
CDx8Pad g_Pad1;
CFrameTimer g_Timer(FRAMES_PER_SECOND);
