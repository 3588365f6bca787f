#include "d3d8/DeviceAccess.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "d3d8/Device.h"
#include "raster/RasterEngine.h"

namespace d3d8 {

bool GetTargetPixels(IDirect3DDevice8* device, TargetPixels* target) {
    CDevice* ours = dynamic_cast<CDevice*>(device);
    CSurface* bb = ours ? ours->BackBuffer() : nullptr;
    if (!bb) return false;
    *target = {bb->Bits(), bb->Pitch(), int(bb->Width()), int(bb->Height()), bb->Format()};
    return true;
}

namespace {

// Two pixels' channels, one in each 16-bit lane, and their bytes.
typedef std::uint16_t Lanes __attribute__((vector_size(16)));
typedef std::uint8_t LaneBytes __attribute__((vector_size(8)));

// Mul255 in every lane.
inline Lanes Mul255Lanes(Lanes v, Lanes k) {
    const Lanes p = v * k + 128;
    return (p + (p >> 8)) >> 8;
}

// Two pixels at once, as BlendOver blends each: the colour's channels with
// alpha a[i] over pixel i; a pixel with a[i] == 0 keeps all its bytes. The
// lanes do not mix, so a pixel's alpha byte, which `keep` drops where the
// format has none, changes no colour channel.
void BlendTwo(DWORD* row, const int a[2], D3DCOLOR color, DWORD keep, DWORD fill) {
    const std::uint16_t a0 = static_cast<std::uint16_t>(a[0]),
                        a1 = static_cast<std::uint16_t>(a[1]);
    const Lanes k = {a0, a0, a0, a0, a1, a1, a1, a1};
    const std::uint16_t b = color & 0xff, g = (color >> 8) & 0xff, r = (color >> 16) & 0xff;
    const Lanes source = {b, g, r, a0, b, g, r, a1};
    const DWORD before[2] = {row[0], row[1]};
    LaneBytes bytes;
    std::memcpy(&bytes, before, sizeof bytes);
    const Lanes target = __builtin_convertvector(bytes, Lanes);
    // The two products never add up to more than 255 (both are largest for
    // channels of 255, whose sum is exact), so no lane needs saturating.
    const Lanes sum = Mul255Lanes(source, k) + Mul255Lanes(target, 255 - k);
    const LaneBytes out = __builtin_convertvector(sum, LaneBytes);
    DWORD blended[2];
    std::memcpy(blended, &out, sizeof blended);
    for (int i = 0; i < 2; ++i) row[i] = a[i] == 0 ? before[i] : (blended[i] & keep) | fill;
}

// The span into 32-bit pixels, blended in place: an absent alpha channel
// reads as opaque and is stored as the format's fill, as unpacking and
// packing would have it. Two pixels at a time.
void BlendCoverageSpan32(DWORD* row, const raster::FormatLayout& layout, const BYTE* coverage,
                         int count, D3DCOLOR color) {
    const int alpha = static_cast<int>(color >> 24);
    const bool hasAlpha = layout.bits[0] != 0;
    const DWORD readAlpha = hasAlpha ? 0 : 0xff000000u;
    const DWORD keep = hasAlpha ? 0xffffffffu : 0x00ffffffu;
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        const int a[2] = {raster::Mul255(alpha, coverage[i]),
                          raster::Mul255(alpha, coverage[i + 1])};
        if (a[0] != 0 || a[1] != 0) BlendTwo(row + i, a, color, keep, layout.fill);
    }
    for (; i < count; ++i) {
        const int a = raster::Mul255(alpha, coverage[i]);
        if (a == 0) continue;
        row[i] = (raster::BlendOver(color, row[i] | readAlpha, a) & keep) | layout.fill;
    }
}

// The span into 16-bit pixels, through their 32-bit colours.
void BlendCoverageSpan16(BYTE* row, const raster::FormatLayout& layout, const BYTE* coverage,
                         int count, D3DCOLOR color) {
    const int alpha = static_cast<int>(color >> 24);
    for (int i = 0; i < count; ++i) {
        const int a = raster::Mul255(alpha, coverage[i]);
        if (a == 0) continue;
        BYTE* p = row + i * layout.bytes;
        const DWORD dst = raster::UnpackPixel(layout, raster::ReadRaw(layout, p));
        raster::WriteRaw(layout, p, raster::PackPixel(layout, raster::BlendOver(color, dst, a)));
    }
}

}  // namespace

void BlendCoverageBlock(const TargetPixels& target, int x, int y, const BYTE* coverage, int width,
                        int rows, int stride, D3DCOLOR color) {
    const raster::FormatLayout* layout = raster::LayoutOf(target.format);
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
