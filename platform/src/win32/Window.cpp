#include <windows.h>

#include "host/Host.h"

HWND WINAPI GetActiveWindow() { return host::ActiveWindow(); }
