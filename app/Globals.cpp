// The framework's global objects, in their construction order.
#include "gfx/Dx8Font.h"
#include "input/Dx8Key.h"

CDx8Font g_Font;
CDx8Key g_Key;
