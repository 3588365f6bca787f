// Test seam of the Direct3D 8 and D3DX 8 stand-in. Its failure points are in
// seam/FailurePoints.h.
#pragma once

#include <functional>

namespace seam {

// One presented back buffer: `pixels` rows of `pitch` bytes in the
// back buffer's D3DFORMAT (21 A8R8G8B8, 22 X8R8G8B8, 23 R5G6B5, ...). Valid
// only during the call.
struct PresentedFrame {
    const void* pixels;
    int pitch;
    int width;
    int height;
    int format;
};

// Called from every Present, before the frame goes to the window; an empty
// function stops the observation.
void ObservePresentedFrames(std::function<void(const PresentedFrame&)> observer);

// The desktop display mode the adapter reports from now on (format as a
// D3DFORMAT number, e.g. 23 for a 16-bit desktop), instead of the real one.
// Width 0 goes back to the real desktop.
void SetDesktopMode(int width, int height, int refreshRate, int format);

// Off: every quad goes through the general triangle rasteriser, so tests can
// compare it with the sprite fast path. On by default.
void UseSpriteFastPath(bool on);

// The sprite fast path's loop for keyed textures comes in vector widths,
// narrowest first; this processor runs the first SpriteSpanVariants() of
// them, and the widest by default. Tests choose each in turn to compare it
// with the general path; -1 goes back to the widest.
int SpriteSpanVariants();
void UseSpriteSpanVariant(int index);

}  // namespace seam
