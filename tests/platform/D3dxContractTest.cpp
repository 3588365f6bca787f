// The D3DX rules both builds keep (tests/d3dx), run against the Linux
// stand-in; the Windows build runs the same cases under Wine.
#include <gtest/gtest.h>

#include <d3dx8.h>
#include <unistd.h>

#include <string>

#include "testkit/D3dTestDevice.h"
#include "tests/d3dx/Contract.h"

namespace {

void ReportFailure(const std::string& check, const std::string& detail) {
    ADD_FAILURE() << check << ": " << detail;
}

// The contract writes its files in the working directory: the test's own
// scratch directory while it runs.
class D3dxContract : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(nullptr, t.device);
        ASSERT_NE(nullptr, getcwd(m_Previous, sizeof m_Previous));
        ASSERT_EQ(0, chdir(testing::TempDir().c_str()));
    }
    void TearDown() override { EXPECT_EQ(0, chdir(m_Previous)); }

    d3dtest::TestDevice t;

private:
    char m_Previous[4096] = {};
};

// The stand-in's device takes any size up to D3DX's maximum.
TEST_F(D3dxContract, TextureFromFileKeepsEveryRule) {
    const d3dxcontract::SDevice device = {t.d3d, t.device, D3DFMT_X8R8G8B8, false,
                                          D3DX_MAX_TEXTURE_SIZE};
    d3dxcontract::RunTextureContract(device, ReportFailure);
}

TEST_F(D3dxContract, SaveSurfaceToFileKeepsEveryRule) {
    d3dxcontract::RunSaveSurfaceContract(t.device, ReportFailure);
}

TEST_F(D3dxContract, FontDrawTextKeepsEveryRule) {
    d3dxcontract::RunFontContract(t.device, ReportFailure);
}

}  // namespace
