// Lays text out and blends its glyphs into a block of pixels: left-aligned
// from the rectangle's top-left corner, a new line at each "\r\n", "\r" or
// "\n", tabs (with DT_EXPANDTABS) to the next stop of eight average
// character widths from the left edge, no word wrapping, every pixel clipped
// to the rectangle and the block.
#pragma once

#include <cstdint>

#include <windef.h>

#include "d3d8/DeviceAccess.h"
#include "d3dx8/FontGlyphs.h"

namespace d3dx8 {

// Draws `count` bytes of `text` (-1: up to its terminator) in `color`
// (ARGB; its alpha times each glyph pixel's coverage is the blend weight,
// with the device's own blending and rounding).
// Returns the height of the lines laid out, in pixels.
int DrawTextInto(CFontGlyphs& glyphs, const char* text, int count, const RECT& rect,
                 bool expandTabs, std::uint32_t color, const d3d8::TargetPixels& target);

}  // namespace d3dx8
