// Text part of the test seam. Operations that seam::FailCall can make fail:
//   "CreateFontA"     CreateFontA returns null (the result value is unused)
//   "D3DXCreateFont"  D3DXCreateFont returns the given result, no font made
#pragma once

namespace seam {

// Glyphs rasterised by every D3DX font since the start: each font rasterises
// a glyph once, the first time it draws it.
long GlyphsRasterised();

}  // namespace seam
