// Runs a test body in a child process of its own, in a fresh working
// directory: the pads' shared set-up happens once per process, SDL and the
// windows are process-wide, and the log "DEBUG.TXT" lands in the working
// directory, where tests running in parallel would otherwise share it.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <PlatformSeam.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace input_test {

template <class Body>
void RunInOwnProcess(Body body) {
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        {
            testsupport::CScratchFolder dir("input");
            if (dir.Path().empty() || chdir(dir.Path().c_str()) != 0) _exit(2);
            seam::UseHost(seam::Host::OFFSCREEN);
            body();
            if (chdir("/") != 0) std::perror("/");
        }
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the test's own process failed (its messages are above), status " << status;
}

// The whole log so far.
inline std::string ReadLog() {
    std::ifstream file("DEBUG.TXT", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace input_test
