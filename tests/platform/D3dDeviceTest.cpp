// The Direct3D object and the device's lifecycle: display mode, creation and
// its failure points, format checks, buffers, Reset and its refusals, Present.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "d3d8/DeviceAccess.h"
#include "raster/RasterEngine.h"
#include "testkit/D3dTestDevice.h"

namespace {

using d3dtest::TestDevice;
using d3dtest::WindowedParams;

// D3D_SDK_VERSION is 220 here. The armed failure is spent by the first creation that meets it, so
// the second one, with the same argument, succeeds. A Release that returns 0 shows that a new
// object starts with exactly one reference.
TEST(Direct3D, OnlyVersion220AndTheFailurePointGiveNoObject) {
    EXPECT_EQ(nullptr, Direct3DCreate8(120));
    seam::FailCall(seam::Fail::DIRECT3D_CREATE, 1, 0);
    EXPECT_EQ(nullptr, Direct3DCreate8(D3D_SDK_VERSION));
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(nullptr, d3d);
    EXPECT_EQ(0u, d3d->Release());
}

TEST(Direct3D, DisplayModeIsTheChosenDesktop) {
    seam::SetDesktopMode(1024, 768, 75, D3DFMT_R5G6B5);
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    D3DDISPLAYMODE mode = {};
    ASSERT_EQ(D3D_OK, d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode));
    EXPECT_EQ(1024u, mode.Width);
    EXPECT_EQ(768u, mode.Height);
    EXPECT_EQ(75u, mode.RefreshRate);
    EXPECT_EQ(D3DFMT_R5G6B5, mode.Format);
    seam::FailCall(seam::Fail::GET_ADAPTER_DISPLAY_MODE, 1, D3DERR_NOTAVAILABLE);
    EXPECT_EQ(D3DERR_NOTAVAILABLE, d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode));
    // The failure armed above was used up by the call before, so this refusal comes from the
    // adapter number: 0 is the only adapter asked for with success.
    EXPECT_EQ(D3DERR_INVALIDCALL, d3d->GetAdapterDisplayMode(1, &mode));
    d3d->Release();
    // The mode was set before d3d existed, so it lives outside the object and releasing d3d does
    // not undo it. Without this call 1024 x 768 would carry over into later tests in the same
    // process.
    seam::SetDesktopMode(0, 0, 0, 0);
}

TEST(Direct3D, CreateDeviceFailsPerTypeAndProcessing) {
    TestDevice t;
    struct Case {
        seam::FailurePoint op;
        D3DDEVTYPE type;
        DWORD behavior;
    } cases[] = {
        {seam::Fail::CREATE_DEVICE_HAL_HW, D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
        {seam::Fail::CREATE_DEVICE_HAL_SW, D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        {seam::Fail::CREATE_DEVICE_REF_SW, D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        {seam::Fail::CREATE_DEVICE_REF_HW, D3DDEVTYPE_REF, D3DCREATE_HARDWARE_VERTEXPROCESSING},
    };
    // Each failure point is paired with the one device type and vertex processing it should hit. A
    // point that answered to another pair would let the first CreateDevice succeed and fail the
    // test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op.Name());
        D3DPRESENT_PARAMETERS p = WindowedParams(D3DFMT_X8R8G8B8);
        // Starts as a non-null pointer that is never followed, so the null check below proves that
        // a failed CreateDevice clears its output and does not merely leave it alone.
        IDirect3DDevice8* device = reinterpret_cast<IDirect3DDevice8*>(1);
        seam::FailCall(c.op, 1, D3DERR_NOTAVAILABLE);
        EXPECT_EQ(D3DERR_NOTAVAILABLE, t.d3d->CreateDevice(D3DADAPTER_DEFAULT, c.type, nullptr,
                                                           c.behavior, &p, &device));
        EXPECT_EQ(nullptr, device);
        // The same arguments now work, so a failure armed with 1 stops a single call. The ASSERT
        // also keeps a null device from reaching Release.
        ASSERT_EQ(D3D_OK, t.d3d->CreateDevice(D3DADAPTER_DEFAULT, c.type, nullptr, c.behavior, &p,
                                              &device));
        EXPECT_EQ(0u, device->Release());
    }
}

TEST(Direct3D, CheckDeviceFormatAcceptsRenderTargetTexturesAndHasAFailurePoint) {
    TestDevice t;
    // The texture format stays A8R8G8B8 while the adapter's varies, so a render target texture
    // need not match the display: a 16-bit desktop accepts it too.
    for (D3DFORMAT adapter : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
        for (D3DDEVTYPE type : {D3DDEVTYPE_HAL, D3DDEVTYPE_REF})
            EXPECT_EQ(D3D_OK, t.d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, type, adapter,
                                                       D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE,
                                                       D3DFMT_A8R8G8B8));
    // HRESULT failures are negative, so this accepts whichever error code is returned for a plain
    // texture in a depth format.
    EXPECT_LT(t.d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0,
                                       D3DRTYPE_TEXTURE, D3DFMT_D16),
              0);
    // The query below is one the loop has just seen accepted, so its refusal can come only from
    // the armed failure.
    seam::FailCall(seam::Fail::CHECK_DEVICE_FORMAT, 1, D3DERR_NOTAVAILABLE);
    EXPECT_EQ(D3DERR_NOTAVAILABLE,
              t.d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8,
                                       D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8));
}

