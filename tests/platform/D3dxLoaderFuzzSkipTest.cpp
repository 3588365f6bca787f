// The texture loader's fuzz target passes over JPEGs too short for their
// first scan, and frames above its memory limit. Every JPEG it passes over
// for its length must be one the loader refuses, whole files of large frames
// and few bytes must still reach the loader, and so must frames the loader
// refuses for their size.
#include <gtest/gtest.h>

#include "d3dx8/TextureLoader.h"
#include "testkit/D3dTestDevice.h"
#include "tests/fuzz/DeclaredFrame.h"
#include "tests/gfx/ImageFiles.h"
#include "tests/platform/D3dxImageFiles.h"

namespace {

using d3dxtest::Jpeg;
using d3dxtest::JpegCoding;

bool LoaderTakes(IDirect3DDevice8* device, const std::vector<BYTE>& file) {
    IDirect3DTexture8* texture = nullptr;
    const HRESULT hr = d3dx8::CreateTextureFromMemory(
        device, file.data(), file.size(), 64, 32, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
        D3DX_FILTER_NONE, D3DX_FILTER_LINEAR, 0xffffffff, nullptr, &texture);
    if (texture) texture->Release();
    return hr == D3D_OK;
}

bool PassedOver(const std::vector<BYTE>& file) {
    return JpegFirstScanOutrunsItsData(file.data(), file.size());
}

// The offset of a marker's segment (its 0xFF byte), found from the start.
std::size_t SegmentAt(const std::vector<BYTE>& file, BYTE marker) {
    std::size_t at = 2;
    while (file[at + 1] != marker) at += 2 + (file[at + 2] << 8 | file[at + 3]);
    return at;
}

// The frame's height and width as its start-of-frame segment declares them.
std::vector<BYTE> WithFrame(std::vector<BYTE> file, BYTE marker, int width, int height) {
    const std::size_t at = SegmentAt(file, marker);
    file[at + 5] = BYTE(height >> 8);
    file[at + 6] = BYTE(height);
    file[at + 7] = BYTE(width >> 8);
    file[at + 8] = BYTE(width);
    return file;
}

const BYTE SOF0 = 0xc0, SOF2 = 0xc2, SOF9 = 0xc9, SOS = 0xda;

TEST(D3dxLoaderFuzzSkip, WholeFilesOfLargeFramesReachTheLoader) {
    d3dtest::TestDevice t;
    struct Case {
        const char* what;
        JpegCoding coding;
    } cases[] = {{"baseline", JpegCoding::BASELINE},
                 {"progressive", JpegCoding::PROGRESSIVE},
                 {"arithmetic", JpegCoding::ARITHMETIC}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One colour: as few bytes as such a frame can take.
        const auto file = Jpeg(1024, 1024, 90, 160, 30, c.coding);
        EXPECT_FALSE(PassedOver(file)) << file.size() << " bytes";
        EXPECT_TRUE(LoaderTakes(t.device, file));
    }
}

TEST(D3dxLoaderFuzzSkip, PassesOverOnlyFilesTheLoaderRefuses) {
    d3dtest::TestDevice t;
    const auto baseline = Jpeg(256, 256, 90, 160, 30);
    const auto progressive = Jpeg(256, 256, 90, 160, 30, JpegCoding::PROGRESSIVE);
    std::vector<std::pair<std::string, std::vector<BYTE>>> files = {
        {"baseline, frame 16 times larger", WithFrame(baseline, SOF0, 1024, 1024)},
        {"progressive, frame 16 times larger", WithFrame(progressive, SOF2, 1024, 1024)},
        {"baseline, frame twice as wide", WithFrame(baseline, SOF0, 512, 256)},
        {"baseline, frame one block taller", WithFrame(baseline, SOF0, 256, 264)},
        {"progressive, frame four times larger", WithFrame(progressive, SOF2, 512, 512)},
    };
    for (int percent : {60, 75, 90})
        files.emplace_back("baseline cut to " + std::to_string(percent) + "%",
                           std::vector<BYTE>(baseline.begin(),
                                             baseline.begin() + baseline.size() * percent / 100));
    for (const auto& [what, file] : files) {
        SCOPED_TRACE(what);
        if (PassedOver(file)) {
            EXPECT_FALSE(LoaderTakes(t.device, file));
        }
    }
    // The frames 4 and 16 times larger, and the file cut to 60%.
    EXPECT_TRUE(PassedOver(files[5].second));
    EXPECT_TRUE(PassedOver(files[0].second));
    EXPECT_TRUE(PassedOver(files[1].second));
    EXPECT_TRUE(PassedOver(files[4].second));
}

// Where one code may stand for thousands of blocks, nothing is passed over.
TEST(D3dxLoaderFuzzSkip, KeepsScansWhoseBlocksNeedNotTakeABitEach) {
    auto arithmetic =
        WithFrame(Jpeg(256, 256, 90, 160, 30, JpegCoding::ARITHMETIC), SOF9, 8192, 8192);
    EXPECT_FALSE(PassedOver(arithmetic));
    // A progressive first scan of AC bands (the spectral start byte follows
    // the scan's component list).
    auto bands = WithFrame(Jpeg(256, 256, 90, 160, 30, JpegCoding::PROGRESSIVE), SOF2, 8192, 8192);
    ASSERT_TRUE(PassedOver(bands));
    const std::size_t scan = SegmentAt(bands, SOS);
    bands[scan + 5 + 2 * bands[scan + 4]] = 1;
    EXPECT_FALSE(PassedOver(bands));
    // Not a JPEG at all, or headers cut short.
    EXPECT_FALSE(PassedOver({0xff, 0xd8}));
    EXPECT_FALSE(PassedOver(std::vector<BYTE>(bands.begin(), bands.begin() + scan + 3)));
}

TEST(D3dxLoaderFuzzSkip, ReadsTheFrameEachFormatDeclares) {
    using namespace testfiles;
    // An OS/2 core header holds 16-bit sizes.
    Bytes core(26, 0);
    core[0] = 'B';
    core[1] = 'M';
    Put32(core, 14, 12);
    Put16(core, 18, 3);
    Put16(core, 20, 2);
    struct Case {
        const char* what;
        std::vector<BYTE> file;
        long long width, height;
    } cases[] = {
        {"bitmap", MakeBmp({.width = 300, .height = 7}, [](int, int) { return 0u; }), 300, 7},
        {"top-down bitmap", MakeBmp({.width = 5, .height = -9}, [](int, int) { return 0u; }), 5, 9},
        {"core bitmap", core, 3, 2},
        {"PNG", MakePng(70, 3, [](int, int) { return 0u; }), 70, 3},
        {"JPEG", Jpeg(40, 24, 1, 2, 3), 40, 24},
        {"progressive JPEG", Jpeg(17, 9, 1, 2, 3, JpegCoding::PROGRESSIVE), 17, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        long long width = 0, height = 0;
        ASSERT_TRUE(DeclaredFrame(c.file.data(), c.file.size(), &width, &height));
        EXPECT_EQ(c.width, width);
        EXPECT_EQ(c.height, height);
        EXPECT_TRUE(DeclaresFrameLargerThan(c.file.data(), c.file.size(), c.width * c.height - 1));
        EXPECT_FALSE(DeclaresFrameLargerThan(c.file.data(), c.file.size(), c.width * c.height));
    }
    long long width = 0, height = 0;
    const std::vector<BYTE> text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(DeclaredFrame(text.data(), text.size(), &width, &height));
}

// Frames beyond the loader's own limits go on to it, to be refused there.
TEST(D3dxLoaderFuzzSkip, FramesTheLoaderRefusesForTheirSizeReachIt) {
    using namespace testfiles;
    const long long LIMIT = 1000;
    struct Case {
        int width, height;
        bool passedOver;
    } cases[] = {{16384, 4096, true}, {16385, 1, false}, {1, 16385, false},
                 {9000, 9000, false}, {-50, 50, false},  {31, 32, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Bytes file = MakeBmp({.width = 1, .height = 1}, [](int, int) { return 0u; });
        Put32(file, 18, std::uint32_t(c.width));
        Put32(file, 22, std::uint32_t(c.height));
        EXPECT_EQ(c.passedOver, DeclaresFrameLargerThan(file.data(), file.size(), LIMIT));
    }
}

}  // namespace
