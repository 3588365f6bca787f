// A software device of the platform, windowed and without a window, on a
// desktop format the test chooses; frames are read back from its back buffer.
#pragma once

#include <d3d8.h>

#include <PlatformSeam.h>

#include <vector>

#include "gfx/ReleaseInterface.h"

namespace testdevice {

class CTestDevice {
public:
    explicit CTestDevice(D3DFORMAT desktopFormat = D3DFMT_X8R8G8B8) {
        seam::SetDesktopMode(1280, 1024, 60, desktopFormat);
        m_pD3D = Direct3DCreate8(D3D_SDK_VERSION);
        m_Params.BackBufferWidth = 640;
        m_Params.BackBufferHeight = 480;
        m_Params.BackBufferFormat = desktopFormat;
        m_Params.BackBufferCount = 2;
        m_Params.SwapEffect = D3DSWAPEFFECT_DISCARD;
        m_Params.Windowed = TRUE;
        m_Params.EnableAutoDepthStencil = TRUE;
        m_Params.AutoDepthStencilFormat = D3DFMT_D16;
        m_Params.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        if (!m_pD3D) return;
        m_pD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                             D3DCREATE_HARDWARE_VERTEXPROCESSING, &m_Params, &m_pDevice);
        m_pD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &m_Mode);
    }
    ~CTestDevice() {
        ReleaseInterface(m_pDevice);
        ReleaseInterface(m_pD3D);
        seam::SetDesktopMode(0, 0, 0, 0);
        seam::ClearFailures();
    }
    CTestDevice(const CTestDevice&) = delete;
    CTestDevice& operator=(const CTestDevice&) = delete;

    // The back buffer as 0x00RRGGBB values, row by row (32-bit back buffers
    // only); empty when it cannot be read.
    std::vector<DWORD> Snapshot() {
        std::vector<DWORD> pixels;
        IDirect3DSurface8* target = nullptr;
        m_pDevice->GetRenderTarget(&target);
        D3DLOCKED_RECT locked = {};
        if (target && SUCCEEDED(target->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            for (int y = 0; y < HEIGHT; ++y) {
                const BYTE* row = static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch;
                for (int x = 0; x < WIDTH; ++x)
                    pixels.push_back(reinterpret_cast<const DWORD*>(row)[x] & 0x00FFFFFF);
            }
            target->UnlockRect();
        }
        ReleaseInterface(target);
        return pixels;
    }

    static const int WIDTH = 640;
    static const int HEIGHT = 480;

    IDirect3D8* m_pD3D = nullptr;
    IDirect3DDevice8* m_pDevice = nullptr;
    D3DPRESENT_PARAMETERS m_Params = {};
    D3DDISPLAYMODE m_Mode = {};
};

}  // namespace testdevice
