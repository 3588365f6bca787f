// D3DX: textures from BMP, PNG and JPEG files (placement, cutting, colour
// key, mip chain, size limit, bad files) and saving a surface as a BMP.
#include <gtest/gtest.h>

#include <SDL.h>
#include <d3dx8.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "D3dxImageFiles.h"
#include "testkit/D3dTestDevice.h"
#include "tests/gfx/BitmapLayouts.h"

namespace {

using d3dtest::TestDevice;
using namespace d3dxtest;

// Owns the one reference that a load returns. The result starts as E_FAIL, so a load that never
// ran cannot pass for a success. Use one object for one load and hand it over by pointer, as Load
// takes it: a copy would release the same reference twice. Declared after the TestDevice, it is
// destroyed first, while the device still exists.
struct Loaded {
    IDirect3DTexture8* texture = nullptr;
    HRESULT hr = E_FAIL;
    ~Loaded() {
        if (texture) texture->Release();
    }
    // Needs a loaded texture, so tests assert hr before calling it. Pitch counts bytes, which is
    // why the row is found through a byte pointer and only then indexed by 32-bit texels. It locks
    // and unlocks for every texel, which suits a handful of reads; Texels serves whole images.
    DWORD At(int x, int y, UINT level = 0) {
        D3DLOCKED_RECT r;
        texture->LockRect(level, &r, nullptr, D3DLOCK_READONLY);
        const DWORD v =
            reinterpret_cast<const DWORD*>(static_cast<BYTE*>(r.pBits) + y * r.Pitch)[x];
        texture->UnlockRect(level);
        return v;
    }
    // The top level's w x h texels from the top-left, row after row, in one lock.
    std::vector<DWORD> Texels(int w, int h) {
        std::vector<DWORD> texels;
        D3DLOCKED_RECT r;
        texture->LockRect(0, &r, nullptr, D3DLOCK_READONLY);
        // Rows are copied one by one because the pitch may be larger than the 4 * w bytes of a
        // row's texels.
        for (int y = 0; y < h; ++y) {
            const DWORD* row =
                reinterpret_cast<const DWORD*>(static_cast<BYTE*>(r.pBits) + y * r.Pitch);
            texels.insert(texels.end(), row, row + w);
        }
        texture->UnlockRect(0);
        return texels;
    }
};

// Holds fixed what the tests share: a level count of 0 asks for the full mip chain,
// D3DX_FILTER_NONE keeps the image unscaled, and D3DX_FILTER_LINEAR averages the lower levels.
// Only the path, size and colour key vary, and a key of 0 turns keying off.
void Load(TestDevice& t, const std::string& path, UINT w, UINT h, D3DCOLOR key, Loaded* out,
          D3DXIMAGE_INFO* info = nullptr) {
    out->hr = D3DXCreateTextureFromFileExA(t.device, path.c_str(), w, h, 0, 0, D3DFMT_A8R8G8B8,
                                           D3DPOOL_DEFAULT, D3DX_FILTER_NONE, D3DX_FILTER_LINEAR,
                                           key, info, nullptr, &out->texture);
}

// Each pixel names its own place, with red as x and green as y, so a shifted, flipped or scaled
// image shows up in a single texel: (99, 39) is 0xff632780. Beyond 256 pixels either way the 8-bit
// channels repeat.
std::vector<DWORD> Gradient(int w, int h) {
    std::vector<DWORD> px(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[y * w + x] = D3DCOLOR_ARGB(0xff, x, y, 0x80);
    return px;
}

TEST(D3dxTexture, BitmapSitsUnscaledAtTheTopLeftWithTransparentBlackAround) {
    TestDevice t;
    const auto path = WriteTemp("grad.bmp", Bmp24(100, 40, Gradient(100, 40)));
    Loaded tex;
    D3DXIMAGE_INFO info = {};
    Load(t, path, 128, 128, 0, &tex, &info);
    ASSERT_EQ(D3D_OK, tex.hr);
    D3DSURFACE_DESC desc;
    tex.texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(128u, desc.Width);
    EXPECT_EQ(128u, desc.Height);
    EXPECT_EQ(D3DFMT_A8R8G8B8, desc.Format);
    // Halving 128 down to 1 gives 128, 64, 32, 16, 8, 4, 2 and 1: eight levels.
    EXPECT_EQ(8u, tex.texture->GetLevelCount());
    // The info describes the image in the file, 100 by 40, not the texture of 128 by 128 that
    // holds it.
    EXPECT_EQ(100u, info.Width);
    EXPECT_EQ(40u, info.Height);
    EXPECT_EQ(D3DXIFF_BMP, info.ImageFileFormat);
    EXPECT_EQ(D3DCOLOR_ARGB(0xff, 0, 0, 0x80), tex.At(0, 0));
    EXPECT_EQ(D3DCOLOR_ARGB(0xff, 99, 39, 0x80), tex.At(99, 39));
    // These are the first texel to the right of the image, the first below it and the far corner;
    // all must be clear, alpha included.
    EXPECT_EQ(0u, tex.At(100, 0));
    EXPECT_EQ(0u, tex.At(0, 40));
    EXPECT_EQ(0u, tex.At(127, 127));
}

TEST(D3dxTexture, LargerImagesAreCutAtTheRightAndBottom) {
    TestDevice t;
    const auto path = WriteTemp("big.bmp", Bmp24(20, 10, Gradient(20, 10)));
    Loaded tex;
    Load(t, path, 16, 8, 0, &tex);
    ASSERT_EQ(D3D_OK, tex.hr);
    // The last texel still holds source pixel (15, 7). Shrinking the 20 by 10 image to fit would
    // have put a colour from near (19, 9) here.
    EXPECT_EQ(D3DCOLOR_ARGB(0xff, 15, 7, 0x80), tex.At(15, 7));
}

TEST(D3dxTexture, ColourKeyComparesAllFourChannels) {
    TestDevice t;
    // The last pixel differs from white by one step of blue, so a key that matched only roughly
    // would clear it as well. The file stores no alpha; the loader makes these pixels opaque,
    // which is why a white key with alpha 0 matches none of them.
    std::vector<DWORD> px = {0xffffffff, 0xff00ff00, 0xffffffff, 0xfffffffe};
    const auto path = WriteTemp("key.bmp", Bmp24(2, 2, px));
    struct Case {
        D3DCOLOR key;
        DWORD want[4];
    } cases[] = {
        {0xffffffff, {0, 0xff00ff00, 0, 0xfffffffe}},                    // opaque white keyed
        {0, {0xffffffff, 0xff00ff00, 0xffffffff, 0xfffffffe}},           // no key
        {0x00ffffff, {0xffffffff, 0xff00ff00, 0xffffffff, 0xfffffffe}},  // alpha differs
        {0xff00ff00, {0xffffffff, 0, 0xffffffff, 0xfffffffe}},
    };
    for (const Case& c : cases) {
        Loaded tex;
        Load(t, path, 2, 2, c.key, &tex);
        ASSERT_EQ(D3D_OK, tex.hr);
        // The expected texels run row by row: index 2 is x 0, y 1.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.want[i], tex.At(i % 2, i / 2)) << std::hex << c.key << " texel " << i;
    }
}

TEST(D3dxTexture, PalettisedBitmapKeyedByItsPaletteColour) {
    TestDevice t;
    const auto path =
        WriteTemp("pal.bmp", Bmp8(3, 2, {0xffff00ff, 0xff102030}, {0, 1, 0, 1, 1, 0}));
    Loaded tex;
    Load(t, path, 4, 4, 0xffff00ff, &tex);
    ASSERT_EQ(D3D_OK, tex.hr);
    EXPECT_EQ(0u, tex.At(0, 0));
    EXPECT_EQ(0xff102030u, tex.At(1, 0));
    // The pixel at (1, 1) has palette index 1, which is not the key colour. The expression gives 0
    // only if the texel is not 0, so this checks that the texel was kept.
    EXPECT_EQ(0u, tex.At(1, 1) == 0 ? 1u : 0u);
}

// A palette shorter than the bits allow gives its own entries; a pixel
// indexing past it makes the file unreadable, as SDL's reader has it.
TEST(D3dxTexture, ShortPalettesGiveTheirEntriesAndNoIndexBeyond) {
    TestDevice t;
    for (const auto& [bits, entries] : testfiles::SHORT_PALETTES) {
        SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(entries) + " entries");
        const testfiles::ShortPaletteBitmap p = testfiles::ShortPalette(bits, entries);
        testfiles::BmpLayout firstRow = p.layout;
        // Cut to one row, the bitmap uses only indices within its palette and must load. The full
        // layout further down reaches past the palette, and one such index fails the whole load.
        firstRow.height = 1;
        Loaded inside;
        Load(t, WriteTemp("short.bmp", testfiles::MakeBmp(firstRow, p.value)), 4, 4, 0, &inside);
        ASSERT_EQ(D3D_OK, inside.hr);
        // The row's indices start again at the palette's end: with 3 entries, texel 3 shows entry
        // 0.
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(0xFF000000u | (p.layout.palette[x % entries] & 0xFFFFFF), inside.At(x, 0));
        Loaded beyond;
        Load(t, WriteTemp("beyond.bmp", testfiles::MakeBmp(p.layout, p.value)), 4, 4, 0, &beyond);
        EXPECT_EQ(D3DXERR_INVALIDDATA, beyond.hr);
    }
}

// A 32-bit pixel's fourth byte is alpha only where the header declares an
// alpha mask; otherwise it is unused, and the pixel opaque.
TEST(D3dxTexture, BitmapFourthByteIsAlphaOnlyUnderADeclaredMask) {
    using testfiles::BITFIELDS;
    const std::vector<std::uint32_t> RGB = {0xFF0000, 0xFF00, 0xFF};
    // The masks stand in the order red, green, blue, alpha; RGB is the same list without the last.
    const std::vector<std::uint32_t> RGBA = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    struct Case {
        const char* name;
        testfiles::BmpLayout layout;
        bool alpha;
    };
    // Only the last case should yield alpha. The second carries the same alpha mask in the same
    // size of header, but its pixels are uncompressed rather than BITFIELDS, so the mask does not
    // apply and the pixels stay opaque.
    const Case cases[] = {
        {"uncompressed", {.width = 3, .height = 2, .bits = 32}, false},
        {"uncompressed behind a V5 header with an alpha mask",
         {.width = 3, .height = 2, .bits = 32, .infoSize = 124, .masks = RGBA},
         false},
        {"three masks",
         {.width = 3, .height = 2, .bits = 32, .compression = BITFIELDS, .masks = RGB},
         false},
        {"V4 header, no alpha mask",
         {.width = 3,
          .height = 2,
          .bits = 32,
          .infoSize = 108,
          .compression = BITFIELDS,
          .masks = RGB},
         false},
        {"V5 header with an alpha mask",
         {.width = 3,
          .height = 2,
          .bits = 32,
          .infoSize = 124,
          .compression = BITFIELDS,
          .masks = RGBA},
         true},
    };
    // The fourth byte runs from 0x40 to 0xB0, so it is never 0 or 0xFF and cannot be mistaken for
    // a cleared or an opaque texel. At x 2, y 1 the value is 0xB0306091, expected as it is under
    // an alpha mask and as 0xFF306091 otherwise.
    auto pixel = [](int x, int y) {
        return std::uint32_t(0x40 + 0x30 * x + 0x10 * y) << 24 |
               std::uint32_t(0x102030 * (x + 1) + y);
    };
    TestDevice t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The process id keeps test processes that run at the same time from overwriting each
        // other's file in a shared temporary directory.
        const auto path = WriteTemp("alpha-" + std::to_string(getpid()) + ".bmp",
                                    testfiles::MakeBmp(c.layout, pixel));
        Loaded tex;
        Load(t, path, 4, 4, 0, &tex);
        ASSERT_EQ(D3D_OK, tex.hr);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(c.alpha ? pixel(x, y) : pixel(x, y) | 0xFF000000u, tex.At(x, y))
                    << x << "," << y;
        std::remove(path.c_str());
    }
}

