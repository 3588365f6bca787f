// A draw object on a real software device, with image files in a scratch
// folder and the back buffer read back after drawing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gfx/Dx8Draw.h"
#include "tests/gfx/ImageFiles.h"
#include "tests/gfx/ScratchFolder.h"
#include "tests/gfx/TestDevice.h"

namespace testdevice {

class CDrawFixture : public ::testing::Test {
protected:
    static constexpr const char* FOLDER = "draw_files";

    void SetUp() override {
        std::filesystem::create_directories(FOLDER);
        ASSERT_NE(nullptr, m_Device.m_pDevice);
        ASSERT_EQ(0, m_Draw.Init(m_Device.m_pDevice, &m_Device.m_Mode, &m_Device.m_Params));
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
        m_Device.m_pDevice->BeginScene();
        m_Draw.Clear();
    }
    std::vector<DWORD> EndFrame() {
        m_Device.m_pDevice->EndScene();
        return m_Device.Snapshot();
    }
    static DWORD At(const std::vector<DWORD>& frame, int x, int y) {
        return frame[(size_t)y * CTestDevice::WIDTH + x];
    }

    testfiles::CScratchFolder m_Folder;
    // Declared before the draw object, so its textures go first.
    CTestDevice m_Device;
    CDx8Draw m_Draw;
};

}  // namespace testdevice
