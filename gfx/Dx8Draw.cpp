/*
 * Keeps the Direct3D 8 device in a fixed 2-D state and manages the lifetime of the texture slots
 * and the two surface references. Init stores the borrowed pointers and sets the states; blend
 * changes are refused until both have happened. Around a device reset, ReleaseTextures comes first
 * and RestoreTextures afterwards, which runs SetDefaultStates again and reloads the slots still
 * marked as loaded.
 */
#include "gfx/Dx8Draw.h"

#include "base/ReleaseInterface.h"

CDx8Draw::CDx8Draw()
    : CLogBase(LOG_FILE), m_pDevice(nullptr), m_pBackBuffer(nullptr), m_pDepthBuffer(nullptr),
      m_Init(false), m_Ready(false), m_pDisplayMode(nullptr), m_pPresentParams(nullptr),
      m_ClearColor(0), m_CanRenderTarget(false) {
    for (int slot = 0; slot < TEXTURE_SLOTS; ++slot) {
        m_pTexture[slot] = nullptr;
        m_TexWidth[slot] = 1;
        m_TexHeight[slot] = 1;
        for (D3DCOLOR& corner : m_VertexColor[slot]) corner = OPAQUE_WHITE;
        m_TexFile[slot][0] = '\0';
        m_ColorKey[slot] = 0;
        m_Loaded[slot] = false;
    }
}

CDx8Draw::~CDx8Draw() { ReleaseAll(); }

int CDx8Draw::Init(IDirect3DDevice8* device, D3DDISPLAYMODE* displayMode,
                   D3DPRESENT_PARAMETERS* presentParams) {
    m_pDevice = device;
    m_pDisplayMode = displayMode;
    m_pPresentParams = presentParams;
    m_Init = true;
    return SetDefaultStates();
}

int CDx8Draw::SetDefaultStates() {
    // Both getters add a reference, which ReleaseSurfaces gives back; a reference still held would
    // make a device reset fail.
    m_pDevice->GetRenderTarget(&m_pBackBuffer);
    m_pDevice->GetDepthStencilSurface(&m_pDepthBuffer);

    // Texture times vertex colour, for colour and alpha alike, so opaque white corners leave the
    // texture unchanged.
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    m_pDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);

    m_pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    // With depth testing off, whatever is drawn later lies on top.
    m_pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    m_pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

    m_pDevice->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_BORDER);
    m_pDevice->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_BORDER);
    m_pDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    m_pDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);

    // Must precede SetBlendMode, which returns -1 while this is false.
    m_Ready = true;
    SetBlendMode(BLEND_ALPHA);
    return 0;
}

int CDx8Draw::SetBlendMode(int flags) {
    if (!m_Init || !m_Ready) return -1;
    // Flags 3 (alpha and add) blend by alpha, as this test comes first.
    if (flags & BLEND_ALPHA)
        SetBlendStates(TRUE, D3DBLEND_INVSRCALPHA, D3DBLEND_SRCALPHA);
    else if (flags & BLEND_ADD)
        SetBlendStates(TRUE, D3DBLEND_ONE, D3DBLEND_SRCALPHA);
    else if (flags & BLEND_INVMULTIPLY)
        SetBlendStates(TRUE, D3DBLEND_INVSRCCOLOR, D3DBLEND_ZERO);
    else
        SetBlendStates(FALSE, D3DBLEND_ZERO, D3DBLEND_ONE);
    return 0;
}

void CDx8Draw::SetBlendStates(BOOL enable, DWORD destBlend, DWORD srcBlend) {
    m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, enable);
    m_pDevice->SetRenderState(D3DRS_DESTBLEND, destBlend);
    m_pDevice->SetRenderState(D3DRS_SRCBLEND, srcBlend);
}

int CDx8Draw::Clear() {
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, m_ClearColor, 1.0f, 0);
    return 0;
}

// Rounds up from 2: 0 gives 2, 96 gives 128, 128 stays, and 9000, beyond the limit, comes back
// unchanged.
int CDx8Draw::NextPowerOfTwo(int n) {
    for (int side = 2; side <= MAX_TEXTURE_SIDE; side *= 2)
        if (side >= n) return side;
    return n;
}

void CDx8Draw::ReleaseTextures() {
    // m_Loaded stays set, as it tells RestoreTextures which slots to reload; ReleaseAll clears it,
    // so nothing comes back.
    for (int slot = 0; slot < TEXTURE_SLOTS; ++slot)
        if (m_Loaded[slot]) ReleaseInterface(m_pTexture[slot]);
    ReleaseSurfaces();
}

void CDx8Draw::ReleaseAll() {
    for (int slot = 0; slot < TEXTURE_SLOTS; ++slot) {
        ReleaseInterface(m_pTexture[slot]);
        m_Loaded[slot] = false;
    }
    ReleaseSurfaces();
}

void CDx8Draw::ReleaseSurfaces() {
    ReleaseInterface(m_pBackBuffer);
    ReleaseInterface(m_pDepthBuffer);
}

int CDx8Draw::SetRenderTargetUsable(bool usable) {
    // Read by CreateTexture, so it affects only textures created or restored from now on.
    m_CanRenderTarget = usable;
    return 0;
}