// Narrow channels are widened in proportion, rounded down, for every value
// of a 16-bit pixel, as the bitmap reader widens them for its colour key.
TEST(D3dxTexture, SixteenBitBitmapsWidenEveryValueInProportion) {
    using testfiles::BITFIELDS;
    struct Case {
        const char* name;
        testfiles::BmpLayout layout;
        // Kept apart from the layout because an uncompressed 16-bit bitmap is 5-5-5 without saying
        // so: the layout of that case sets no masks, yet the expected colours need them.
        std::vector<std::uint32_t> masks;
    };
    const Case cases[] = {{"5-5-5", {.width = 256, .height = 256, .bits = 16}, testfiles::RGB555},
                          {"5-6-5",
                           {.width = 256,
                            .height = 256,
                            .bits = 16,
                            .compression = BITFIELDS,
                            .masks = testfiles::RGB565},
                           testfiles::RGB565}};
    TestDevice t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = WriteTemp("wide-" + std::to_string(getpid()) + ".bmp",
                                    testfiles::MakeBmp(c.layout, testfiles::EverySixteenBitValue));
        // The expected colour scales each channel to 255 and drops the fraction. A 5-bit 4 gives 4
        // * 255 / 31 = 32.9, so 32, where repeating the channel's high bits would give 33.
        const testfiles::PixelColor color =
            testfiles::WidenedColor(testfiles::EverySixteenBitValue, c.masks);
        Loaded tex;
        Load(t, path, 256, 256, 0, &tex);
        ASSERT_EQ(D3D_OK, tex.hr);
        const std::vector<DWORD> texels = tex.Texels(256, 256);
        int wrong = 0;
        // The image has 65536 pixels, one for each 16-bit value: value v is expected at x = v %
        // 256, y = v / 256.
        for (int v = 0; v < 65536; ++v) {
            const DWORD want = 0xFF000000u | color(v % 256, v / 256);
            // The count grows only on a mismatch, and just the first three are printed, so a
            // general error does not flood the log with thousands of lines.
            if (texels[v] != want && wrong++ < 3)
                ADD_FAILURE() << std::hex << "value " << v << ": " << texels[v] << ", not " << want;
        }
        EXPECT_EQ(0, wrong);
        std::remove(path.c_str());
    }
}

