// The draw object: the borrowed device, 32 texture slots loaded from image
// files (and reloaded after a device reset), the fixed 2-D device state, the
// blend modes, clearing, and sprites.
#pragma once

#include <windows.h>

#include <d3d8.h>

#include "base/LogBase.h"

const int TEXTURE_SLOTS = 32;
const int TEXTURE_FILE_SIZE = 256;  // bytes of a recorded file name, terminator included
const int MAX_TEXTURE_SIDE = 8192;  // the largest power of two a texture side is rounded to

// The sprites' default corner colour and the text's colour.
const D3DCOLOR OPAQUE_WHITE = 0xFFFFFFFF;

// Colour-key arguments of CreateTexture; any other value is used as it is.
const D3DCOLOR COLORKEY_FROM_BITMAP = 0x00FFFFFF;  // the bitmap's top-left pixel
const D3DCOLOR COLORKEY_BLACK = 0xFF000000;

// SetBlendMode flags: the lowest one set decides.
const int BLEND_OPAQUE = 0;
const int BLEND_ALPHA = 1;
const int BLEND_ADD = 2;
const int BLEND_INVMULTIPLY = 4;

// DrawSprite flags.
const int FLIP_HORIZONTAL = 1;
const int FLIP_VERTICAL = 2;

// Screen pixels, no transform.
const DWORD SPRITE_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The pre-transformed vertex of a sprite.
struct SpriteVertex {
    float x;
    float y;
    float z;
    float rhw;
    D3DCOLOR diffuse;
    float u;
    float v;
};
static_assert(sizeof(SpriteVertex) == 28, "the device reads 28-byte vertices");

class CDx8Draw : public CLogBase {
public:
    CDx8Draw();
    ~CDx8Draw() override;

    int Init(IDirect3DDevice8* device, D3DDISPLAYMODE* displayMode,
             D3DPRESENT_PARAMETERS* presentParams);
    int SetDefaultStates();
    int SetBlendMode(int flags);
    int Clear();
    int CreateTexture(unsigned int slot, const char* fileName, D3DCOLOR colorKey);
    void ReleaseTextures();
    int RestoreTextures();
    void ReleaseAll();
    int SetRenderTargetUsable(bool usable);
    int NextPowerOfTwo(int n);

    int DrawSprite(unsigned int slot, int cx, int cy, int sx, int sy, int w, int h, int flags);
    int DrawQuad(unsigned int slot, const SpriteVertex* vertices, int triangles);

    IDirect3DDevice8* m_pDevice;
    IDirect3DTexture8* m_pTexture[TEXTURE_SLOTS];
    IDirect3DSurface8* m_pBackBuffer;
    IDirect3DSurface8* m_pDepthBuffer;
    INT m_TexWidth[TEXTURE_SLOTS];
    INT m_TexHeight[TEXTURE_SLOTS];
    D3DCOLOR m_VertexColor[TEXTURE_SLOTS][4];  // top-left, top-right, bottom-left, bottom-right
    char m_TexFile[TEXTURE_SLOTS][TEXTURE_FILE_SIZE];
    D3DCOLOR m_ColorKey[TEXTURE_SLOTS];
    bool m_Init;
    bool m_Ready;
    bool m_Loaded[TEXTURE_SLOTS];
    D3DDISPLAYMODE* m_pDisplayMode;
    D3DPRESENT_PARAMETERS* m_pPresentParams;
    D3DCOLOR m_ClearColor;
    bool m_CanRenderTarget;

private:
    D3DCOLOR SizeFromFile(unsigned int slot, const char* fileName, D3DCOLOR colorKey);
    D3DCOLOR SizeFromBitmap(unsigned int slot, const char* fileName, D3DCOLOR colorKey);
    void SetBlendStates(BOOL enable, DWORD destBlend, DWORD srcBlend);
    void ReleaseSurfaces();
};

// The program's draw object, defined with the other framework objects.
extern CDx8Draw g_Draw;