TEST(Device, BuffersHaveTheAskedSizeAndFormats) {
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5}) {
        SCOPED_TRACE(format);
        TestDevice t(format);
        ASSERT_NE(nullptr, t.device);
        IDirect3DSurface8* bb = nullptr;
        IDirect3DSurface8* depth = nullptr;
        // Both getters hand out a reference of their own. Each must be given back before the next
        // round, or it would keep that round's device alive.
        ASSERT_EQ(D3D_OK, t.device->GetRenderTarget(&bb));
        ASSERT_EQ(D3D_OK, t.device->GetDepthStencilSurface(&depth));
        D3DSURFACE_DESC desc;
        bb->GetDesc(&desc);
        EXPECT_EQ(640u, desc.Width);
        EXPECT_EQ(480u, desc.Height);
        EXPECT_EQ(format, desc.Format);
        depth->GetDesc(&desc);
        // The depth buffer is 16 bits deep whatever the colour format, even beside a 32-bit back
        // buffer.
        EXPECT_EQ(D3DFMT_D16, desc.Format);
        bb->Release();
        depth->Release();
    }
}

TEST(Device, RefusesParametersItCannotServe) {
    TestDevice t;
    struct Case {
        const char* what;
        void (*change)(D3DPRESENT_PARAMETERS&);
    } cases[] = {
        {"no width", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferWidth = 0; }},
        {"huge", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferHeight = 100000; }},
        {"depth format", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferFormat = D3DFMT_D16; }},
        {"multisample",
         [](D3DPRESENT_PARAMETERS& p) { p.MultiSampleType = D3DMULTISAMPLE_TYPE(2); }},
        {"depth buffer", [](D3DPRESENT_PARAMETERS& p) { p.AutoDepthStencilFormat = D3DFMT_D24S8; }},
        {"full screen without a window", [](D3DPRESENT_PARAMETERS& p) { p.Windowed = FALSE; }},
    };
    // Each case starts from fresh parameters and alters one field, so the refusal can be blamed on
    // that field alone. The null window is no cause by itself: windowed creation without one
    // succeeds in the tests above. It matters only in the last case, where Windowed is FALSE.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        D3DPRESENT_PARAMETERS p = WindowedParams(D3DFMT_X8R8G8B8);
        c.change(p);
        IDirect3DDevice8* device = nullptr;
        EXPECT_EQ(D3DERR_INVALIDCALL,
                  t.d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                      D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device));
        EXPECT_EQ(nullptr, device);
    }
}

