// The texture formats the loader writes: how an ARGB colour of 8-bit
// channels is packed into each of them.
#pragma once

#include <d3d8.h>

namespace d3dx {

struct STexelFormat {
    D3DFORMAT format;
    UINT bytes;
    int alpha, red, green, blue;  // bits of each channel, packed from the top down
};

// The format's packing, or null for a format the loader does not write.
const STexelFormat* TexelFormatOf(D3DFORMAT format);
// Whether the format keeps alpha, for any format Direct3D 8 names.
bool HasAlpha(D3DFORMAT format);
// Each channel cut to its bits; a format without alpha keeps none.
DWORD PackTexel(const STexelFormat& format, DWORD argb);

}  // namespace d3dx
