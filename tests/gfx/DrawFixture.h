// A draw object on a real software device, with image files in a scratch
// folder and the back buffer read back after drawing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gfx/Dx8Draw.h"
#include "testkit/D3dTestDevice.h"
#include "tests/gfx/ImageFiles.h"
#include "tests/support/ScratchFolder.h"

namespace testdevice {

class CDrawFixture : public ::testing::Test {
protected:
    static constexpr const char* FOLDER = "draw_files";
    static const int BACK_BUFFER_WIDTH = 640;

    void SetUp() override {
        std::filesystem::create_directories(FOLDER);
        ASSERT_NE(nullptr, m_Device.device);
        ASSERT_EQ(0, m_Draw.Init(m_Device.device, &m_Mode, &m_Params));
    }
    std::string File(const std::string& name, const testfiles::Bytes& bytes) {
        std::string path = std::string(FOLDER) + "/" + name;
        testfiles::WriteBytes(path, bytes);
        return path;
    }
    D3DSURFACE_DESC Desc(unsigned int slot) {
        D3DSURFACE_DESC desc = {};
        if (m_Draw.m_pTexture[slot]) m_Draw.m_pTexture[slot]->GetLevelDesc(0, &desc);
        return desc;
    }
    // Opens the scene and clears it to `background`.
    void BeginFrame(D3DCOLOR background) {
        m_Draw.m_ClearColor = background;
        m_Device.device->BeginScene();
        m_Draw.Clear();
    }
    std::vector<DWORD> EndFrame() {
        m_Device.device->EndScene();
        std::vector<DWORD> frame = m_Device.Pixels();
        for (DWORD& pixel : frame) pixel &= 0x00FFFFFF;  // X8R8G8B8: the top byte means nothing
        return frame;
    }
    static DWORD At(const std::vector<DWORD>& frame, int x, int y) {
        return frame[(size_t)y * BACK_BUFFER_WIDTH + x];
    }

    testsupport::CScratchWorkingFolder m_Folder;
    // Declared before the draw object, so its textures go first.
    d3dtest::TestDevice m_Device;
    D3DDISPLAYMODE m_Mode = {1280, 1024, 60, D3DFMT_X8R8G8B8};
    D3DPRESENT_PARAMETERS m_Params = d3dtest::WindowedParams(D3DFMT_X8R8G8B8);
    CDx8Draw m_Draw;
};

}  // namespace testdevice