// Each holder is tried alone, with the others already released, so every refusal has one cause.
// The successful Reset in the middle shows that the texture and its binding are fully gone before
// the surfaces are tried.
TEST(Device, ResetRefusesWhileDefaultPoolResourcesAreHeld) {
    TestDevice t;
    D3DPRESENT_PARAMETERS p = WindowedParams(D3DFMT_X8R8G8B8);
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(D3D_OK,
              t.device->CreateTexture(4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture));
    t.device->SetTexture(0, texture);
    EXPECT_EQ(D3DERR_INVALIDCALL, t.device->Reset(&p));
    // The binding holds the texture, as Direct3D's does: the reset stays
    // refused after the caller's release, until the stage is unbound.
    texture->Release();
    EXPECT_EQ(D3DERR_INVALIDCALL, t.device->Reset(&p));
    t.device->SetTexture(0, nullptr);
    EXPECT_EQ(D3D_OK, t.device->Reset(&p));

    IDirect3DSurface8* bb = nullptr;
    t.device->GetRenderTarget(&bb);
    // The caller's reference to the back buffer is enough to block Reset, which has to replace
    // that surface. The same goes for the depth buffer below.
    EXPECT_EQ(D3DERR_INVALIDCALL, t.device->Reset(&p));
    bb->Release();
    IDirect3DSurface8* depth = nullptr;
    t.device->GetDepthStencilSurface(&depth);
    EXPECT_EQ(D3DERR_INVALIDCALL, t.device->Reset(&p));
    depth->Release();
    // The two calls must be paired: an entry left behind would also make the Reset with the
    // managed texture fail.
    d3d8::AddDefaultPoolResource(t.device);
    EXPECT_EQ(D3DERR_INVALIDCALL, t.device->Reset(&p));
    d3d8::RemoveDefaultPoolResource(t.device);

    // Managed textures survive a reset and do not hold it up.
    IDirect3DTexture8* managed = nullptr;
    t.device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed);
    EXPECT_EQ(D3D_OK, t.device->Reset(&p));
    managed->Release();
}

TEST(Device, ResetFailsPerFormatAndKeepsTheDevice) {
    TestDevice t;
    D3DPRESENT_PARAMETERS p = WindowedParams(D3DFMT_A8R8G8B8);
    // 21 is the value of D3DFMT_A8R8G8B8, the format p asks for. The failure is tied to that
    // format, and the first Reset to it uses it up.
    seam::FailCall(seam::Fail::RESET.For(21), 1, D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DERR_INVALIDCALL, t.device->Reset(&p));
    IDirect3DSurface8* bb = nullptr;
    ASSERT_EQ(D3D_OK, t.device->GetRenderTarget(&bb));
    D3DSURFACE_DESC desc;
    bb->GetDesc(&desc);
    // After the failed Reset the back buffer can still be fetched and has the format the device
    // was created with, not the one asked for.
    EXPECT_EQ(D3DFMT_X8R8G8B8, desc.Format);
    bb->Release();
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    EXPECT_EQ(D3D_OK, t.device->Reset(&p));
    p.BackBufferFormat = D3DFMT_A8R8G8B8;
    // The very request that failed before now succeeds, so a failed Reset leaves nothing behind
    // that blocks a later one.
    ASSERT_EQ(D3D_OK, t.device->Reset(&p));
    t.device->GetRenderTarget(&bb);
    bb->GetDesc(&desc);
    EXPECT_EQ(D3DFMT_A8R8G8B8, desc.Format);
    bb->Release();
}

