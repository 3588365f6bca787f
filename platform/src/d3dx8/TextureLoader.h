// The D3DX texture loader working on file contents in memory, so that it can
// be fed directly (the loader's fuzz target does).
#pragma once

#include <cstddef>

#include <d3dx8.h>

namespace d3dx8 {

HRESULT CreateTextureFromMemory(LPDIRECT3DDEVICE8 device, const BYTE* data, std::size_t size,
                                UINT width, UINT height, UINT mipLevels, DWORD usage,
                                D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                LPDIRECT3DTEXTURE8* texture);

}  // namespace d3dx8
