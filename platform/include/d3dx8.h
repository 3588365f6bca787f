// D3DX 8, as far as the system uses it: textures from image files, fonts
// from GDI font handles, and saving a surface as a BMP file.
#pragma once

#include <d3d8.h>
#include <wingdi.h>

#define D3DX_DEFAULT ((UINT)-1)

#define D3DX_FILTER_NONE (1 << 0)
#define D3DX_FILTER_POINT (2 << 0)
#define D3DX_FILTER_LINEAR (3 << 0)
#define D3DX_FILTER_TRIANGLE (4 << 0)
#define D3DX_FILTER_BOX (5 << 0)
#define D3DX_FILTER_MIRROR_U (1 << 16)
#define D3DX_FILTER_MIRROR_V (2 << 16)
#define D3DX_FILTER_MIRROR_W (4 << 16)
#define D3DX_FILTER_MIRROR (7 << 16)
#define D3DX_FILTER_DITHER (8 << 16)

// D3DX results share Direct3D's facility.
#define D3DXERR_INVALIDDATA MAKE_D3DHRESULT(2905)

// The largest texture side the device makes; a larger request fails.
#define D3DX_MAX_TEXTURE_SIZE 8192

typedef enum _D3DXIMAGE_FILEFORMAT {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4,
    D3DXIFF_PPM = 5,
    D3DXIFF_DIB = 6,
    D3DXIFF_FORCE_DWORD = 0x7fffffff
} D3DXIMAGE_FILEFORMAT;

typedef struct _D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
} D3DXIMAGE_INFO;

// D3DX 8's font interface, its methods in their published order.
struct ID3DXFont : public IUnknown {
    virtual HRESULT GetDevice(LPDIRECT3DDEVICE8* ppDevice) = 0;
    virtual HRESULT GetLogFont(LOGFONT* pLogFont) = 0;
    // Nothing to set up here: the text is blended straight into the target.
    virtual HRESULT Begin() = 0;
    // Draws `Count` bytes of `pString` (-1: up to its terminator) in `pRect`,
    // laid out by the DT_ flags, in `Color`; returns the height drawn.
    virtual INT DrawTextA(LPCSTR pString, INT Count, LPRECT pRect, DWORD Format,
                          D3DCOLOR Color) = 0;
    // Only single-byte text is laid out: this draws nothing and returns 0.
    virtual INT DrawTextW(LPCWSTR pString, INT Count, LPRECT pRect, DWORD Format,
                          D3DCOLOR Color) = 0;
    virtual HRESULT End() = 0;
    // The font holds no device memory to give up or make again.
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;

protected:
    ~ID3DXFont() = default;
};
typedef ID3DXFont* LPD3DXFONT;

// Reads an image file (BMP, PNG or JPEG, recognised by its content) into a
// new texture with `MipLevels` levels, 0 or D3DX_DEFAULT for the full chain.
// Width and Height 0 or D3DX_DEFAULT are the image's own (the device takes
// any size, powers of two or not); a size above D3DX_MAX_TEXTURE_SIZE is
// refused (D3DERR_INVALIDCALL). The image sits
// unscaled at the top-left corner; texels outside it are transparent black
// and the parts beyond the texture are cut off. Any filter serves
// (D3DX_DEFAULT is D3DX_FILTER_TRIANGLE with dither), but one that would
// have to scale the image gives D3DERR_NOTAVAILABLE. Texels equal to
// `ColorKey` (ARGB, alpha compared too) become transparent black; key 0 keys
// nothing. D3DFMT_UNKNOWN is the file's format; the device makes
// D3DFMT_A8R8G8B8 and D3DFMT_X8R8G8B8 textures, and any other format asked
// for becomes the one of them with alpha or without, as it has alpha or not.
// The mip levels are box-filtered unless MipFilter is D3DX_FILTER_NONE or
// D3DX_FILTER_POINT. A file of no image gives D3DXERR_INVALIDDATA.
HRESULT WINAPI D3DXCreateTextureFromFileExA(LPDIRECT3DDEVICE8 pDevice, LPCSTR pSrcFile, UINT Width,
                                            UINT Height, UINT MipLevels, DWORD Usage,
                                            D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                            DWORD MipFilter, D3DCOLOR ColorKey,
                                            D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                            LPDIRECT3DTEXTURE8* ppTexture);

// Makes a font for the device from a GDI font; the font keeps its own copy of
// the description, so the caller may delete the GDI font at once.
HRESULT WINAPI D3DXCreateFont(LPDIRECT3DDEVICE8 pDevice, HFONT hFont, LPD3DXFONT* ppFont);

// Writes the surface (or the part `pSrcRect` names) to a file; only
// D3DXIFF_BMP is written, as an uncompressed 24-bit bitmap.
HRESULT WINAPI D3DXSaveSurfaceToFileA(LPCSTR pDestFile, D3DXIMAGE_FILEFORMAT DestFormat,
                                      LPDIRECT3DSURFACE8 pSrcSurface,
                                      const PALETTEENTRY* pSrcPalette, const RECT* pSrcRect);
