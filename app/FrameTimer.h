// Frame pacing on the performance counter: Wait returns once a full frame
// period has passed since the previous Wait returned.
#pragma once

#include <windows.h>

class CFrameTimer {
public:
    explicit CFrameTimer(int fps);
    ~CFrameTimer();

    // 0 or below: no pacing, Wait only waits for the counter to move.
    void SetFps(int fps);

    // Spins until the period is over; returns the frames per second measured.
    double Wait();

private:
    int m_Fps;
    LONGLONG m_Frequency;
    LONGLONG m_Now;
    LONGLONG m_Start;
    LONGLONG m_TicksPerFrame;
    double m_Rate;
};

// Keeps the program's frame rate, FRAMES_PER_SECOND (base/Constants.h).
extern CFrameTimer g_Timer;
