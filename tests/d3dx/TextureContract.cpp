/*
 * Creates textures from small image files and checks what comes out against a table of sizes,
 * level counts, formats, filters and results. RunTextureContract writes the files first, since the
 * cases load them by name from the working directory. RunCase makes each call and, on success,
 * hands the texture to CheckMade, which works out the expected size, format, levels and top-left
 * texel from the case and the device's abilities. The same table thus serves devices with
 * different limits. Calls lacking a needed argument are tried at the end.
 */
#include "tests/d3dx/Contract.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/gfx/ImageFiles.h"

namespace d3dxcontract {
namespace {

// Sizes that stand for the device's maximum side and one past it.
const UINT MAXIMUM = 0x7FFFFFF0;
// Neither value reaches D3DX: Asked replaces them with the device's own maximum and that plus one,
// and Side does the same for the expected size.
const UINT ABOVE_MAXIMUM = 0x7FFFFFF1;
const UINT DEF = D3DX_DEFAULT;
// Combined with a valid filter kind, so that this bit is the sole reason for the refusal.
const DWORD UNKNOWN_FILTER_BIT = 1 << 8;

// Channels of 0 and 255 only, so that every format keeps them exactly.
const std::uint32_t ODD_BMP[2][3] = {{0xFF00FF00, 0xFFFF0000, 0xFF0000FF},
                                     {0xFFFFFFFF, 0xFF000000, 0xFFFFFF00}};
// The first pixel is fully transparent but keeps full red and blue, so a lost alpha shows in
// formats that have one, and so does a colour blanked because of it.
const std::uint32_t EVEN_PNG[2][4] = {{0x00FF00FF, 0xFFFF0000, 0xFF0000FF, 0x00000000},
                                      {0xFFFFFFFF, 0xFF000000, 0xFFFFFF00, 0xFF00FFFF}};

// What a file holds, as the call's D3DXIMAGE_INFO should report it, with its first pixel as ARGB
// for the texel check.
struct SFile {
    const char* name;
    UINT width, height;
    D3DFORMAT format;  // as the file holds it
    D3DXIMAGE_FILEFORMAT fileFormat;
    DWORD topLeft;
};
// Its width of 3 is no power of two, so even the case that asks for the image's own size is
// rounded, to 4, on a device that needs it.
const SFile ODD = {"odd.bmp", 3, 2, D3DFMT_X8R8G8B8, D3DXIFF_BMP, ODD_BMP[0][0]};
const SFile EVEN = {"even.png", 4, 2, D3DFMT_A8R8G8B8, D3DXIFF_PNG, EVEN_PNG[0][0]};
// The zeros here and in NOT_AN_IMAGE are placeholders: loading should fail, and a failed call is
// not compared with them.
const SFile MISSING = {"missing.bmp", 0, 0, D3DFMT_UNKNOWN, D3DXIFF_BMP, 0};
const SFile NOT_AN_IMAGE = {"text.bmp", 0, 0, D3DFMT_UNKNOWN, D3DXIFF_BMP, 0};

// One call and its outcome. A case that should fail has D3DFMT_UNKNOWN in `made`, since no texture
// is expected.
struct SCase {
    const char* rule;
    const SFile& file;
    UINT width, height, mipLevels;
    D3DFORMAT format;
    DWORD filter, mipFilter;
    HRESULT result;
    D3DFORMAT made;  // the texture's format when the device makes it
};

// Not zero: filter kind 0 is refused, as a case below checks, so a case that wants no filtering
// must say NONE.
const DWORD NONE = D3DX_FILTER_NONE;
const DWORD BOX = D3DX_FILTER_BOX;

const SCase CASES[] = {
    // Sizes: 0 or D3DX_DEFAULT is the image's own; any size is rounded up to
    // a power of two where the device needs one; above its maximum, refused.
    {"size 0 is the image's", ODD, 0, 0, 0, D3DFMT_A8R8G8B8, NONE, BOX, D3D_OK, D3DFMT_A8R8G8B8},
    {"D3DX_DEFAULT size is the image's", EVEN, DEF, DEF, DEF, D3DFMT_A8R8G8B8, NONE, DEF, D3D_OK,
     D3DFMT_A8R8G8B8},
    {"a size is kept", ODD, 8, 4, 1, D3DFMT_X8R8G8B8, NONE, NONE, D3D_OK, D3DFMT_X8R8G8B8},
    {"a size is rounded as the device needs", ODD, 5, 3, 0, D3DFMT_A8R8G8B8, NONE, BOX, D3D_OK,
     D3DFMT_A8R8G8B8},
    {"the device's maximum side is made", ODD, MAXIMUM, 1, 1, D3DFMT_A8R8G8B8, NONE, NONE, D3D_OK,
     D3DFMT_A8R8G8B8},
    {"a side above the device's maximum is refused", ODD, ABOVE_MAXIMUM, 2, 1, D3DFMT_A8R8G8B8,
     NONE, NONE, D3DERR_INVALIDCALL, D3DFMT_UNKNOWN},
    {"a height above the device's maximum is refused", ODD, 2, ABOVE_MAXIMUM, 1, D3DFMT_A8R8G8B8,
     NONE, NONE, D3DERR_INVALIDCALL, D3DFMT_UNKNOWN},
    // Formats: D3DFMT_UNKNOWN is the file's; 16-bit formats are converted;
    // a format the device does not make becomes the nearest 32-bit one.
    {"D3DFMT_UNKNOWN is a 24-bit bitmap's format", ODD, 0, 0, 1, D3DFMT_UNKNOWN, NONE, NONE, D3D_OK,
     D3DFMT_X8R8G8B8},
    {"D3DFMT_UNKNOWN is an RGBA PNG's format", EVEN, 0, 0, 1, D3DFMT_UNKNOWN, NONE, NONE, D3D_OK,
     D3DFMT_A8R8G8B8},
    {"R5G6B5", EVEN, 4, 2, 1, D3DFMT_R5G6B5, NONE, NONE, D3D_OK, D3DFMT_R5G6B5},
    {"X1R5G5B5", EVEN, 4, 2, 0, D3DFMT_X1R5G5B5, NONE, BOX, D3D_OK, D3DFMT_X1R5G5B5},
    {"A1R5G5B5", EVEN, 4, 2, 1, D3DFMT_A1R5G5B5, NONE, NONE, D3D_OK, D3DFMT_A1R5G5B5},
    {"A4R4G4B4", EVEN, 4, 2, 1, D3DFMT_A4R4G4B4, NONE, NONE, D3D_OK, D3DFMT_A4R4G4B4},
    {"a 24-bit format is made as X8R8G8B8", EVEN, 4, 2, 1, D3DFMT_R8G8B8, NONE, NONE, D3D_OK,
     D3DFMT_X8R8G8B8},
    // Filters: a kind, NONE to BOX, with the mirror and dither flags;
    // D3DX_DEFAULT is TRIANGLE with dither. Any filter serves an image that
    // needs no scaling; scaling is out of reach.
    {"D3DX_DEFAULT filter, unscaled", EVEN, 4, 2, 1, D3DFMT_A8R8G8B8, DEF, NONE, D3D_OK,
     D3DFMT_A8R8G8B8},
    {"point filter, unscaled", EVEN, 4, 2, 1, D3DFMT_A8R8G8B8, D3DX_FILTER_POINT, NONE, D3D_OK,
     D3DFMT_A8R8G8B8},
    {"no filter with dither and mirror", EVEN, 4, 2, 1, D3DFMT_A8R8G8B8,
     NONE | D3DX_FILTER_DITHER | D3DX_FILTER_MIRROR, NONE, D3D_OK, D3DFMT_A8R8G8B8},
    {"a filter that would scale is out of reach", EVEN, 8, 4, 1, D3DFMT_A8R8G8B8,
     D3DX_FILTER_LINEAR, NONE, D3DERR_NOTAVAILABLE, D3DFMT_UNKNOWN},
    {"filter kind 0 is refused", EVEN, 4, 2, 1, D3DFMT_A8R8G8B8, 0, NONE, D3DERR_INVALIDCALL,
     D3DFMT_UNKNOWN},
    {"filter kind 6 is refused", EVEN, 4, 2, 1, D3DFMT_A8R8G8B8, 6, NONE, D3DERR_INVALIDCALL,
     D3DFMT_UNKNOWN},
    {"an unknown filter bit is refused", EVEN, 4, 2, 1, D3DFMT_A8R8G8B8, NONE | UNKNOWN_FILTER_BIT,
     NONE, D3DERR_INVALIDCALL, D3DFMT_UNKNOWN},
    {"an unknown mip filter bit is refused", EVEN, 4, 2, 0, D3DFMT_A8R8G8B8, NONE,
     BOX | UNKNOWN_FILTER_BIT, D3DERR_INVALIDCALL, D3DFMT_UNKNOWN},
    {"mip filter with dither", EVEN, 4, 2, 0, D3DFMT_A8R8G8B8, NONE, BOX | D3DX_FILTER_DITHER,
     D3D_OK, D3DFMT_A8R8G8B8},
    // Files that hold no image.
    {"a missing file", MISSING, 4, 2, 1, D3DFMT_A8R8G8B8, NONE, NONE, D3DXERR_INVALIDDATA,
     D3DFMT_UNKNOWN},
    {"a file of no image", NOT_AN_IMAGE, 4, 2, 1, D3DFMT_A8R8G8B8, NONE, NONE, D3DXERR_INVALIDDATA,
     D3DFMT_UNKNOWN},
};

// Gives eight digits with leading zeros, from the top four bits down: D3DERR_INVALIDCALL comes out
// as 8876086c.
std::string Hex(DWORD value) {
    static const char DIGITS[] = "0123456789abcdef";
    std::string text;
    for (int shift = 28; shift >= 0; shift -= 4) text += DIGITS[value >> shift & 0xF];
    return text;
}

// The side a made texture should have. The maximum is answered without rounding; 0 and
// D3DX_DEFAULT become the image's side before the rounding, so that side is rounded too. Where
// powers of two are needed, 5 gives 8, 3 gives 4, and 4 stays 4.
UINT Side(UINT asked, UINT image, const SDevice& device) {
    if (asked == MAXIMUM) return device.maxSide;
    if (asked == ABOVE_MAXIMUM) return device.maxSide + 1;
    if (asked == 0 || asked == D3DX_DEFAULT) asked = image;
    if (!device.powerOfTwoOnly) return asked;
    UINT side = 1;
    while (side < asked) side *= 2;
    return side;
}

// The size passed for a case's: the stand-ins for the maximum made real.
UINT Asked(UINT side, const SDevice& device) {
    // Other sides, 0 and D3DX_DEFAULT among them, go to D3DX as they stand, so the rounding tested
    // is D3DX's own and not Side's. The image side of 0 plays no part for the two maximum values.
    return side == MAXIMUM || side == ABOVE_MAXIMUM ? Side(side, 0, device) : side;
}

bool HasAlpha(D3DFORMAT format) {
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_A1R5G5B5 || format == D3DFMT_A4R4G4B4;
}

// Asks the device itself whether it makes the format, and otherwise expects the 32-bit one that
// keeps or lacks alpha alike: without support, A4R4G4B4 becomes A8R8G8B8 and R5G6B5 becomes
// X8R8G8B8.
D3DFORMAT MadeFormat(const SCase& c, const SDevice& device) {
    if (device.d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, device.adapterFormat, 0,
                                      D3DRTYPE_TEXTURE, c.made) == D3D_OK)
        return c.made;
    return HasAlpha(c.made) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
}

// An alpha of 0 marks a format without one; its X bits belong to no channel and stay out of the
// mask Texel builds.
struct SBits {
    D3DFORMAT format;
    int alpha, red, green, blue;  // bits of each, packed from the top down
};
// Each format MadeFormat can expect of a successful case needs a row here. Without one Texel
// answers 0 with a mask of 0, and the texel check would hold for whatever the texture contains.
const SBits LAYOUTS[] = {{D3DFMT_A8R8G8B8, 8, 8, 8, 8}, {D3DFMT_X8R8G8B8, 0, 8, 8, 8},
                         {D3DFMT_R5G6B5, 0, 5, 6, 5},   {D3DFMT_X1R5G5B5, 0, 5, 5, 5},
                         {D3DFMT_A1R5G5B5, 1, 5, 5, 5}, {D3DFMT_A4R4G4B4, 4, 4, 4, 4}};

// The texel an ARGB colour of full or empty channels is stored as; bits
// of no channel (the X of X8R8G8B8) are compared as stored.
DWORD Texel(D3DFORMAT format, DWORD argb, DWORD* mask) {
    for (const SBits& bits : LAYOUTS) {
        if (bits.format != format) continue;
        DWORD texel = 0;
        int shift = 0;
        *mask = 0;
        // Blue comes first because it sits in the lowest bits, in the ARGB source as in each of
        // these layouts.
        const int widths[4] = {bits.blue, bits.green, bits.red, bits.alpha};
        for (int channel = 0; channel < 4; ++channel) {
            // A width of 0 gives 0, so a missing alpha adds nothing to the texel or the mask.
            const DWORD full = (1u << widths[channel]) - 1;
            // The top bit of a channel is enough to tell 255 from 0. For 0x00FF00FF in R5G6B5,
            // blue sets 0x001F and red 0xF800, which gives 0xF81F; in X1R5G5B5 it is 0x7C1F with a
            // mask of 0x7FFF.
            if (argb >> (8 * channel) & 0x80) texel |= full << shift;
            *mask |= full << shift;
            shift += widths[channel];
        }
        return texel;
    }
    *mask = 0;
    return 0;
}

DWORD TopLeftTexel(IDirect3DTexture8* texture, D3DFORMAT format) {
    D3DLOCKED_RECT locked;
    // Channels of this value are neither all full nor all empty in any of the layouts, so a failed
    // lock shows up as a wrong texel.
    if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return 0xDEADBEEF;
    const BYTE* bytes = static_cast<const BYTE*>(locked.pBits);
    // Texels lie low byte first. The 16-bit formats have just two bytes each, so reading four
    // would mix in the neighbouring texel.
    const DWORD texel = format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8
                            ? DWORD(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24)
                            : DWORD(bytes[0] | bytes[1] << 8);
    texture->UnlockRect(0);
    return texel;
}

// The levels down to 1 x 1, counted by halving the longer side with the remainder dropped: 4 x 2
// has three (4, 2, 1) and 3 x 2 has two (3, 1).
UINT FullChain(UINT width, UINT height) {
    UINT levels = 1;
    for (UINT side = width > height ? width : height; side > 1; side /= 2) ++levels;
    return levels;
}

// Each check reports on its own without ending the function, so one case can bring several
// failures.
void CheckMade(const SCase& c, const SDevice& device, IDirect3DTexture8* texture,
               const D3DXIMAGE_INFO& info, FailureReport fail) {
    const std::string rule = c.rule;
    const UINT width = Side(c.width, c.file.width, device);
    const UINT height = Side(c.height, c.file.height, device);
    const D3DFORMAT format = MadeFormat(c, device);
    D3DSURFACE_DESC desc = {};
    texture->GetLevelDesc(0, &desc);
    if (desc.Width != width || desc.Height != height || desc.Format != format)
        fail(rule, "made " + std::to_string(desc.Width) + " x " + std::to_string(desc.Height) +
                       " of format " + std::to_string(desc.Format) + " for " +
                       std::to_string(width) + " x " + std::to_string(height) + " of " +
                       std::to_string(format));
    // The full chain is counted from the size expected of the texture, not from the image's: the 5
    // x 3 case has three levels as it is, but four once rounded to 8 x 4.
    const UINT levels =
        c.mipLevels == 0 || c.mipLevels == D3DX_DEFAULT ? FullChain(width, height) : c.mipLevels;
    if (texture->GetLevelCount() != levels)
        fail(rule,
             std::to_string(texture->GetLevelCount()) + " levels for " + std::to_string(levels));
    DWORD mask = 0;
    const DWORD expected = Texel(format, c.file.topLeft, &mask);
    const DWORD texel = TopLeftTexel(texture, format);
    if ((texel & mask) != expected)
        fail(rule, "top-left texel " + Hex(texel) + " for " + Hex(expected));
    // The info describes the file rather than the texture, so the 3 x 2 bitmap is reported as 3 x
    // 2 even when the texture is made 8 x 4.
    if (info.Width != c.file.width || info.Height != c.file.height || info.Depth != 1 ||
        info.MipLevels != 1 || info.Format != c.file.format ||
        info.ResourceType != D3DRTYPE_TEXTURE || info.ImageFileFormat != c.file.fileFormat)
        fail(rule, "source reported as " + std::to_string(info.Width) + " x " +
                       std::to_string(info.Height) + " of format " + std::to_string(info.Format) +
                       ", file format " + std::to_string(info.ImageFileFormat));
}

void RunCase(const SCase& c, const SDevice& device, FailureReport fail) {
    // A marker that is neither null nor a real texture, so that a failing call which leaves the
    // pointer alone can be told from one that sets it to null. It must not be dereferenced.
    IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(1);
    D3DXIMAGE_INFO info = {};
    const UINT width = Asked(c.width, device);
    const UINT height = Asked(c.height, device);
    // The colour key of 0 turns keying off, so no pixel is made transparent on the way and the
    // top-left texel stays the file's.
    const HRESULT result = D3DXCreateTextureFromFileExA(
        device.device, c.file.name, width, height, c.mipLevels, 0, c.format, D3DPOOL_MANAGED,
        c.filter, c.mipFilter, 0, &info, nullptr, &texture);
    // A wrong result is reported without leaving the function: a texture made against expectation
    // still goes through CheckMade and is released.
    if (result != c.result) fail(c.rule, "gave " + Hex(DWORD(result)) + " for " + Hex(c.result));
    if (FAILED(result)) {
        if (texture != nullptr) fail(c.rule, "a failure leaves a texture");
        return;
    }
    // Success with the marker still in place means the call wrote no texture, so this returns
    // before anything uses the pointer.
    if (texture == nullptr || texture == reinterpret_cast<IDirect3DTexture8*>(1))
        return fail(c.rule, "no texture");
    CheckMade(c, device, texture, info, fail);
    texture->Release();
}

// Colours are stored row by row with the top row first, so 0,0 is the topLeft that SFile names.
std::uint32_t ColourOf(const std::uint32_t* rows, int width, int x, int y) {
    return rows[y * width + x];
}

void WriteFixtures() {
    testfiles::WriteBytes(ODD.name, testfiles::MakeBmp24(3, 2, [](int x, int y) {
                              // The alpha byte is dropped, as a 24-bit bitmap has no place for it.
                              return ColourOf(&ODD_BMP[0][0], 3, x, y) & 0xFFFFFF;
                          }));
    testfiles::WriteBytes(EVEN.name, testfiles::MakePng(4, 2, [](int x, int y) {
                              return ColourOf(&EVEN_PNG[0][0], 4, x, y);
                          }));
    // Five bytes of plain text: the file exists and can be read, so a failure to load it comes
    // from its content, unlike MISSING.
    testfiles::WriteBytes(NOT_AN_IMAGE.name, {'h', 'e', 'l', 'l', 'o'});
    // Removed in case an earlier run left a file of that name in the directory.
    std::remove(MISSING.name);
}

// The arguments D3DX needs: without any of them, D3DERR_INVALIDCALL and no
// texture.
void RunMissingArguments(const SDevice& device, FailureReport fail) {
    IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(1);
    if (D3DXCreateTextureFromFileExA(nullptr, ODD.name, 0, 0, 0, 0, D3DFMT_A8R8G8B8,
                                     D3DPOOL_MANAGED, NONE, NONE, 0, nullptr, nullptr,
                                     &texture) != D3DERR_INVALIDCALL ||
        texture != nullptr)
        fail("no device", "not refused");
    // The marker is set again because the call above should have changed the pointer to null,
    // which would make this check hold on its own.
    texture = reinterpret_cast<IDirect3DTexture8*>(1);
    if (D3DXCreateTextureFromFileExA(device.device, nullptr, 0, 0, 0, 0, D3DFMT_A8R8G8B8,
                                     D3DPOOL_MANAGED, NONE, NONE, 0, nullptr, nullptr,
                                     &texture) != D3DERR_INVALIDCALL ||
        texture != nullptr)
        fail("no file name", "not refused");
    // With no pointer to look at, the result code is all there is to check.
    if (D3DXCreateTextureFromFileExA(device.device, ODD.name, 0, 0, 0, 0, D3DFMT_A8R8G8B8,
                                     D3DPOOL_MANAGED, NONE, NONE, 0, nullptr, nullptr,
                                     nullptr) != D3DERR_INVALIDCALL)
        fail("no texture pointer", "not refused");
}

}  // namespace

void RunTextureContract(const SDevice& device, FailureReport fail) {
    WriteFixtures();
    for (const SCase& c : CASES) RunCase(c, device, fail);
    RunMissingArguments(device, fail);
}

}  // namespace d3dxcontract
