// Scratch folders for tests: each made fresh under $TMPDIR (when absolute,
// else /tmp), private (mode 0700 and the test's own, as a runtime directory
// must be), and removed with all it holds when the object goes. Tests
// running at the same time in other processes therefore never share a file,
// a log or a lock.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace testsupport {

class CScratchFolder {
public:
    // Named tovak-`kind`-XXXXXX.
    explicit CScratchFolder(const std::string& kind = "test") {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && base[0] == '/' ? base : "/tmp") +
                              "/tovak-" + kind + "-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) m_Path = pattern;
    }
    ~CScratchFolder() {
        std::error_code ignored;
        if (!m_Path.empty()) std::filesystem::remove_all(m_Path, ignored);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

// A scratch folder that is the working directory while it lives; the one
// before is the working directory again afterwards.
class CScratchWorkingFolder {
public:
    CScratchWorkingFolder() : m_Previous(std::filesystem::current_path()) {
        std::filesystem::current_path(m_Folder.Path());
    }
    ~CScratchWorkingFolder() {
        std::error_code ignored;
        std::filesystem::current_path(m_Previous, ignored);
    }
    CScratchWorkingFolder(const CScratchWorkingFolder&) = delete;
    CScratchWorkingFolder& operator=(const CScratchWorkingFolder&) = delete;

private:
    std::filesystem::path m_Previous;
    CScratchFolder m_Folder;  // made after m_Previous is taken, removed after it is entered again
};

}  // namespace testsupport