TEST(Device, ResetRestoresDefaultStates) {
    TestDevice t;
    t.device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    t.device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_BORDER);
    D3DPRESENT_PARAMETERS p = WindowedParams(D3DFMT_X8R8G8B8);
    ASSERT_EQ(D3D_OK, t.device->Reset(&p));
    // 7 is neither FALSE nor TRUE, so a getter that failed to write its output would be caught
    // here.
    DWORD value = 7;
    t.device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(FALSE, value);
    t.device->GetTextureStageState(0, D3DTSS_ADDRESSU, &value);
    EXPECT_EQ(DWORD(D3DTADDRESS_WRAP), value);
    // This state was not changed above. Its default is on because the device has an automatic
    // depth buffer.
    t.device->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(DWORD(D3DZB_TRUE), value);
}

TEST(Device, SurfaceReferencesKeepTheDeviceAlive) {
    TestDevice t;
    IDirect3DSurface8* bb = nullptr;
    t.device->GetRenderTarget(&bb);
    IDirect3DDevice8* device = t.device;
    // The test releases the device itself, so t must not keep a pointer to it.
    t.device = nullptr;
    // The count stays above 0 because the back buffer reference holds the device. The lock that
    // follows shows that the surface's pixels are still there, although the caller has given up
    // the device.
    EXPECT_GT(device->Release(), 0u);
    D3DLOCKED_RECT r;
    EXPECT_EQ(D3D_OK, bb->LockRect(&r, nullptr, 0));
    bb->UnlockRect();
    EXPECT_EQ(0u, bb->Release());
}

// A binding is one reference of the texture: taken by SetTexture, given back
// when another texture (or none) is bound, and at the device's end, which a
// texture held by nothing but the binding does not put off.
TEST(Device, BoundTextureIsHeldUntilUnboundOrTheDeviceEnds) {
    TestDevice t;
    IDirect3DTexture8* first = t.NamedTexture(4, 4);
    IDirect3DTexture8* second = t.NamedTexture(4, 4);
    // Reads a count without changing it: AddRef raises it by one and Release returns the value
    // after lowering it again.
    auto references = [](IUnknown* object) {
        object->AddRef();
        return object->Release();
    };
    t.device->SetTexture(0, first);
    // Two references: the creator's and the binding's.
    EXPECT_EQ(2u, references(first));
    t.device->SetTexture(0, first);
    // Binding the same texture again stays at 2, since the new binding's reference and the old
    // one's return cancel out. A count of 3 would be a leak on every repeated SetTexture.
    EXPECT_EQ(2u, references(first));
    t.device->SetTexture(0, second);
    EXPECT_EQ(1u, references(first));
    EXPECT_EQ(2u, references(second));
    // The first texture is no longer bound, so the creator's reference was its last. The second is
    // still bound, so 1 remains after its creator lets go.
    EXPECT_EQ(0u, first->Release());
    EXPECT_EQ(1u, second->Release());

    IDirect3DDevice8* device = t.device;
    t.device = nullptr;
    // At this point only the binding holds the second texture. If that texture in turn kept the
    // device alive, the two would hold each other and this count would not reach 0.
    EXPECT_EQ(0u, device->Release());
}

TEST(Device, CreateTextureLimitsAndChain) {
    TestDevice t;
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(D3D_OK,
              t.device->CreateTexture(128, 32, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture));
    EXPECT_EQ(8u, texture->GetLevelCount());  // 128x32 ... 1x1
    D3DSURFACE_DESC desc;
    // Each level halves both sides but never goes below 1. Level 5 is 128 / 32 = 4 wide and 32 /
    // 32 = 1 high; by level 7 the width has come down to 1 as well.
    texture->GetLevelDesc(7, &desc);
    EXPECT_EQ(1u, desc.Width);
    texture->GetLevelDesc(5, &desc);
    EXPECT_EQ(4u, desc.Width);
    EXPECT_EQ(1u, desc.Height);
    texture->Release();
    EXPECT_EQ(D3DERR_INVALIDCALL,
              t.device->CreateTexture(8193, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture));
    // R5G6B5 is accepted for a back buffer but not for a texture, so the two format lists must be
    // kept apart.
    EXPECT_EQ(D3DERR_INVALIDCALL,
              t.device->CreateTexture(4, 4, 1, 0, D3DFMT_R5G6B5, D3DPOOL_DEFAULT, &texture));
    seam::FailCall(seam::Fail::CREATE_TEXTURE, 1, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(D3DERR_OUTOFVIDEOMEMORY,
              t.device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture));
    // The pointer last held the address of the texture released above. Failed creation has cleared
    // it, so a caller cannot go on using the stale address.
    EXPECT_EQ(nullptr, texture);
}

