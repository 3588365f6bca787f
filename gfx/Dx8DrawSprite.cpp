/*
 * Turns a sprite's centre, source rectangle and flags into four screen-space vertices and draws
 * them as a two-triangle strip. DrawSprite checks the state and slot before DrawQuad touches the
 * device.
 */
#include "gfx/Dx8Draw.h"

#include <utility>

namespace {

const float SPRITE_Z = 0.5f;
const float SPRITE_RHW = 1.0f;

}  // namespace

int CDx8Draw::DrawSprite(unsigned int slot, int cx, int cy, int sx, int sy, int w, int h,
                         int flags) {
    // The slot is unsigned, so a negative argument becomes a huge number and is rejected here too.
    if (!m_Init || !m_Ready || slot >= static_cast<unsigned int>(TEXTURE_SLOTS)) return -1;
    float tw = static_cast<float>(m_TexWidth[slot]);
    float th = static_cast<float>(m_TexHeight[slot]);
    // On a 128-pixel-wide texture, sx 8 and w 80 give u from 0.0625 to 0.6875.
    float leftU = sx / tw;
    float rightU = (sx + w) / tw;
    float topV = sy / th;
    float bottomV = (sy + h) / th;
    // Swapping coordinates instead of corners mirrors the image while the corner colours keep
    // their screen positions.
    if (flags & FLIP_HORIZONTAL) std::swap(leftU, rightU);
    if (flags & FLIP_VERTICAL) std::swap(topV, bottomV);

    // Whole-pixel edges: an odd size loses its last pixel rather than
    // landing between pixel centres.
    float left = static_cast<float>(cx - w / 2);
    float right = static_cast<float>(cx + w / 2);
    float top = static_cast<float>(cy - h / 2);
    float bottom = static_cast<float>(cy + h / 2);
    const D3DCOLOR* corner = m_VertexColor[slot];
    SpriteVertex quad[4] = {
        {left, top, SPRITE_Z, SPRITE_RHW, corner[0], leftU, topV},
        {right, top, SPRITE_Z, SPRITE_RHW, corner[1], rightU, topV},
        {left, bottom, SPRITE_Z, SPRITE_RHW, corner[2], leftU, bottomV},
        {right, bottom, SPRITE_Z, SPRITE_RHW, corner[3], rightU, bottomV},
    };
    DrawQuad(slot, quad, 2);
    return 0;
}

// Does no checks of its own; a strip of n triangles reads n + 2 vertices.
int CDx8Draw::DrawQuad(unsigned int slot, const SpriteVertex* vertices, int triangles) {
    m_pDevice->SetTexture(0, m_pTexture[slot]);
    m_pDevice->SetVertexShader(SPRITE_FVF);
    m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, triangles, vertices, sizeof(SpriteVertex));
    return 0;
}
