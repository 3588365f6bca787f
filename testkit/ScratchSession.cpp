/*
 * Makes a temporary directory, links the caller's bmp/ into it and moves the process there, then
 * deletes it on destruction.
 */
#include "testkit/ScratchSession.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

bool CScratchSession::Enter(const char* tool) {
    std::error_code failed;
    m_Caller = std::filesystem::current_path(failed).string();
    char pattern[] = "/tmp/tovak-session-XXXXXX";
    // mkdtemp makes it 0700 and ours, as a runtime directory must be.
    if (failed || mkdtemp(pattern) == nullptr) {
        std::fprintf(stderr, "%s: cannot make a scratch directory\n", tool);
        return false;
    }
    // Set only once the directory exists, so the destructor also cleans up when a later step
    // fails, and removes nothing when none was made.
    m_Path = pattern;
    std::filesystem::create_directory_symlink(m_Caller + "/bmp", m_Path + "/bmp", failed);
    if (failed || setenv("XDG_RUNTIME_DIR", m_Path.c_str(), 1) != 0 || chdir(pattern) != 0) {
        std::fprintf(stderr, "%s: cannot enter the scratch directory %s\n", tool, pattern);
        return false;
    }
    return true;
}

CScratchSession::~CScratchSession() {
    // remove_all deletes the bmp link itself, not the caller's files behind it.
    std::error_code ignored;
    if (!m_Path.empty()) std::filesystem::remove_all(m_Path, ignored);
}

std::string CScratchSession::Kept(const std::string& name) const { return m_Caller + "/" + name; }