TEST(Device, DrawsOnlyInsideAScene) {
    TestDevice t;
    d3dtest::SpriteVertex v[4];
    TestDevice::Sprite(v, 10, 10, 0, 0, 4, 4, 0, 1, 1);
    // The stride is already right: 16 bytes of position with rhw, 4 of colour and 8 of texture
    // coordinates make 28. Only the missing scene can cause this refusal.
    EXPECT_EQ(D3DERR_INVALIDCALL, t.device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, 28));
    EXPECT_EQ(D3DERR_INVALIDCALL, t.device->EndScene());
    ASSERT_EQ(D3D_OK, t.device->BeginScene());
    EXPECT_EQ(D3DERR_INVALIDCALL, t.device->BeginScene());
    // The stride must equal the size of the current vertex format; a larger one, 32 for 28, is
    // refused as well.
    EXPECT_EQ(D3DERR_INVALIDCALL, t.device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, 32));
    EXPECT_EQ(D3D_OK, t.device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, 28));
    // With position and rhw alone a vertex is 16 bytes, so the stride of 28 that worked a moment
    // ago no longer fits. EndScene still succeeds, so refused draws do not close the scene.
    t.device->SetVertexShader(D3DFVF_XYZRHW);
    EXPECT_EQ(D3DERR_INVALIDCALL, t.device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, 28));
    EXPECT_EQ(D3D_OK, t.device->EndScene());
}

TEST(Device, ClearFillsTargetAndDepth) {
    TestDevice t;
    // Left, top, right, bottom, with right and bottom exclusive: (10, 20) and (29, 39) are filled,
    // while (29, 40) and (30, 39) keep the first colour. Pixels are indexed as y * 640 + x.
    D3DRECT rect = {10, 20, 30, 40};
    t.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00102030, 0.5f, 0);
    t.device->Clear(1, &rect, D3DCLEAR_TARGET, 0xff405060, 1.0f, 0);
    const auto px = t.Pixels();
    EXPECT_EQ(0xff102030u, px[0]);  // X8R8G8B8 stores its unused byte set
    EXPECT_EQ(0xff405060u, px[20 * 640 + 10]);
    EXPECT_EQ(0xff405060u, px[39 * 640 + 29]);
    EXPECT_EQ(0xff102030u, px[40 * 640 + 29]);
    EXPECT_EQ(0xff102030u, px[39 * 640 + 30]);
    // A count of 1 without a rectangle is refused; a null list goes only with a count of 0.
    EXPECT_EQ(D3DERR_INVALIDCALL, t.device->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0));

    // The depth buffer holds 0.5 everywhere, the target's rectangle included
    // (its clear left depth alone): quads that pass only where the stored
    // depth equals theirs show it at the corners and in the rectangle.
    t.device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    t.device->SetRenderState(D3DRS_ZFUNC, D3DCMP_EQUAL);
    t.device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    // 0.01 is about 655 steps of a 16-bit depth buffer, so rounding cannot make either quad equal
    // to the stored 0.5. Both must leave every pixel as it was.
    t.DrawAtDepth(320, 240, 640, 480, 0.49f, 0xffff0000);
    t.DrawAtDepth(320, 240, 640, 480, 0.51f, 0xffff0000);
    EXPECT_EQ(px, t.Pixels());
    t.DrawAtDepth(320, 240, 640, 480, 0.5f, 0xffffffff);
    for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}, {10, 20}, {29, 39}})
        EXPECT_EQ(0xffffffffu, t.Pixel(x, y)) << x << "," << y;
}

