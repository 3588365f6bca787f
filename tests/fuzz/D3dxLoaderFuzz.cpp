// Any file contents handed to the D3DX texture loader, placed into a keyed
// texture with its full mip chain on a device without a window. JPEGs too
// short for the frame they declare are passed over (and kept out of the
// corpus): the loader refuses them, but only after decoding the whole frame,
// which for a few hundred bytes may take seconds.
#include <d3d8.h>

#include "PlatformSeam.h"
#include "d3dx8/TextureLoader.h"
#include "tests/fuzz/JpegFirstScan.h"

namespace {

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
    if (JpegFirstScanOutrunsItsData(data, size)) return -1;
    IDirect3DTexture8* texture = nullptr;
    D3DXIMAGE_INFO info;
    d3dx8::CreateTextureFromMemory(Device(), data, size, 64, 32, 0, 0, D3DFMT_A8R8G8B8,
                                   D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_FILTER_LINEAR,
                                   0xffffffff, &info, &texture);
    if (texture) texture->Release();
    return 0;
}
