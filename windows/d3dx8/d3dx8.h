// The part of D3DX 8 the program calls, for the real Direct3D 8: textures
// from image files, fonts from GDI font handles, and saving a surface as a
// BMP file. Declared as D3DX 8 declares them, so the program's sources build
// unchanged.
#pragma once

#include <windows.h>
#include <d3d8.h>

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

#define D3DXERR_INVALIDDATA MAKE_D3DHRESULT(2905)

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

struct ID3DXFont : public IUnknown {
    virtual HRESULT WINAPI GetDevice(LPDIRECT3DDEVICE8* ppDevice) = 0;
    virtual HRESULT WINAPI GetLogFont(LOGFONT* pLogFont) = 0;
    // Sets the device up for text until End; DrawText calls it on its own
    // when it was not called.
    virtual HRESULT WINAPI Begin() = 0;
    // Draws `Count` characters of `pString` (-1: up to its terminator) in
    // `pRect` in `Color`, laid out as GDI's DrawText lays out the flags
    // DT_TOP, DT_LEFT, DT_CENTER, DT_RIGHT, DT_VCENTER, DT_BOTTOM,
    // DT_WORDBREAK, DT_SINGLELINE, DT_EXPANDTABS, DT_NOCLIP and DT_RTLREADING;
    // returns the text's height (with DT_VCENTER or DT_BOTTOM, the offset
    // from the rectangle's top to the text's bottom), 0 on failure, as for
    // any other flag. DT_CALCRECT draws nothing: it sets the rectangle's
    // right and bottom to bound the text and returns its height. Characters
    // the font's face has no glyph for are drawn in a face that has one.
    virtual INT WINAPI DrawTextA(LPCSTR pString, INT Count, LPRECT pRect, DWORD Format,
                                 D3DCOLOR Color) = 0;
    virtual INT WINAPI DrawTextW(LPCWSTR pString, INT Count, LPRECT pRect, DWORD Format,
                                 D3DCOLOR Color) = 0;
    // Gives the device back the states Begin found.
    virtual HRESULT WINAPI End() = 0;
    // Lets go of the font's textures before the device is reset.
    virtual HRESULT WINAPI OnLostDevice() = 0;
    virtual HRESULT WINAPI OnResetDevice() = 0;
};
typedef ID3DXFont* LPD3DXFONT;

// Reads a BMP, PNG or JPEG file, recognised by its content, into a new
// texture with `MipLevels` levels, 0 or D3DX_DEFAULT for the full chain.
// Width and Height 0 or D3DX_DEFAULT are the image's own; every size is
// rounded up to a power of two where the device's caps ask for one, and a
// size above the caps' maximum is refused (D3DERR_INVALIDCALL). The image
// sits unscaled at the top-left corner, texels outside it transparent black:
// any filter serves (D3DX_DEFAULT is D3DX_FILTER_TRIANGLE with dither),
// but one that would have to scale the image gives D3DERR_NOTAVAILABLE.
// Texels equal to `ColorKey` (ARGB, alpha compared too) become transparent
// black; key 0 keys nothing. The mip levels are averaged 2 x 2 unless
// MipFilter is D3DX_FILTER_NONE or D3DX_FILTER_POINT. D3DFMT_UNKNOWN is the
// file's format; a format the device does not make becomes A8R8G8B8 or
// X8R8G8B8, as it has alpha or not; the 32-bit and 16-bit RGB formats are
// written, others give D3DERR_NOTAVAILABLE. pSrcInfo, when given, reports
// the image: its size, one level, and A8R8G8B8 for a PNG or a bitmap whose
// pixels carry alpha, X8R8G8B8 for other files. A file of no image gives
// D3DXERR_INVALIDDATA; memory that cannot be had, E_OUTOFMEMORY.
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
// D3DXIFF_BMP is written, as an uncompressed 24-bit bitmap, from a lockable
// surface of a 32-bit or 16-bit RGB format.
HRESULT WINAPI D3DXSaveSurfaceToFileA(LPCSTR pDestFile, D3DXIMAGE_FILEFORMAT DestFormat,
                                      LPDIRECT3DSURFACE8 pSrcSurface,
                                      const PALETTEENTRY* pSrcPalette, const RECT* pSrcRect);
