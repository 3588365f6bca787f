// How the program lets others run: Sleep, and a message loop that only polls.
// On Linux the scheduler runs everything else beside the program; in a
// browser nothing of the page (its events, its painting) runs until the
// program gives the page's event loop a turn, and these are where it does.
#pragma once

#include <windef.h>

namespace host {

// Sleeps for real; 0 gives up the rest of the time slice, or takes one turn
// of the page's event loop.
void SleepFor(DWORD milliseconds);

// A poll of the message queue found it empty while no window is active: the
// run loop then makes no frames and so never sleeps, yet the page must still
// turn, or the focus that wakes the game never arrives.
void PolledIdle();

}  // namespace host
