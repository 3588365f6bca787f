// Documented Direct3D 8 constants that mingw-w64's d3d8 headers leave out.
// Included ahead of every translation unit of the Windows build.
#pragma once

#include <d3d8.h>

#ifndef D3DPRESENT_RATE_DEFAULT
#define D3DPRESENT_RATE_DEFAULT 0x00000000
#endif
