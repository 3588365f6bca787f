// Any file contents handed to the D3DX texture loader, placed into a keyed
// texture with its full mip chain on a device without a window. Two kinds of
// input are passed over, and kept out of the corpus, since a few hundred
// bytes of either may take a second: JPEGs too short for the frame they
// declare, which the loader decodes in full only to refuse them as damaged,
// and frames above a memory limit (a run-length bitmap holds millions of
// pixels in a few bytes). Frames the loader refuses for their size still
// reach it, and every frame above 64 x 32 takes the same road into the
// texture as one at the limit.
#include <PlatformSeam.h>
#include <d3d8.h>

#include "d3dx8/TextureLoader.h"
#include "tests/fuzz/DeclaredFrame.h"

namespace {

// 256 KiB of decoded pixels.
const long long MAX_FRAME_PIXELS = 256 * 1024 / 4;

IDirect3DDevice8* Device() {
    static IDirect3DDevice8* s_pDevice = [] {
        seam::SetDesktopMode(640, 480, 60, D3DFMT_X8R8G8B8);
        IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p = {};
        p.BackBufferWidth = 64;
        p.BackBufferHeight = 64;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.Windowed = TRUE;
        IDirect3DDevice8* device = nullptr;
        d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                          D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device);
        d3d->Release();
        return device;
    }();
    return s_pDevice;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (JpegFirstScanOutrunsItsData(data, size) ||
        DeclaresFrameLargerThan(data, size, MAX_FRAME_PIXELS))
        return -1;
    IDirect3DTexture8* texture = nullptr;
    D3DXIMAGE_INFO info;
    d3dx8::CreateTextureFromMemory(Device(), data, size, 64, 32, 0, 0, D3DFMT_A8R8G8B8,
                                   D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_FILTER_LINEAR,
                                   0xffffffff, &info, &texture);
    if (texture) texture->Release();
    return 0;
}
