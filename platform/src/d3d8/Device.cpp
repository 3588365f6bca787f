/*
 * Keeps the frame in a software back buffer and an optional 16-bit depth buffer, and draws
 * pretransformed sprite triangles into them. State calls only store values; MakeDrawContext
 * gathers them afresh at each DrawPrimitiveUP and hands them to the rasteriser. Present shows the
 * back buffer and then tries to bind it to the window's own surface. Create and Reset share one
 * order: check the parameters, make the buffers, set the default states, switch full screen if
 * needed, bind. After a failed Reset there are no buffers, so methods that use them test the
 * pointers first.
 */
#include "d3d8/Device.h"

#include <algorithm>
#include <cstring>

#include "d3d8/Presenter.h"
#include "d3d8/SeamState.h"
#include "d3d8/Texture.h"
#include "host/FailureGuard.h"
#include "win32/FullScreen.h"

namespace d3d8 {
namespace {

// The one vertex layout DrawPrimitiveUP accepts: a transformed position with its reciprocal w, a
// diffuse colour and one set of texture coordinates.
const DWORD SPRITE_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
const UINT MAX_BACK_BUFFER_SIDE = 4096;
// Bounds the vertex index arithmetic: a triangle list of this size reaches index 3,145,727, well
// within a UINT.
const UINT MAX_PRIMITIVES = 1u << 20;

// Fills the part of the rectangle that lies on the surface; x2 and y2 are exclusive. Clipping
// comes before the address is worked out, so no pointer outside the pixels is formed. On a large
// enough surface, (-10, 5) to (20, 8) becomes three rows of 20 pixels from x = 0. An inverted or
// fully outside rectangle writes nothing.
void FillRect(CSurface& surface, LONG x1, LONG y1, LONG x2, LONG y2, DWORD raw, int bytes) {
    x1 = std::max<LONG>(x1, 0);
    y1 = std::max<LONG>(y1, 0);
    x2 = std::min<LONG>(x2, static_cast<LONG>(surface.Width()));
    y2 = std::min<LONG>(y2, static_cast<LONG>(surface.Height()));
    if (x1 >= x2 || y1 >= y2) return;
    BYTE* first = surface.Bits() + static_cast<std::ptrdiff_t>(y1) * surface.Pitch() + x1 * bytes;
    // With a 2-byte format, a width of 640 and a pitch of 1280, a full-width rectangle meets this
    // test and is filled in one call. A narrower one must go row by row, or the fill would run
    // over the pixels beside it.
    const std::size_t width = static_cast<std::size_t>(x2 - x1);
    // Whole rows of a surface without padding are one block.
    if (width * bytes == static_cast<std::size_t>(surface.Pitch())) {
        FillPixels(first, width * static_cast<std::size_t>(y2 - y1), raw, bytes);
        return;
    }
    for (LONG y = y1; y < y2; ++y)
        FillPixels(first + static_cast<std::ptrdiff_t>(y - y1) * surface.Pitch(), width, raw,
                   bytes);
}

// True when no pixel of the surface lies outside r; a rectangle larger than the surface counts as
// well.
bool Covers(const D3DRECT& r, const CSurface& surface) {
    return r.x1 <= 0 && r.y1 <= 0 && r.x2 >= LONG(surface.Width()) &&
           r.y2 >= LONG(surface.Height());
}

}  // namespace

// Create and Reset both ask this before MakeBuffers, which relies on the format having been
// accepted. A zero width or height is refused, not replaced by the window's size. A back buffer
// count of 0 passes and is turned into 1 later.
bool CDevice::CanUse(const D3DPRESENT_PARAMETERS& p) {
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0 ||
        p.BackBufferWidth > MAX_BACK_BUFFER_SIDE || p.BackBufferHeight > MAX_BACK_BUFFER_SIDE)
        return false;
    if (!raster::IsBackBufferFormat(p.BackBufferFormat) || p.BackBufferCount > 3) return false;
    if (p.MultiSampleType != D3DMULTISAMPLE_NONE) return false;
    if (p.SwapEffect < D3DSWAPEFFECT_DISCARD || p.SwapEffect > D3DSWAPEFFECT_COPY_VSYNC)
        return false;
    // The depth format matters only when a depth buffer is asked for. Both accepted formats are 16
    // bits wide, which the 2-byte depth fills and the WORD pointer in MakeDrawContext depend on.
    if (p.EnableAutoDepthStencil && p.AutoDepthStencilFormat != D3DFMT_D16 &&
        p.AutoDepthStencilFormat != D3DFMT_D16_LOCKABLE)
        return false;
    return true;
}

