#include "d3d8/DeviceAccess.h"

#include <algorithm>

#include "d3d8/Device.h"
#include "d3d8/Rasterizer.h"

namespace d3d8 {

bool GetTargetPixels(IDirect3DDevice8* device, TargetPixels* target) {
    CDevice* ours = dynamic_cast<CDevice*>(device);
    CSurface* bb = ours ? ours->BackBuffer() : nullptr;
    if (!bb) return false;
    *target = {bb->Bits(), bb->Pitch(), int(bb->Width()), int(bb->Height()), bb->Format()};
    return true;
}

namespace {

// The span into 32-bit pixels, blended in place: an absent alpha channel
// reads as opaque and is stored as the format's fill, as unpacking and
// packing would have it.
void BlendCoverageSpan32(DWORD* row, const FormatLayout& layout, const BYTE* coverage, int count,
                         D3DCOLOR color) {
    const int alpha = static_cast<int>(color >> 24);
    const bool hasAlpha = layout.bits[0] != 0;
    const DWORD readAlpha = hasAlpha ? 0 : 0xff000000u;
    const DWORD keep = hasAlpha ? 0xffffffffu : 0x00ffffffu;
    const DWORD opaque = alpha == 255 ? (color & keep) | layout.fill : 0;
    for (int i = 0; i < count; ++i) {
        const int c = coverage[i];
        if (c == 0) continue;
        if (c == 255 && alpha == 255) {
            row[i] = opaque;
            continue;
        }
        const int a = Mul255(alpha, c);
        if (a == 0) continue;
        row[i] = (BlendOver(color, row[i] | readAlpha, a) & keep) | layout.fill;
    }
}

// The span into 16-bit pixels, through their 32-bit colours.
void BlendCoverageSpan16(BYTE* row, const FormatLayout& layout, const BYTE* coverage, int count,
                         D3DCOLOR color) {
    const int alpha = static_cast<int>(color >> 24);
    for (int i = 0; i < count; ++i) {
        const int a = Mul255(alpha, coverage[i]);
        if (a == 0) continue;
        BYTE* p = row + i * layout.bytes;
        const DWORD dst = UnpackPixel(layout, ReadRaw(layout, p));
        WriteRaw(layout, p, PackPixel(layout, BlendOver(color, dst, a)));
    }
}

}  // namespace

void BlendCoverageBlock(const TargetPixels& target, int x, int y, const BYTE* coverage, int width,
                        int rows, int stride, D3DCOLOR color) {
    const FormatLayout* layout = LayoutOf(target.format);
    if (!layout) return;
    const int first = std::max(x, 0), last = std::min(x + width, target.width);
    const int top = std::max(y, 0), bottom = std::min(y + rows, target.height);
    if (first >= last) return;
    for (int py = top; py < bottom; ++py) {
        BYTE* row = target.bits + static_cast<std::ptrdiff_t>(py) * target.pitch;
        const BYTE* cover = coverage + static_cast<std::ptrdiff_t>(py - y) * stride + (first - x);
        if (layout->bytes == 4)
            BlendCoverageSpan32(reinterpret_cast<DWORD*>(row) + first, *layout, cover, last - first,
                                color);
        else
            BlendCoverageSpan16(row + first * layout->bytes, *layout, cover, last - first, color);
    }
}

void AddDefaultPoolResource(IDirect3DDevice8* device) {
    if (CDevice* ours = dynamic_cast<CDevice*>(device)) ours->AddForeignResource();
}

void RemoveDefaultPoolResource(IDirect3DDevice8* device) {
    if (CDevice* ours = dynamic_cast<CDevice*>(device)) ours->RemoveForeignResource();
}

}  // namespace d3d8
