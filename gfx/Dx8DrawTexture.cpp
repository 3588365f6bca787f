#include "gfx/Dx8Draw.h"

#include <d3dx8.h>

#include <cstring>

#include "base/ReleaseInterface.h"
#include "gfx/Bmp.h"
#include "gfx/PngSize.h"

int CDx8Draw::CreateTexture(unsigned int slot, const char* fileName, D3DCOLOR colorKey) {
    if (!m_Init || !m_Ready || slot >= static_cast<unsigned int>(TEXTURE_SLOTS)) return -1;
    // A name cut to fit the record would reload another file after a reset.
    if (std::strlen(fileName) >= static_cast<size_t>(TEXTURE_FILE_SIZE)) return -1;
    const INT oldWidth = m_TexWidth[slot];
    const INT oldHeight = m_TexHeight[slot];
    m_TexWidth[slot] = 1;
    m_TexHeight[slot] = 1;
    D3DCOLOR key = SizeFromFile(slot, fileName, colorKey);

    DWORD usage = m_CanRenderTarget ? D3DUSAGE_RENDERTARGET : 0;
    IDirect3DTexture8* texture = nullptr;
    HRESULT result = D3DXCreateTextureFromFileExA(
        m_pDevice, fileName, m_TexWidth[slot], m_TexHeight[slot], 0, usage, D3DFMT_A8R8G8B8,
        D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_FILTER_LINEAR, key, nullptr, nullptr, &texture);
    if (FAILED(result)) {
        // A texture the slot still holds keeps the sizes its coordinates divide by.
        if (m_pTexture[slot] != nullptr) {
            m_TexWidth[slot] = oldWidth;
            m_TexHeight[slot] = oldHeight;
        }
        return -1;
    }
    // The old texture goes only now, so a failed load leaves the slot as it was.
    ReleaseInterface(m_pTexture[slot]);
    m_pTexture[slot] = texture;
    m_ColorKey[slot] = key;
    // RestoreTextures passes the slot's own record back in.
    if (fileName != m_TexFile[slot]) std::strcpy(m_TexFile[slot], fileName);
    m_Loaded[slot] = true;
    Log("CDx8Draw::CreateTexture Succeeded. / texfile %s", fileName);
    return 0;
}

// Sets the slot's texture size from the file's own header and returns the
// colour key to load with.
D3DCOLOR CDx8Draw::SizeFromFile(unsigned int slot, const char* fileName, D3DCOLOR colorKey) {
    if (std::strstr(fileName, ".bmp")) return SizeFromBitmap(slot, fileName, colorKey);
    LONG width = 0;
    LONG height = 0;
    // The header's sizes as they stand: where no texture can have them (0, or
    // 2^31 and beyond), the texture request fails.
    if (std::strstr(fileName, ".png") && GetPngSize(fileName, &width, &height) == PNG_SIZE_READ) {
        m_TexWidth[slot] = width;
        m_TexHeight[slot] = height;
    }
    return COLORKEY_BLACK;
}

// Textures from bitmaps are squares: the larger rounded side wins.
D3DCOLOR CDx8Draw::SizeFromBitmap(unsigned int slot, const char* fileName, D3DCOLOR colorKey) {
    CBmp bmp;
    if (bmp.LoadBmp(fileName) != CBmp::BMP_LOADED) return COLORKEY_BLACK;
    int width = NextPowerOfTwo(bmp.GetWidth());
    int height = NextPowerOfTwo(bmp.GetHeight());
    m_TexWidth[slot] = m_TexHeight[slot] = width > height ? width : height;
    return colorKey == COLORKEY_FROM_BITMAP ? bmp.GetColor(0, 0) : colorKey;
}

int CDx8Draw::RestoreTextures() {
    SetDefaultStates();
    for (unsigned int slot = 0; slot < static_cast<unsigned int>(TEXTURE_SLOTS); ++slot)
        if (m_Loaded[slot]) CreateTexture(slot, m_TexFile[slot], m_ColorKey[slot]);
    return 0;
}
