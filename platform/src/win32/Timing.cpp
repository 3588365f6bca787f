// The performance counter, Sleep and the multimedia timer period. All state
// is trivially initialised: the frame timer uses these during static
// construction, before main.
#include <windows.h>

#include <mmsystem.h>
#include <seam/HostSeam.h>

#include <time.h>

#include "host/Turns.h"

namespace {

// The real counter counts nanoseconds of the monotonic clock.
const LONGLONG REAL_FREQUENCY = seam::REAL_COUNTER_FREQUENCY;

bool g_Virtual = false;
LONGLONG g_VirtualFrequency = 0;
LONGLONG g_VirtualNow = 0;
LONGLONG g_VirtualStep = 0;
int g_PeriodRequests = 0;

LONGLONG RealNow() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return LONGLONG(now.tv_sec) * REAL_FREQUENCY + now.tv_nsec;
}

}  // namespace

namespace seam {

void UseVirtualCounter(LONGLONG frequency, LONGLONG step) {
    if (!g_Virtual) g_VirtualNow = RealNow();
    g_Virtual = true;
    g_VirtualFrequency = frequency;
    g_VirtualStep = step;
}

void AdvanceCounter(LONGLONG counts) { g_VirtualNow += counts; }

LONGLONG VirtualCounter() { return g_VirtualNow; }

void UseRealCounter() { g_Virtual = false; }

}  // namespace seam

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (frequency == nullptr) return FALSE;
    frequency->QuadPart = g_Virtual ? g_VirtualFrequency : REAL_FREQUENCY;
    return TRUE;
}

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (count == nullptr) return FALSE;
    if (!g_Virtual) {
        count->QuadPart = RealNow();
        return TRUE;
    }
    count->QuadPart = g_VirtualNow;
    g_VirtualNow += g_VirtualStep;
    return TRUE;
}

void WINAPI Sleep(DWORD milliseconds) {
    if (!g_Virtual) {
        host::SleepFor(milliseconds);
        return;
    }
    // Virtual time passes instead; tests never wait.
    g_VirtualNow += LONGLONG(milliseconds) * g_VirtualFrequency / 1000;
}

// Linux already schedules timers far finer than a millisecond, so a period
// request only has to be matched by its release.
MMRESULT WINAPI timeBeginPeriod(UINT period) {
    if (period == 0) return TIMERR_NOCANDO;
    ++g_PeriodRequests;
    return TIMERR_NOERROR;
}

MMRESULT WINAPI timeEndPeriod(UINT period) {
    if (period == 0 || g_PeriodRequests == 0) return TIMERR_NOCANDO;
    --g_PeriodRequests;
    return TIMERR_NOERROR;
}
