/*
 * Measures each period from the counter reading that ended the last wait, so work done between two
 * waits counts towards the period.
 */
#include "app/FrameTimer.h"

#include <mmsystem.h>

namespace {

LONGLONG ReadCounter() {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

}  // namespace

CFrameTimer::CFrameTimer(int fps)
    : m_Fps(fps), m_Frequency(0), m_Now(0), m_Start(0), m_TicksPerFrame(0), m_Rate(0.0) {
    timeBeginPeriod(1);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    m_Frequency = frequency.QuadPart;
    m_Start = ReadCounter();
    SetFps(m_Fps);
}

CFrameTimer::~CFrameTimer() { timeEndPeriod(1); }

void CFrameTimer::SetFps(int fps) {
    m_Fps = fps;
    // Whole ticks, rounded down: a 10,000,000 Hz counter at 60 frames gives 166,666.
    m_TicksPerFrame = fps <= 0 ? 0 : m_Frequency / fps;
}

double CFrameTimer::Wait() {
    LONGLONG elapsed = 0;
    Sleep(0);
    // The loop ends only when elapsed exceeds the period, so even with a period of 0 the division
    // below has at least 1 tick.
    do {
        m_Now = ReadCounter();
        elapsed = m_Now - m_Start;
    } while (elapsed <= m_TicksPerFrame);
    double rate = static_cast<double>(m_Frequency) / static_cast<double>(elapsed);
    m_Start = m_Now;
    m_Rate = rate;
    return rate;
}
