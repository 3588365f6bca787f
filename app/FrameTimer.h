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

// The program's frame rate: g_Timer keeps it, and the game counts its time in
// its frames.
const int FRAMES_PER_SECOND = 60;

extern CFrameTimer g_Timer;
