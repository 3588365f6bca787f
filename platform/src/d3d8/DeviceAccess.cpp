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

void BlendCoverageSpan(const TargetPixels& target, int x, int y, const BYTE* coverage, int count,
                       D3DCOLOR color) {
    const FormatLayout* layout = LayoutOf(target.format);
    if (!layout || y < 0 || y >= target.height) return;
    const int first = std::max(x, 0), last = std::min(x + count, target.width);
    const int alpha = static_cast<int>(color >> 24);
    BYTE* row = target.bits + static_cast<std::ptrdiff_t>(y) * target.pitch;
    for (int px = first; px < last; ++px) {
        const int a = Mul255(alpha, coverage[px - x]);
        if (a == 0) continue;
        BYTE* p = row + px * layout->bytes;
        const DWORD dst = UnpackPixel(*layout, ReadRaw(*layout, p));
        WriteRaw(*layout, p, PackPixel(*layout, BlendOver(color, dst, a)));
    }
}

void AddDefaultPoolResource(IDirect3DDevice8* device) {
    if (CDevice* ours = dynamic_cast<CDevice*>(device)) ours->AddForeignResource();
}

void RemoveDefaultPoolResource(IDirect3DDevice8* device) {
    if (CDevice* ours = dynamic_cast<CDevice*>(device)) ours->RemoveForeignResource();
}

}  // namespace d3d8
