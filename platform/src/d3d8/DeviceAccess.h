// What other parts of the stand-in (the D3DX font) may do with a device of
// ours beyond the Direct3D interface: draw straight into its render target,
// and register resources of the device's default pool, so that Reset refuses
// while they live, as it does for textures.
#pragma once

#include <d3d8.h>

namespace d3d8 {

struct TargetPixels {
    BYTE* bits;  // row 0, pixel 0
    int pitch;   // bytes per row
    int width;
    int height;
    D3DFORMAT format;  // one of the back-buffer formats (21..26)
};

// The device's current render target; false for a device that is not one of
// ours (a test double) or has none (after a failed Reset).
bool GetTargetPixels(IDirect3DDevice8* device, TargetPixels* target);

// Blends `color` over `width` x `rows` pixels from (x, y), each with its
// coverage (0..255; row r's at coverage + r * stride) times the colour's
// alpha as source alpha: source × alpha + destination × (1 − alpha), with
// the device's rounding. Pixels outside the target are skipped.
void BlendCoverageBlock(const TargetPixels& target, int x, int y, const BYTE* coverage, int width,
                        int rows, int stride, D3DCOLOR color);

// A resource in the device's default pool comes and goes. The device counts
// them; the caller keeps its own reference to the device while it lives.
// Devices that are not ours are ignored.
void AddDefaultPoolResource(IDirect3DDevice8* device);
void RemoveDefaultPoolResource(IDirect3DDevice8* device);

}  // namespace d3d8
