// The host behind the stand-in: SDL's video and events, started on first use
// on the host the seam chose. The other parts of the stand-in reach SDL's
// video only through here.
#pragma once

namespace host {

// Initialises SDL's video (and events) on first use, with the host chosen
// through the seam (a real window by default, or SDL's offscreen driver).
// False when SDL cannot start.
bool EnsureVideo();

// True once SDL's video has started; never starts it.
bool VideoStarted();

// True when windows and message boxes appear on a real display (the window
// host chosen and SDL video started).
bool HasDisplay();

// The primary screen's size: the seam's, else the display's.
void ScreenSize(int* width, int* height);

}  // namespace host
