// What the start-up benchmark's programs print for bench/startup/startup.py.
#pragma once

#include <cstdio>
#include <cstring>
#include <ctime>

namespace startup {

// Frames each program presents before it reports its peak memory.
const int FRAMES = 60;

// The monotonic clock, which the launcher also reads, in microseconds. (Not
// <chrono>: its literals do not survive our Shift-JIS execution charset.)
inline double NowMicros() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

// "first-frame SECONDS" on the monotonic clock.
inline void ReportFirstFrame() {
    std::printf("first-frame %.6f\n", NowMicros() / 1e6);
    std::fflush(stdout);
}

// "peak-kib N": the process's peak resident set so far.
inline void ReportPeakMemory() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            long kib = 0;
            std::sscanf(line + 6, "%ld", &kib);
            std::printf("peak-kib %ld\n", kib);
        }
    }
    std::fclose(status);
    std::fflush(stdout);
}

}  // namespace startup
