// A device that draws nothing and records every call the draw object makes,
// with its arguments, so the order of states and the vertices of each draw
// can be checked without a rasteriser.
#pragma once

#include <d3d8.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "gfx/Dx8Draw.h"

namespace testdevice {

// A surface that only counts its references.
class CCountedSurface : public IDirect3DSurface8 {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // Counts without ever deleting, since the surfaces are plain members of the device. A caller
    // that releases what it was given brings m_Refs back to 1; a higher number is a reference it
    // still holds.
    ULONG AddRef() override { return ++m_Refs; }
    ULONG Release() override { return --m_Refs; }
    HRESULT GetDevice(IDirect3DDevice8**) override { return E_NOTIMPL; }
    HRESULT GetDesc(D3DSURFACE_DESC*) override { return E_NOTIMPL; }
    HRESULT LockRect(D3DLOCKED_RECT*, const RECT*, DWORD) override { return E_NOTIMPL; }
    HRESULT UnlockRect() override { return E_NOTIMPL; }

    ULONG m_Refs = 1;  // the device's own
};

// Methods that go through Record leave one line of text in m_Calls and succeed. Those that return
// E_NOTIMPL or E_NOINTERFACE leave no line and do not write their output arguments.
class CRecordingDevice : public IDirect3DDevice8 {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // The device belongs to the fixture, so its references are not counted and Release never
    // destroys it.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT Reset(D3DPRESENT_PARAMETERS*) override { return Record("Reset"); }
    HRESULT Present(const RECT*, const RECT*, HWND, const RGNDATA*) override {
        return Record("Present");
    }
    HRESULT CreateTexture(UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                          IDirect3DTexture8**) override {
        return E_NOTIMPL;
    }
    HRESULT GetRenderTarget(IDirect3DSurface8** surface) override {
        // By COM convention the caller owns the reference it receives and must release it.
        // Counting it here lets a test find a missing Release through m_Refs.
        m_BackBuffer.AddRef();
        *surface = &m_BackBuffer;
        return Record("GetRenderTarget");
    }
    HRESULT GetDepthStencilSurface(IDirect3DSurface8** surface) override {
        m_DepthBuffer.AddRef();
        *surface = &m_DepthBuffer;
        return Record("GetDepthStencilSurface");
    }
    HRESULT BeginScene() override { return Record("BeginScene"); }
    HRESULT EndScene() override { return Record("EndScene"); }
    // Numbers are written in decimal and z with six places: no rectangles, flags 3, colour 0xFF, z
    // 1 and stencil 0 give "Clear 0 all 3 255 1.000000 0".
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override {
        return Record("Clear " + std::to_string(count) + (rects ? " rects" : " all") + " " +
                      std::to_string(flags) + " " + std::to_string(color) + " " +
                      std::to_string(z) + " " + std::to_string(stencil));
    }
    // State 7 set to 1 is recorded as "RS 7=1"; the state appears as its number, not its name.
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override {
        return Record("RS " + std::to_string(state) + "=" + std::to_string(value));
    }
    HRESULT GetRenderState(D3DRENDERSTATETYPE, DWORD*) override { return E_NOTIMPL; }
    HRESULT GetTexture(DWORD, IDirect3DBaseTexture8**) override { return E_NOTIMPL; }
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override {
        // Kept as a bare pointer with no reference taken, so it is only good for comparing with a
        // texture the test still holds. The recorded text tells only whether there was one.
        m_BoundTexture = texture;
        return Record("SetTexture " + std::to_string(stage) + (texture ? " texture" : " none"));
    }
    HRESULT GetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state,
                                 DWORD value) override {
        return Record("TSS " + std::to_string(stage) + " " + std::to_string(state) + "=" +
                      std::to_string(value));
    }
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* vertices,
                            UINT stride) override {
        // Four vertices are copied whatever the count says, so the caller must pass at least four
        // SpriteVertex records. The copy is needed because the caller's array may be gone by the
        // time a test looks at m_Quads.
        const SpriteVertex* quad = static_cast<const SpriteVertex*>(vertices);
        m_Quads.push_back({quad[0], quad[1], quad[2], quad[3]});
        return Record("DrawPrimitiveUP " + std::to_string(type) + " " + std::to_string(count) +
                      " " + std::to_string(stride));
    }
    HRESULT SetVertexShader(DWORD handle) override {
        return Record("SetVertexShader " + std::to_string(handle));
    }
    HRESULT GetVertexShader(DWORD*) override { return E_NOTIMPL; }

    std::vector<std::string> m_Calls;
    std::vector<std::array<SpriteVertex, 4>> m_Quads;
    IDirect3DBaseTexture8* m_BoundTexture = nullptr;
    CCountedSurface m_BackBuffer;
    CCountedSurface m_DepthBuffer;

private:
    // The single place where calls enter m_Calls, which keeps them in the order they were made.
    HRESULT Record(const std::string& call) {
        m_Calls.push_back(call);
        return D3D_OK;
    }
};

// A draw object on a recording device; InitDraw starts it and forgets the
// calls Init made.
class CRecordingDrawTest : public ::testing::Test {
protected:
    // A failed assertion here leaves only this helper, not the test that called it. Only m_Calls
    // is emptied; m_Quads, m_BoundTexture and the surface counts keep what Init did to them.
    void InitDraw() {
        ASSERT_EQ(0, m_Draw.Init(&m_Device, &m_Mode, &m_Params));
        m_Device.m_Calls.clear();
    }
    // Declared before m_Draw, and therefore destroyed after it: the draw object can still use the
    // device in its destructor.
    CRecordingDevice m_Device;
    D3DDISPLAYMODE m_Mode = {};
    D3DPRESENT_PARAMETERS m_Params = {};
    CDx8Draw m_Draw;
};

}  // namespace testdevice
