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

// The first number after `key` in a /proc file of this process, or -1.
inline long ProcNumber(const char* file, const char* key) {
    FILE* f = std::fopen(file, "r");
    if (!f) return -1;
    char line[256];
    long value = -1;
    const std::size_t length = std::strlen(key);
    while (value < 0 && std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, length) == 0) std::sscanf(line + length, "%ld", &value);
    std::fclose(f);
    return value;
}

// "peak-kib N": the process's peak resident set so far; "rss-kib N" and
// "pss-kib N": its resident set now, and its proportional share of it, which
// counts a shared library's pages in part.
inline void ReportPeakMemory() {
    std::printf("peak-kib %ld\n", ProcNumber("/proc/self/status", "VmHWM:"));
    std::printf("rss-kib %ld\n", ProcNumber("/proc/self/status", "VmRSS:"));
    std::printf("pss-kib %ld\n", ProcNumber("/proc/self/smaps_rollup", "Pss:"));
    std::fflush(stdout);
}

}  // namespace startup
