// The multimedia timer service: the scheduler resolution the frame timer asks
// for while it exists.
#pragma once

#include <windef.h>

typedef UINT MMRESULT;

#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97

MMRESULT WINAPI timeBeginPeriod(UINT period);
MMRESULT WINAPI timeEndPeriod(UINT period);