TEST(Device, PresentShowsTheBackBufferToTheObserver) {
    TestDevice t(D3DFMT_R5G6B5);
    t.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xffff0000, 1.0f, 0);
    int frames = 0;
    seam::PresentedFrame seen = {};
    WORD first = 0;
    // The first pixel is read during the callback, because the copy kept in seen holds only a
    // pointer to the pixels, not the pixels themselves.
    seam::ObservePresentedFrames([&](const seam::PresentedFrame& f) {
        ++frames;
        seen = f;
        first = *static_cast<const WORD*>(f.pixels);
    });
    EXPECT_EQ(D3D_OK, t.device->Present(nullptr, nullptr, nullptr, nullptr));
    // The observer refers to locals of this test and must be removed before they go out of scope.
    // The second Present then shows that the removal works: frames stays at 1.
    seam::ObservePresentedFrames(nullptr);
    t.device->Present(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(1, frames);
    EXPECT_EQ(640, seen.width);
    EXPECT_EQ(480, seen.height);
    // 640 pixels of 2 bytes each. The red 0xff becomes the top five bits of the word, 31 << 11 =
    // 0xf800.
    EXPECT_EQ(1280, seen.pitch);
    EXPECT_EQ(int(D3DFMT_R5G6B5), seen.format);
    EXPECT_EQ(0xf800, first);
}

}  // namespace

namespace {

TEST(DeviceAccess, CoverageBlocksBlendIntoTheTargetAndStayInside) {
    TestDevice t(D3DFMT_A8R8G8B8);
    t.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000, 1.0f, 0);
    d3d8::TargetPixels target{};
    ASSERT_TRUE(d3d8::GetTargetPixels(t.device, &target));
    EXPECT_EQ(640, target.width);
    EXPECT_EQ(D3DFMT_A8R8G8B8, target.format);
    // Two rows of four; most cases take the first row only.
    const BYTE coverage[8] = {255, 128, 0, 255, 0, 255, 0, 0};
    // The number between the two fours is the count of rows taken from the coverage bytes. A byte
    // of 0 leaves its pixel alone, and 255 with an opaque colour replaces it.
    d3d8::BlendCoverageBlock(target, 10, 5, coverage, 4, 1, 4, 0xffffffff);
    // Columns 637 to 639 take 255, 128 and 0. The fourth byte, 255, would belong at column 640,
    // which in memory is the start of the next row.
    d3d8::BlendCoverageBlock(target, 637, 6, coverage, 4, 1, 4, 0xffffffff);  // cut at the right
    // The first two bytes fall left of the target, so x = 0 takes the third, 0, and x = 1 the
    // fourth, 255.
    d3d8::BlendCoverageBlock(target, -2, 7, coverage, 4, 1, 4,
                             0x80ffffff);  // cut at the left, half alpha
    d3d8::BlendCoverageBlock(target, 0, 480, coverage, 4, 1, 4, 0xffffffff);  // below: nothing
    // The first row lies above the target, and the second, {0, 255, 0, 0}, lands on y = 0. Pixel
    // 21 turns white and pixel 20 does not, so cutting at the top must also skip that row's
    // coverage.
    d3d8::BlendCoverageBlock(target, 20, -1, coverage, 4, 2, 4, 0xffffffff);  // cut at the top
    EXPECT_EQ(0xff000000u, t.Pixel(20, 0));
    EXPECT_EQ(0xffffffffu, t.Pixel(21, 0));
    EXPECT_EQ(0xffffffffu, t.Pixel(10, 5));
    // The colour is 255 x 128 / 255 = 128. The alpha is weighted the same way: 128 x 128 / 255
    // gives 64, plus 127 from the opaque pixel below, 191 or 0xbf in all.
    EXPECT_EQ(0xbf808080u, t.Pixel(11, 5));  // alpha blended like colour: 128 + 255 x 127 / 255
    EXPECT_EQ(0xff000000u, t.Pixel(12, 5));
    EXPECT_EQ(0xffffffffu, t.Pixel(637, 6));
    EXPECT_EQ(0xff000000u, t.Pixel(639, 6));
    // This also catches a spill from the block at 637: its uncut fourth byte would have painted
    // this pixel white, and the zero coverage here would not have hidden it.
    EXPECT_EQ(0xff000000u, t.Pixel(0, 7));  // coverage 0
    EXPECT_EQ(0xbf808080u, t.Pixel(1, 7));  // full coverage x half alpha
    // A device that is not ours has no pixels to give.
    EXPECT_FALSE(d3d8::GetTargetPixels(nullptr, &target));
}

