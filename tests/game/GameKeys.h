// The keys reach g_Key as key events on an offscreen window, as real ones do.
#pragma once

#include <PlatformSeam.h>

#include <initializer_list>

#include "input/Dx8Key.h"

// One window for the whole test program: g_Key stays bound to the window
// that was active at its first poll, so a second window would stop its reads.
inline HWND GameInputWindow() {
    static HWND s_Window = [] {
        seam::UseHost(seam::Host::OFFSCREEN);
        return seam::OpenInputWindow();
    }();
    return s_Window;
}

// One poll of g_Key with exactly the keys `down` held.
inline void PollKeys(std::initializer_list<int> down) {
    unsigned char state[CDx8Key::STATE_BYTES] = {};
    for (int code : down) state[code] = 0x80;
    seam::HoldKeys(state);
    g_Key.Poll();
}
