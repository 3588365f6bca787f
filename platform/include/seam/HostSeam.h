// Test seam of the Win32 stand-in: which host the windows live on, the
// virtual performance counter, injected SDL events and a hook on the first
// showing of a window. Its failure points are in seam/FailurePoints.h.
#pragma once

#include <windef.h>

#include <cstddef>

namespace seam {

// Counts per second of the real performance counter (nanoseconds).
const LONGLONG REAL_COUNTER_FREQUENCY = 1000000000;

enum class Host {
    WINDOW,     // SDL's normal video driver: real windows on the display
    OFFSCREEN,  // SDL's offscreen driver: windows without a display
};

// Chooses the host; takes effect only before SDL video has started. On the
// offscreen host, message boxes are written to standard error.
void UseHost(Host host);

// Screen size reported by GetSystemMetrics; 0 x 0 (the start value) reports
// the display's own.
void SetScreenSize(int width, int height);

// Switches the performance counter to a virtual one that counts `frequency`
// counts per second and carries on from the counter's current reading, so a
// timer made before the switch (g_Timer is made before main) still sees it
// go forward; pass REAL_COUNTER_FREQUENCY to keep such a timer's rate too.
// It moves only by AdvanceCounter, or, when `step` > 0, by `step` counts
// after every QueryPerformanceCounter call (a frame timer's Wait spins on
// the counter, so it needs a step). While it is in use, Sleep advances it
// by its milliseconds instead of sleeping.
void UseVirtualCounter(LONGLONG frequency, LONGLONG step = 0);
void AdvanceCounter(LONGLONG counts);
LONGLONG VirtualCounter();
// Back to the real monotonic clock and real sleeping.
void UseRealCounter();

// SDL events for the event pump to turn into window messages; all go to the
// most recently created live window.
void InjectKey(int sdlScancode, bool down);
void InjectFocus(bool gained);
void InjectClose();

// Called once for each window when it is first shown, after it has become
// the active window.
typedef void (*WindowShownHook)(HWND hWnd);
void OnWindowFirstShown(WindowShownHook hook);

// Called at the start of every pass of the event pump (each PeekMessageA
// and GetMessageA), so a test can act while the program only polls its queue.
typedef void (*PumpHook)();
void OnPump(PumpHook hook);

// Serves `size` bytes at `bytes` as the file `name`: from now on CreateFileA
// opens that name from memory instead of the file system, so a test can feed
// a file reader many contents quickly. The bytes must stay alive while they
// are served; a null name serves nothing again.
void ServeFileFromMemory(const char* name, const void* bytes, size_t size);

}  // namespace seam