CDevice::CDevice(IDirect3D8* pD3D, HWND hFocusWindow) : m_pD3D(pD3D), m_hFocusWindow(hFocusWindow) {
    m_pD3D->AddRef();
}

CDevice::~CDevice() {
    // The buffers go while the object is still whole. No texture is unbound here, because a bound
    // one holds a reference to the device and would have kept the count above zero.
    ReleaseBuffers();
    m_pD3D->Release();
}

HRESULT CDevice::Create(IDirect3D8* pD3D, HWND hFocusWindow, const D3DPRESENT_PARAMETERS& params,
                        CDevice** ppDevice) {
    *ppDevice = nullptr;
    // Full screen needs at least one of the two window handles, since the switch below acts on
    // Window().
    if (!CanUse(params) || (!params.Windowed && !hFocusWindow && !params.hDeviceWindow))
        return D3DERR_INVALIDCALL;
    CDevice* device = new CDevice(pD3D, hFocusWindow);
    if (!device->MakeBuffers(params)) {
        // The count is still 1, so this deletes the device, and the destructor releases whichever
        // buffer had been made.
        device->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    device->SetDefaultStates();
    // Done before Bind: a change of the window's size remakes its surface, and the binding should
    // be to the one that stays.
    if (!params.Windowed) win32::SetWindowFullScreen(device->Window(), true);
    device->m_Binding.Bind(device->Window(), *device->m_pBackBuffer);
    *ppDevice = device;
    return D3D_OK;
}

HWND CDevice::Window() const {
    return m_Params.hDeviceWindow ? m_Params.hDeviceWindow : m_hFocusWindow;
}

// On failure the buffers made so far stay in the members, and the caller has to release them.
// m_Params is replaced even then.
bool CDevice::MakeBuffers(const D3DPRESENT_PARAMETERS& params) {
    m_Params = params;
    // Only the stored count is raised to 1; a single surface is made whatever the count says.
    if (m_Params.BackBufferCount == 0) m_Params.BackBufferCount = 1;
    m_pBackBuffer = new CSurface(
        this, nullptr, params.BackBufferWidth, params.BackBufferHeight, params.BackBufferFormat,
        raster::LayoutOf(params.BackBufferFormat)->bytes, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT);
    if (!m_pBackBuffer->HasPixels()) return false;
    // Written where the pixels are first reached: the window's surface when
    // the back buffer is bound to it, so its own memory is never touched.
    m_pBackBuffer->FillLater(raster::PackPixel(*m_pBackBuffer->Layout(), 0xff000000u));
    if (params.EnableAutoDepthStencil) {
        m_pDepthBuffer =
            new CSurface(this, nullptr, params.BackBufferWidth, params.BackBufferHeight,
                         params.AutoDepthStencilFormat, 2, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT);
        if (!m_pDepthBuffer->HasPixels()) return false;
        // 0xffff is the farthest 16-bit depth, so with the default LESSEQUAL test the first pixel
        // drawn anywhere passes.
        m_pDepthBuffer->FillLater(0xffff);
    }
    return true;
}

// The binding refers to the back buffer, so it is let go before the surface is released. Null
// pointers are allowed for, and the members are cleared, so a second call has no buffer left to
// release.
void CDevice::ReleaseBuffers() {
    m_Binding.Release();
    if (m_pBackBuffer) m_pBackBuffer->Release();
    if (m_pDepthBuffer) m_pDepthBuffer->Release();
    m_pBackBuffer = nullptr;
    m_pDepthBuffer = nullptr;
}

// Must follow MakeBuffers, because the default of ZENABLE is read from m_Params. States not named
// here start at zero.
void CDevice::SetDefaultStates() {
    std::fill(std::begin(m_RenderState), std::end(m_RenderState), 0);
    m_RenderState[D3DRS_ZENABLE] = m_Params.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    m_RenderState[D3DRS_ZWRITEENABLE] = TRUE;
    m_RenderState[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    m_RenderState[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    m_RenderState[D3DRS_CULLMODE] = D3DCULL_CCW;
    m_RenderState[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    m_RenderState[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    m_RenderState[D3DRS_LIGHTING] = TRUE;
    for (int stage = 0; stage < STAGES; ++stage) {
        DWORD* s = m_StageState[stage];
        std::fill(s, s + STAGE_STATES, 0);
        // Stage 0 multiplies texture and diffuse colour and takes its alpha from the texture
        // alone; the later stages are off.
        s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        s[D3DTSS_TEXCOORDINDEX] = static_cast<DWORD>(stage);
        s[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        s[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        s[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        s[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        s[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    }
    BindTexture(nullptr);
    // No vertex format is chosen after this, so DrawPrimitiveUP refuses to draw until
    // SetVertexShader is called again. An open scene is forgotten too, and a new BeginScene is
    // needed.
    m_VertexShader = 0;
    m_InScene = false;
}

// Textures in the managed and system-memory pools are not counted, so they do not stand in the way
// of a Reset. A surface handed out by GetRenderTarget or GetDepthStencilSurface does until it is
// released.
bool CDevice::HoldsDefaultPoolResources() const {
    return m_LiveTextures > 0 || m_ForeignResources > 0 ||
           (m_pBackBuffer && m_pBackBuffer->IsHeldOutside()) ||
           (m_pDepthBuffer && m_pDepthBuffer->IsHeldOutside());
}

void CDevice::OnTextureCreated(CTexture* texture) {
    if (texture->Pool() == D3DPOOL_DEFAULT) ++m_LiveTextures;
}

void CDevice::OnTextureDestroyed(CTexture* texture) {
    if (texture->Pool() == D3DPOOL_DEFAULT) --m_LiveTextures;
}

// The new texture is referenced before the old one is let go, so binding the same texture again
// cannot destroy it. m_pTexture changes before old->Release(), because that call may end in the
// device's own Release, which looks at m_pTexture. It may also delete the device, so nothing may
// touch a member after it.
void CDevice::BindTexture(CTexture* texture) {
    if (texture) texture->AddRef();
    CTexture* old = m_pTexture;
    m_pTexture = texture;
    if (old) old->Release();
}

bool CDevice::OnlyTheBindingIsLeft(ULONG refs) const {
    return refs == 1 && m_pTexture && m_pTexture->IsHeldOnlyOnce();
}

HRESULT CDevice::QueryInterface(REFIID, void** ppvObject) {
    if (ppvObject) *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG CDevice::AddRef() { return ++m_Refs; }

ULONG CDevice::Release() {
    const ULONG refs = --m_Refs;
    // The last outside reference is gone and the one left is the bound
    // texture's, which only the binding holds: the device comes down, and
    // the texture's release of it deletes it.
    if (OnlyTheBindingIsLeft(refs)) {
        // The device may be gone when this returns, so a constant is returned and no member is
        // read.
        BindTexture(nullptr);
        return 0;
    }
    if (refs == 0) delete this;
    return refs;
}

HRESULT CDevice::Reset(D3DPRESENT_PARAMETERS* p) {
    if (!p) return D3DERR_INVALIDCALL;
    HRESULT hr;
    // Comes after the null check because it reads the format; a forced failure leaves the device
    // as it was.
    if (seam::FailsNow(seam::Fail::RESET.For(p->BackBufferFormat), &hr)) return hr;
    // Default-pool resources would not survive the new buffers; Direct3D
    // refuses the reset while any is held, and so does this device.
    if (HoldsDefaultPoolResources() || !CanUse(*p)) return D3DERR_INVALIDCALL;
    const bool wasWindowed = m_Params.Windowed;
    // The old buffers go before the new ones are made, so the two sets are not in memory together.
    // The price is that a failure below cannot bring the old ones back.
    ReleaseBuffers();
    if (!MakeBuffers(*p)) {
        // Drops a half-made set. With both pointers null, Present and Clear answer
        // D3DERR_DEVICELOST and drawing is refused until a later Reset succeeds.
        ReleaseBuffers();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    SetDefaultStates();
    if (bool(wasWindowed) != bool(p->Windowed)) win32::SetWindowFullScreen(Window(), !p->Windowed);
    m_Binding.Bind(Window(), *m_pBackBuffer);
    return D3D_OK;
}

// The system always shows the whole back buffer in the whole window, so the
// rectangles and the dirty region are not looked at.
HRESULT CDevice::Present(const RECT*, const RECT*, HWND hDestWindowOverride, const RGNDATA*) {
    if (!m_pBackBuffer) return D3DERR_DEVICELOST;
    CSurface& bb = *m_pBackBuffer;
    // The frame is announced before it is shown, so the notification goes out even when
    // PresentToWindow fails.
    NotifyPresentedFrame(
        {bb.Bits(), bb.Pitch(), int(bb.Width()), int(bb.Height()), int(bb.Format())});
    // An override window serves this one call; unless it is the device's own window, the binding
    // is left alone.
    const HWND window = hDestWindowOverride ? hDestWindowOverride : Window();
    const HRESULT result = PresentToWindow(window, bb, !m_Params.Windowed);
    // After a copy the window's surface holds the frame, so it can take the
    // back buffer over (again, once a size change has remade it).
    if (result == D3D_OK && window == Window()) m_Binding.Bind(window, bb);
    return result;
}

HRESULT CDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                               D3DPOOL pool, IDirect3DTexture8** ppTexture) {
    if (!ppTexture) return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    HRESULT hr;
    if (seam::FailsNow(seam::Fail::CREATE_TEXTURE, &hr)) return hr;
    if (width == 0 || height == 0 || width > CTexture::MAX_SIDE || height > CTexture::MAX_SIDE)
        return D3DERR_INVALIDCALL;
    // The pool values run from default through managed to system memory, so the comparison turns
    // away the scratch pool.
    if (!raster::IsTextureFormat(format) || pool > D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
    // Render target is the one usage bit accepted, and the next check ties it to the default pool.
    if ((usage & ~DWORD(D3DUSAGE_RENDERTARGET)) != 0) return D3DERR_INVALIDCALL;
    if ((usage & D3DUSAGE_RENDERTARGET) && pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
    CTexture* texture = CTexture::Create(this, width, height, levels, usage, format, pool);
    if (!texture) return D3DERR_OUTOFVIDEOMEMORY;
    *ppTexture = texture;
    return D3D_OK;
}

// The caller gets a reference of its own and must release it, or Reset stays refused. Without a
// back buffer *pp is set to null.
HRESULT CDevice::GetRenderTarget(IDirect3DSurface8** pp) {
    if (!pp) return D3DERR_INVALIDCALL;
    *pp = m_pBackBuffer;
    if (!m_pBackBuffer) return D3DERR_NOTFOUND;
    m_pBackBuffer->AddRef();
    return D3D_OK;
}

HRESULT CDevice::GetDepthStencilSurface(IDirect3DSurface8** pp) {
    if (!pp) return D3DERR_INVALIDCALL;
    *pp = m_pDepthBuffer;
    if (!m_pDepthBuffer) return D3DERR_NOTFOUND;
    m_pDepthBuffer->AddRef();
    return D3D_OK;
}

// Scenes do not nest. The flag is tested by DrawPrimitiveUP; Clear and Present work outside a
// scene as well.
HRESULT CDevice::BeginScene() {
    if (m_InScene) return D3DERR_INVALIDCALL;
    m_InScene = true;
    return D3D_OK;
}

HRESULT CDevice::EndScene() {
    if (!m_InScene) return D3DERR_INVALIDCALL;
    m_InScene = false;
    return D3D_OK;
}

HRESULT CDevice::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                       DWORD) {
    if (count > 0 && !rects) return D3DERR_INVALIDCALL;
    // Tested before any filling, so a call that asks for both buffers without having a depth
    // buffer clears neither.
    if ((flags & D3DCLEAR_ZBUFFER) && !m_pDepthBuffer) return D3DERR_INVALIDCALL;
    if (!m_pBackBuffer) return D3DERR_DEVICELOST;
    const D3DRECT whole = {0, 0, LONG(m_pBackBuffer->Width()), LONG(m_pBackBuffer->Height())};
    // A count of zero means the whole target, and a rectangle pointer passed with it is ignored.
    // Standing in one full rectangle lets the loop serve both cases.
    if (count == 0) {
        rects = &whole;
        count = 1;
    }
    const raster::FormatLayout& layout = *m_pBackBuffer->Layout();
    const DWORD colorRaw = raster::PackPixel(layout, color);
    // Scales to 16 bits and rounds to nearest: z of 0.5 gives 32768, and z of 1 gives 65535.5,
    // which is cut to 65535. The clamp keeps larger values from overflowing the 16 bits.
    const DWORD depthRaw = std::clamp(z, 0.0f, 1.0f) * 65535.0f + 0.5f;
    for (DWORD i = 0; i < count; ++i) {
        const D3DRECT& r = rects[i];
        if (flags & D3DCLEAR_TARGET)
            FillRect(*m_pBackBuffer, r.x1, r.y1, r.x2, r.y2, colorRaw, layout.bytes);
        if (!(flags & D3DCLEAR_ZBUFFER)) continue;
        // A full clear leaves nothing of the old depth, so the write can be put off. A partial one
        // has to keep the pixels around it and is filled at once.
        if (Covers(r, *m_pDepthBuffer))
            m_pDepthBuffer->FillLater(depthRaw);
        else
            FillRect(*m_pDepthBuffer, r.x1, r.y1, r.x2, r.y2, depthRaw, 2);
    }
    return D3D_OK;
}

HRESULT CDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    // The state is used as an array index, so 0 to 255 is the accepted range. The value itself is
    // stored unchecked and takes effect at the next draw.
    if (state < 0 || state >= RENDER_STATES) return D3DERR_INVALIDCALL;
    m_RenderState[state] = value;
    return D3D_OK;
}

HRESULT CDevice::GetRenderState(D3DRENDERSTATETYPE state, DWORD* pValue) {
    if (!pValue || state < 0 || state >= RENDER_STATES) return D3DERR_INVALIDCALL;
    *pValue = m_RenderState[state];
    return D3D_OK;
}

HRESULT CDevice::GetTexture(DWORD stage, IDirect3DBaseTexture8** pp) {
    if (!pp || stage >= STAGES) return D3DERR_INVALIDCALL;
    *pp = stage == 0 ? m_pTexture : nullptr;
    if (*pp) (*pp)->AddRef();
    return D3D_OK;
}

HRESULT CDevice::SetTexture(DWORD stage, IDirect3DBaseTexture8* pTexture) {
    if (stage >= STAGES) return D3DERR_INVALIDCALL;
    // Only stage 0 is drawn with; the other stages stay disabled.
    if (stage > 0) return pTexture ? D3DERR_INVALIDCALL : D3D_OK;
    // A null pointer stays null through both casts and unbinds the texture. Any other pointer is
    // taken to be a CTexture without a check.
    BindTexture(static_cast<CTexture*>(static_cast<IDirect3DTexture8*>(pTexture)));
    return D3D_OK;
}

HRESULT CDevice::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* pValue) {
    if (!pValue || stage >= STAGES || type < 0 || type >= STAGE_STATES) return D3DERR_INVALIDCALL;
    *pValue = m_StageState[stage][type];
    return D3D_OK;
}

HRESULT CDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (stage >= STAGES || type < 0 || type >= STAGE_STATES) return D3DERR_INVALIDCALL;
    m_StageState[stage][type] = value;
    return D3D_OK;
}

// Any handle is accepted here; one other than SPRITE_FVF shows up as a refused draw.
HRESULT CDevice::SetVertexShader(DWORD handle) {
    m_VertexShader = handle;
    return D3D_OK;
}

HRESULT CDevice::GetVertexShader(DWORD* pHandle) {
    if (!pHandle) return D3DERR_INVALIDCALL;
    *pHandle = m_VertexShader;
    return D3D_OK;
}

// The context points at *view when a texture is bound, so the caller's view must live as long as
// the context. Without a texture the view is left untouched.
raster::DrawContext CDevice::MakeDrawContext(raster::TextureView* view) const {
    const DWORD* rs = m_RenderState;
    const DWORD* ts = m_StageState[0];
    raster::DrawContext ctx;
    // The values are matched to the fields by position, so this order must follow the declaration
    // of the state record.
    ctx.state = {
        ts[D3DTSS_COLOROP],          ts[D3DTSS_COLORARG1], ts[D3DTSS_COLORARG2],
        ts[D3DTSS_ALPHAOP],          ts[D3DTSS_ALPHAARG1], ts[D3DTSS_ALPHAARG2],
        ts[D3DTSS_ADDRESSU],         ts[D3DTSS_ADDRESSV],  ts[D3DTSS_BORDERCOLOR],
        ts[D3DTSS_MAGFILTER],        ts[D3DTSS_MINFILTER], rs[D3DRS_ALPHABLENDENABLE] != 0,
        rs[D3DRS_SRCBLEND],          rs[D3DRS_DESTBLEND],  rs[D3DRS_ZENABLE] != D3DZB_FALSE,
        rs[D3DRS_ZWRITEENABLE] != 0, rs[D3DRS_ZFUNC],      rs[D3DRS_CULLMODE]};
    ctx.texture = nullptr;
    if (m_pTexture) {
        // Only the top level is sampled, and the mip filter state is not passed on.
        CSurface* level = m_pTexture->Level(0);
        *view = {level->Bits(),
                 level->Pitch(),
                 int(level->Width()),
                 int(level->Height()),
                 level->Format() == D3DFMT_X8R8G8B8,
                 level->HasBinaryAlpha()};
        ctx.texture = view;
    }
    CSurface& bb = *m_pBackBuffer;
    // The depth buffer is reached only when depth is tested, so a cleared
    // one that nothing tests is never written.
    const bool depth = m_pDepthBuffer && ctx.state.zEnable;
    ctx.target = {
        bb.Bits(),       bb.Pitch(),
        int(bb.Width()), int(bb.Height()),
        bb.Layout(),     depth ? reinterpret_cast<WORD*>(m_pDepthBuffer->Bits()) : nullptr,
        int(bb.Width())};
    ctx.fastPath = SpriteFastPathOn();
    ctx.spanVariant = SpriteSpanVariant();
    return ctx;
}

HRESULT CDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride) {
    // The data must hold 3 * count vertices for a list and count + 2 for a strip or fan; the
    // length cannot be checked here. The stride has to equal the vertex size because the reads
    // below step by that size.
    if (!m_InScene || !data || !m_pBackBuffer || m_VertexShader != SPRITE_FVF ||
        stride != sizeof(raster::Vertex) || count == 0 || count > MAX_PRIMITIVES)
        return D3DERR_INVALIDCALL;
    if (type != D3DPT_TRIANGLELIST && type != D3DPT_TRIANGLESTRIP && type != D3DPT_TRIANGLEFAN)
        return D3DERR_INVALIDCALL;
    raster::TextureView view;
    const raster::DrawContext ctx = MakeDrawContext(&view);
    const BYTE* bytes = static_cast<const BYTE*>(data);
    auto vertex = [&](UINT i) {
        raster::Vertex v;
        // Copying the bytes out lets the caller's data have any alignment.
        std::memcpy(&v, bytes + static_cast<std::size_t>(i) * sizeof(raster::Vertex), sizeof v);
        return v;
    };
    // Two strip triangles are four vertices, the shape of a sprite. When DrawSpriteQuad returns
    // false, the quad goes through the triangle loop like any other strip.
    if (type == D3DPT_TRIANGLESTRIP && count == 2) {
        const raster::Vertex quad[4] = {vertex(0), vertex(1), vertex(2), vertex(3)};
        if (raster::DrawSpriteQuad(ctx, quad)) return D3D_OK;
    }
    // For two triangles a list uses vertices 0,1,2 and 3,4,5, a fan 0,1,2 and 0,2,3, and a strip
    // 0,1,2 and 2,1,3. Without the swap in the strip, culling would treat every second triangle as
    // facing away from its neighbours.
    for (UINT i = 0; i < count; ++i) {
        if (type == D3DPT_TRIANGLELIST)
            raster::DrawTriangle(ctx, vertex(3 * i), vertex(3 * i + 1), vertex(3 * i + 2));
        else if (type == D3DPT_TRIANGLEFAN)
            raster::DrawTriangle(ctx, vertex(0), vertex(i + 1), vertex(i + 2));
        else if (i % 2 == 0)
            raster::DrawTriangle(ctx, vertex(i), vertex(i + 1), vertex(i + 2));
        else  // odd strip triangles are wound the other way round
            raster::DrawTriangle(ctx, vertex(i + 1), vertex(i), vertex(i + 2));
    }
    return D3D_OK;
}

}  // namespace d3d8
