/*
 * Checks that messages posted to the thread come out in order, that a filter can pick one from the
 * middle, and that calls on a missing window fail quietly.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <PlatformSeam.h>

namespace {

class Win32QueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        seam::UseHost(seam::Host::OFFSCREEN);
        MSG msg;
        // Takes out what an earlier test left, a pending quit message included, since the queue
        // belongs to the thread.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
};

TEST_F(Win32QueueTest, PostedMessagesComeInOrderThenTheQuitMessage) {
    PostQuitMessage(3);
    PostMessageA(nullptr, WM_USER, 1, 0);
    PostMessageA(nullptr, WM_USER + 1, 2, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, UINT(WM_USER));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE));
    EXPECT_EQ(msg.wParam, WPARAM(2));
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, UINT(WM_USER));
    // The quit was requested first but is handed out last, once no posted message remains, and
    // GetMessageA returns 0 for it.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, WPARAM(3));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Win32QueueTest, MessagesForAMissingWindowAreRefusedOrIgnored) {
    HWND stale = reinterpret_cast<HWND>(std::uintptr_t{0x12344});
    EXPECT_FALSE(PostMessageA(stale, WM_USER, 0, 0));
    EXPECT_EQ(SendMessageA(stale, WM_USER, 0, 0), 0);
    MSG msg{stale, WM_USER, 0, 0, 0, {0, 0}};
    EXPECT_EQ(DispatchMessageA(&msg), 0);
    EXPECT_FALSE(TranslateMessage(&msg));
}

}  // namespace
