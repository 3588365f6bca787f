// The device states text drawing sets: alpha-blended, untextured but for the
// line's coverage, no depth, pre-transformed vertices. Set saves what the
// device had, Restore gives it back.
#pragma once

#include <d3d8.h>

namespace d3dx {

class CTextStates {
public:
    static const int RENDER_STATE_COUNT = 9;
    static const int STAGE_STATE_COUNT = 15;

    void Set(IDirect3DDevice8* device);
    void Restore(IDirect3DDevice8* device);

private:
    DWORD m_RenderStates[RENDER_STATE_COUNT] = {};
    DWORD m_StageStates[STAGE_STATE_COUNT] = {};
    IDirect3DBaseTexture8* m_pTexture = nullptr;
    DWORD m_VertexShader = 0;
};

}  // namespace d3dx
