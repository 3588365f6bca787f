// The D3DX rules both builds keep (tests/d3dx), run against the Linux
// stand-in; the Windows build runs the same cases under Wine.
#include <gtest/gtest.h>

#include <d3dx8.h>
#include <unistd.h>

#include <string>

#include "tests/d3dx/Contract.h"
#include "tests/support/D3dTestDevice.h"

namespace {

void ReportFailure(const std::string& check, const std::string& detail) {
    ADD_FAILURE() << check << ": " << detail;
}

// The stand-in's device takes any size up to D3DX's maximum.
TEST(D3dxContract, TextureFromFileKeepsEveryRule) {
    d3dtest::TestDevice t;
    ASSERT_NE(nullptr, t.device);
    char previous[4096];
    ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
    ASSERT_EQ(0, chdir(testing::TempDir().c_str()));
    const d3dxcontract::SDevice device = {t.d3d, t.device, D3DFMT_X8R8G8B8, false,
                                          D3DX_MAX_TEXTURE_SIZE};
    d3dxcontract::RunTextureContract(device, ReportFailure);
    ASSERT_EQ(0, chdir(previous));
}

TEST(D3dxContract, SaveSurfaceToFileKeepsEveryRule) {
    d3dtest::TestDevice t;
    ASSERT_NE(nullptr, t.device);
    char previous[4096];
    ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
    ASSERT_EQ(0, chdir(testing::TempDir().c_str()));
    d3dxcontract::RunSaveSurfaceContract(t.device, ReportFailure);
    ASSERT_EQ(0, chdir(previous));
}

TEST(D3dxContract, FontDrawTextKeepsEveryRule) {
    d3dtest::TestDevice t;
    ASSERT_NE(nullptr, t.device);
    d3dxcontract::RunFontContract(t.device, ReportFailure);
}

}  // namespace
