/*
 * Switches a Direct3D 8 device to the states for drawing text and back again. Two tables list the
 * states with their values, and Set and Restore both walk them by index, so saved value i belongs
 * to table row i. Each Set needs its Restore before the next Set, or the saved values and the held
 * texture reference would be overwritten.
 */
#include "TextStates.h"

#include <iterator>

namespace d3dx {
namespace {

struct SRenderState {
    D3DRENDERSTATETYPE state;
    DWORD value;
};

struct SStageState {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE state;
    DWORD value;
};

// With these blend factors a texel of alpha one quarter takes a quarter of the text's colour and
// keeps three quarters of the target.
const SRenderState RENDER_STATES[] = {
    {D3DRS_ALPHABLENDENABLE, TRUE},
    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {D3DRS_ZENABLE, D3DZB_FALSE},
    {D3DRS_ALPHATESTENABLE, FALSE},
    {D3DRS_CULLMODE, D3DCULL_NONE},
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_FOGENABLE, FALSE},
    {D3DRS_STENCILENABLE, FALSE},
};

// The coverage in the texture's alpha, the colour from the vertices.
const SStageState STAGE_STATES[] = {
    {0, D3DTSS_COLOROP, D3DTOP_SELECTARG2},
    {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE},
    {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
    {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
    {0, D3DTSS_MINFILTER, D3DTEXF_POINT},
    {0, D3DTSS_MAGFILTER, D3DTEXF_POINT},
    {0, D3DTSS_MIPFILTER, D3DTEXF_NONE},
    {0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP},
    {0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP},
    {0, D3DTSS_TEXCOORDINDEX, 0},
    {0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
    {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
    {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
};

// A row added to either table needs its count in the header raised too, as the counts size the
// save arrays and bound the loops.
static_assert(std::size(RENDER_STATES) == CTextStates::RENDER_STATE_COUNT &&
                  std::size(STAGE_STATES) == CTextStates::STAGE_STATE_COUNT,
              "every state set has its saved value");

// Each vertex is four position floats, a colour and two texture coordinates, 28 bytes in that
// order.
const DWORD TEXT_VERTEX_FORMAT = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

}  // namespace

void CTextStates::Set(IDirect3DDevice8* device) {
    for (int i = 0; i < RENDER_STATE_COUNT; ++i) {
        device->GetRenderState(RENDER_STATES[i].state, &m_RenderStates[i]);
        device->SetRenderState(RENDER_STATES[i].state, RENDER_STATES[i].value);
    }
    for (int i = 0; i < STAGE_STATE_COUNT; ++i) {
        const SStageState& s = STAGE_STATES[i];
        device->GetTextureStageState(s.stage, s.state, &m_StageStates[i]);
        device->SetTextureStageState(s.stage, s.state, s.value);
    }
    // GetTexture adds a reference, held until Restore; the pointer is null if no texture was
    // bound.
    device->GetTexture(0, &m_pTexture);
    device->GetVertexShader(&m_VertexShader);
    device->SetVertexShader(TEXT_VERTEX_FORMAT);
}

void CTextStates::Restore(IDirect3DDevice8* device) {
    for (int i = 0; i < RENDER_STATE_COUNT; ++i)
        device->SetRenderState(RENDER_STATES[i].state, m_RenderStates[i]);
    for (int i = 0; i < STAGE_STATE_COUNT; ++i)
        device->SetTextureStageState(STAGE_STATES[i].stage, STAGE_STATES[i].state,
                                     m_StageStates[i]);
    // The device takes its own reference before the saved one is released, so the texture cannot
    // die in between.
    device->SetTexture(0, m_pTexture);
    if (m_pTexture) m_pTexture->Release();
    m_pTexture = nullptr;
    device->SetVertexShader(m_VertexShader);
}

}  // namespace d3dx
