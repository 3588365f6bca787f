// Each test works in a folder of its own, made fresh and removed after it, so
// tests running at the same time in other processes never share a file (the
// log "DEBUG.TXT" included).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace testfiles {

class CScratchFolder {
public:
    CScratchFolder() : m_Previous(std::filesystem::current_path()) {
        const ::testing::TestInfo* test =
            ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "scratch-" + std::to_string(std::random_device()());
        if (test) name += std::string("-") + test->test_suite_name() + "-" + test->name();
        m_Path = std::filesystem::absolute(name);
        std::filesystem::create_directories(m_Path);
        std::filesystem::current_path(m_Path);
    }
    ~CScratchFolder() {
        std::filesystem::current_path(m_Previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

private:
    std::filesystem::path m_Previous;
    std::filesystem::path m_Path;
};

}  // namespace testfiles