TEST(D3dxTexture, PngPalettesTransparencyGreyAnd16BitChannels) {
    TestDevice t;
    // The wanted texels hold several rules. A palette entry beyond the end of tRNS is opaque, as
    // the blue one is. Packed grey is read from the high bits first and scaled up, so 0xf5 gives
    // 0xff and then 0x55. A 16-bit channel keeps its high byte: 0x1234 becomes 0x12. A pixel with
    // alpha 0 keeps its colour, as in 0x00ababab, and is not cleared to 0.
    struct Case {
        const char* name;
        PngLayout layout;
        DWORD want[2];  // texels (0,0) and (1,0)
    } cases[] = {
        {"palette+tRNS",
         {2, 1, 8, PNG_COLOR_TYPE_PALETTE, {0, 1}, {{255, 0, 0}, {0, 0, 255}}, {0x80}},
         {0x80ff0000, 0xff0000ff}},
        {"grey 4-bit", {2, 1, 4, PNG_COLOR_TYPE_GRAY, {0xf5}, {}, {}}, {0xffffffff, 0xff555555}},
        {"grey+alpha 16-bit",
         {2,
          1,
          16,
          PNG_COLOR_TYPE_GRAY_ALPHA,
          {0x12, 0x34, 0xff, 0xff, 0xab, 0xcd, 0x00, 0x00},
          {},
          {}},
         {0xff121212, 0x00ababab}},
        {"RGBA 16-bit",
         {2,
          1,
          16,
          PNG_COLOR_TYPE_RGB_ALPHA,
          {0x10, 0, 0x20, 0, 0x30, 0, 0x40, 0, 0xff, 0xff, 0, 0, 0, 0, 0xff, 0xff},
          {},
          {}},
         {0x40102030, 0xffff0000}},
        {"RGB 8-bit",
         {2, 1, 8, PNG_COLOR_TYPE_RGB, {1, 2, 3, 4, 5, 6}, {}, {}},
         {0xff010203, 0xff040506}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = WriteTemp("t.png", Png(c.layout));
        Loaded tex;
        D3DXIMAGE_INFO info = {};
        Load(t, path, 4, 2, 0, &tex, &info);
        ASSERT_EQ(D3D_OK, tex.hr);
        EXPECT_EQ(D3DXIFF_PNG, info.ImageFileFormat);
        EXPECT_EQ(c.want[0], tex.At(0, 0));
        EXPECT_EQ(c.want[1], tex.At(1, 0));
        // The image is 2 pixels wide in a texture of 4, so x 2 is the first texel outside it.
        EXPECT_EQ(0u, tex.At(2, 0));
    }
}

TEST(D3dxTexture, PngKeyedOpaqueBlack) {
    TestDevice t;
    const auto path =
        WriteTemp("k.png", Png({2, 1, 8, PNG_COLOR_TYPE_RGB, {0, 0, 0, 9, 9, 9}, {}, {}}));
    Loaded tex;
    // The key is opaque black, not 0, so keying is on. The file has no alpha channel; its pixels
    // count as opaque and can match.
    Load(t, path, 2, 1, 0xff000000, &tex);
    ASSERT_EQ(D3D_OK, tex.hr);
    EXPECT_EQ(0u, tex.At(0, 0));
    EXPECT_EQ(0xff090909u, tex.At(1, 0));
}

TEST(D3dxTexture, JpegIsRecognisedByContentWhateverItsName) {
    TestDevice t;
    const auto path = WriteTemp("photo.bmp", Jpeg(16, 8, 200, 100, 50));
    Loaded tex;
    D3DXIMAGE_INFO info = {};
    Load(t, path, 16, 16, 0, &tex, &info);
    ASSERT_EQ(D3D_OK, tex.hr);
    EXPECT_EQ(D3DXIFF_JPG, info.ImageFileFormat);
    const DWORD c = tex.At(5, 5);
    EXPECT_EQ(0xffu, c >> 24);
    // JPEG is lossy even for a single colour, so each channel may be off by up to 3. Alpha is not
    // stored in the file and must be exactly opaque.
    EXPECT_NEAR(200, int((c >> 16) & 0xff), 3);
    EXPECT_NEAR(100, int((c >> 8) & 0xff), 3);
    EXPECT_NEAR(50, int(c & 0xff), 3);
    // The image is 8 rows high, so row 8 is the first below it.
    EXPECT_EQ(0u, tex.At(5, 8));
}

TEST(D3dxTexture, MipChainAveragesTheLevelAbove) {
    TestDevice t;
    // Each channel is 255 in exactly one of the four pixels, so its average is 63.75, rounded to
    // 0x40, while alpha stays 0xff. The image fills one quarter of the 4 by 4 texture. The last
    // level therefore averages that one texel with three clear ones: colour 0x40 / 4 = 0x10, and
    // alpha 255 / 4 rounded to 0x40.
    std::vector<DWORD> px = {0xff000000, 0xff0000ff, 0xffff0000, 0xff00ff00};
    const auto path = WriteTemp("mip.bmp", Bmp24(2, 2, px));
    Loaded tex;
    Load(t, path, 4, 4, 0, &tex);
    ASSERT_EQ(D3D_OK, tex.hr);
    ASSERT_EQ(3u, tex.texture->GetLevelCount());
    EXPECT_EQ(0xff404040u, tex.At(0, 0, 1));  // (0 + 255) / 4 rounded, per channel
    EXPECT_EQ(0u, tex.At(1, 1, 1));
    EXPECT_EQ(0x40101010u, tex.At(0, 0, 2));  // with three transparent texels
}

TEST(D3dxTexture, SizesAboveTheMaximumAndBadFilesFail) {
    TestDevice t;
    const auto bmp = WriteTemp("small.bmp", Bmp24(2, 2, Gradient(2, 2)));
    Loaded big, wide;
    Load(t, bmp, 9000, 9000, 0, &big);
    EXPECT_LT(big.hr, 0);
    // A failed load must leave the pointer null, because Loaded releases whatever it finds there.
    EXPECT_EQ(nullptr, big.texture);
    Load(t, bmp, 8192, 2, 0, &wide);
    EXPECT_EQ(D3D_OK, wide.hr);

    auto png = Png({4, 4, 8, PNG_COLOR_TYPE_RGB, std::vector<BYTE>(48, 7), {}, {}});
    // The cut takes the closing IEND chunk, 12 bytes long, and the last 8 bytes of the image data
    // chunk before it, so the damage reaches the compressed data.
    png.resize(png.size() - 20);
    const auto bmpFile = Bmp24(8, 8, Gradient(8, 8));
    const auto jpegFile = Jpeg(8, 8, 1, 2, 3);
    // The files fail at different stages: not there at all, no known format, no bytes, and a known
    // format whose data end early. The cut bitmap keeps 60 bytes, though its 8 by 8 pixels alone
    // need 192.
    const std::string files[] = {
        testing::TempDir() + "missing.bmp",
        WriteTemp("text.bmp", {'h', 'e', 'l', 'l', 'o'}),
        WriteTemp("empty.png", {}),
        WriteTemp("cut.png", png),
        WriteTemp("cut.bmp", std::vector<BYTE>(bmpFile.begin(), bmpFile.begin() + 60)),
        WriteTemp("cut.jpg", std::vector<BYTE>(jpegFile.begin(), jpegFile.end() - 40)),
    };
    for (const std::string& f : files) {
        Loaded tex;
        Load(t, f, 8, 8, 0, &tex);
        EXPECT_LT(tex.hr, 0) << f;
        EXPECT_EQ(nullptr, tex.texture) << f;
    }
    // Armed only now, since the 1 means the next load: set earlier, it would have hit one of the
    // loads above. The injected code must come back unchanged.
    seam::FailCall(seam::Fail::CREATE_TEXTURE_FROM_FILE, 1, D3DERR_OUTOFVIDEOMEMORY);
    Loaded failed;
    Load(t, bmp, 2, 2, 0, &failed);
    EXPECT_EQ(D3DERR_OUTOFVIDEOMEMORY, failed.hr);
}

TEST(D3dxSave, WritesA24BitBitmapThatReadersRead) {
    TestDevice t(D3DFMT_R5G6B5);
    t.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff0000ff, 1.0f, 0);
    // One red pixel in the top-left corner of a blue picture shows both mistakes a writer can
    // make: rows in the wrong order move it, and swapped channels turn it blue.
    D3DRECT corner = {0, 0, 1, 1};
    t.device->Clear(1, &corner, D3DCLEAR_TARGET, 0xffff0000, 1.0f, 0);
    IDirect3DSurface8* bb = nullptr;
    t.device->GetRenderTarget(&bb);
    const std::string path = testing::TempDir() + "capture.bmp";
    ASSERT_EQ(D3D_OK, D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, bb, nullptr, nullptr));
    SDL_Surface* read = SDL_LoadBMP(path.c_str());
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(640, read->w);
    EXPECT_EQ(480, read->h);
    EXPECT_EQ(24, read->format->BitsPerPixel);
    Uint8 r, g, b;
    // Pixels take 3 bytes each here, so a 32-bit read also picks up the first byte of the next
    // pixel, which the mask removes.
    SDL_GetRGB(*static_cast<Uint32*>(read->pixels) & 0xffffff, read->format, &r, &g, &b);
    EXPECT_EQ(255, r);
    EXPECT_EQ(0, b);
    SDL_FreeSurface(read);

    // A 3-pixel-wide part: rows padded to 12 bytes, stored bottom-up.
    RECT part = {0, 0, 3, 2};
    ASSERT_EQ(D3D_OK, D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, bb, nullptr, &part));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // The buffer is larger than the 78 bytes expected, so a file that is too long shows up in the
    // size check instead of being cut to fit.
    std::vector<BYTE> bytes(200);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    ASSERT_EQ(54u + 2 * 12, bytes.size());
    EXPECT_EQ(24, bytes[28]);
    // The 54 bytes of headers are followed by the bottom row, so the top row starts 12 bytes
    // later. Pixels are stored blue first: red is 0, 0, 255, and the blue pixel beside it 255, 0,
    // 0.
    const BYTE* top = &bytes[54 + 12];
    EXPECT_EQ((std::vector<BYTE>{0, 0, 255, 255, 0, 0}), std::vector<BYTE>(top, top + 6));

    // The right edge of 650 lies past the 640-pixel surface. Such a rectangle is refused, not
    // clipped to the part that fits.
    RECT outside = {630, 0, 650, 2};
    EXPECT_EQ(D3DERR_INVALIDCALL,
              D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, bb, nullptr, &outside));
    EXPECT_EQ(D3DERR_INVALIDCALL,
              D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_PNG, bb, nullptr, nullptr));
    seam::FailCall(seam::Fail::SAVE_SURFACE_TO_FILE, 1, E_FAIL);
    EXPECT_EQ(E_FAIL, D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, bb, nullptr, nullptr));
    // Gives back the reference that GetRenderTarget added.
    bb->Release();
}

}  // namespace
