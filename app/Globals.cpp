// The framework's global objects, in their construction order.
#include "input/Dx8Key.h"

CDx8Key g_Key;
