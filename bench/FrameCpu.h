// CPU time of a run of frames, for the real-window benchmarks: this
// process's own, per frame, and the X server's beside it, which draws what
// the frames present. Both read in microseconds.
#pragma once

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "bench/Median.h"

namespace framecpu {

// Frames before the measured ones, so that caches, the X server's shared
// memory and the font's glyphs are warm; then the frames measured.
const int WARM_FRAMES = 120;
const int MEASURED_FRAMES = 600;

// CPU time of every thread of this process.
inline double ProcessMicros() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

// CPU time of every thread of process `pid` from the scheduler's own
// nanosecond count (the tick-based times of /proc/PID/stat are too coarse
// for a few hundred frames); 0 when it cannot be read.
inline double ServerMicros(long pid) {
    if (pid <= 0) return 0;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/task", pid);
    DIR* tasks = opendir(path);
    if (!tasks) return 0;
    double total = 0;
    while (dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.') continue;
        char stat[320];
        std::snprintf(stat, sizeof stat, "/proc/%ld/task/%s/schedstat", pid, task->d_name);
        if (FILE* f = std::fopen(stat, "r")) {
            unsigned long long ns = 0;
            if (std::fscanf(f, "%llu", &ns) == 1) total += ns / 1e3;
            std::fclose(f);
        }
    }
    closedir(tasks);
    return total;
}

// Collects the CPU each measured frame took, one sample from one frame's
// end to the next, and the X server's over the whole run of them.
class CFrameCpu {
public:
    explicit CFrameCpu(long serverPid) : m_ServerPid(serverPid) {}

    // Marks the end of a frame; `counted` says whether the frame that just
    // ended is one to measure. True once enough frames are measured.
    bool FrameEnded(bool counted) {
        const double now = ProcessMicros();
        if (counted && m_Started) m_Frames.push_back(now - m_Last);
        if (counted && !m_Started) {
            m_Started = true;
            m_ServerStart = ServerMicros(m_ServerPid);
        }
        if (m_Started) m_Ends++;
        m_Last = ProcessMicros();
        return static_cast<int>(m_Frames.size()) >= MEASURED_FRAMES;
    }

    // "cpu-per-frame-us" (median) and "x-server-per-frame-us" (mean).
    void Report() const {
        const double server = ServerMicros(m_ServerPid) - m_ServerStart;
        std::printf("cpu-per-frame-us %.2f\n", bench::Median(m_Frames));
        std::printf("x-server-per-frame-us %.2f\n", m_Ends > 1 ? server / (m_Ends - 1) : 0.0);
        std::fflush(stdout);
    }

private:
    long m_ServerPid;
    std::vector<double> m_Frames;
    bool m_Started = false;
    double m_Last = 0;
    double m_ServerStart = 0;
    int m_Ends = 0;
};

// The X server's process id from the command line's first argument, or 0.
inline long ServerPidFrom(int argc, char** argv, int index) {
    return argc > index ? std::atol(argv[index]) : 0;
}

}  // namespace framecpu
