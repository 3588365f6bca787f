// Text part of the test seam. Its failure points are in seam/FailurePoints.h.
#pragma once

namespace seam {

// Glyphs rasterised by every D3DX font since the start: each font rasterises
// a glyph once, the first time it draws it.
long GlyphsRasterised();

// GDI fonts created and not yet deleted, so a test sees a font let go.
int LiveGdiFonts();

}  // namespace seam
