// Inside the stand-in: the D3DX font reads the description behind a GDI font
// handle here.
#pragma once

#include <wingdi.h>

namespace gdi {

// Copies the description of a live font handle; false for any other handle.
bool FontDescription(HFONT hFont, LOGFONTA* pDescription);

}  // namespace gdi