// Each pixel of a coverage span, blended two at a time, is what BlendOver
// makes of it alone: the colour at its alpha times the coverage over the
// pixel (whose missing alpha reads as opaque), or the pixel untouched,
// unused bits and all, where that alpha comes to 0. Random pixels, odd
// widths and every kind of colour alpha.
TEST(DeviceAccess, CoverageSpansBlendEachPixelAsBlendOverDoes) {
    // A fixed seed gives the same numbers on every run, so a failing pixel can be reproduced.
    std::mt19937 rng(77);
    for (const D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8}) {
        const bool hasAlpha = format == D3DFMT_A8R8G8B8;
        for (const DWORD alpha : {255u, 200u, 128u, 1u, 0u}) {
            SCOPED_TRACE(testing::Message() << "format " << format << ", alpha " << alpha);
            std::vector<DWORD> pixels(64 * 4);
            for (DWORD& p : pixels) p = rng();
            const std::vector<DWORD> before = pixels;
            // The target is plain memory of 64 x 4 pixels with a pitch of 256 bytes; blending
            // needs no device.
            d3d8::TargetPixels target{reinterpret_cast<BYTE*>(pixels.data()), 64 * 4, 64, 4,
                                      format};
            std::vector<BYTE> coverage(9 * 4);
            // About a third of the bytes are 0 and two ninths are 255, the rest random, so pairs
            // mixing untouched, partly covered and fully covered pixels come up often.
            for (BYTE& c : coverage) c = rng() % 3 == 0 ? 0 : rng() % 3 == 0 ? 255 : rng() & 0xff;
            const D3DCOLOR color = (alpha << 24) | (rng() & 0xffffff);
            // Nine pixels make four pairs and one left over, starting at the odd column 3 and
            // ending at 11.
            d3d8::BlendCoverageBlock(target, 3, 0, coverage.data(), 9, 4, 9, color);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 64; ++x) {
                    DWORD want = before[y * 64 + x];
                    // Outside the span the alpha counts as 0, so the expected pixel is the old
                    // one. Inside, it can also come to 0 with some coverage: alpha 1 at coverage
                    // 100 is 100 / 255, which gives 0.
                    const int a =
                        x >= 3 && x < 12 ? raster::Mul255(int(alpha), coverage[y * 9 + x - 3]) : 0;
                    if (a != 0) {
                        // Without an alpha channel the pixel's top byte is random filler, so it is
                        // read as 0xff before blending and stored as 0xff afterwards. Pixels with
                        // a = 0 skip this and keep their filler.
                        const DWORD blended =
                            raster::BlendOver(color, want | (hasAlpha ? 0 : 0xff000000u), a);
                        want = hasAlpha ? blended : (blended & 0x00ffffffu) | 0xff000000u;
                    }
                    // All 256 pixels are compared, not just the 36 in the block, so a write past
                    // either end of a span fails too.
                    ASSERT_EQ(want, pixels[y * 64 + x]) << "at " << x << ", " << y;
                }
        }
    }
}

}  // namespace
