// A small program with the framework's keyboard object on the real display,
// started under Xvfb as a user would start the game. It shows a window
// titled "Tovak key probe", polls the keyboard every 20 ms while pumping its
// messages, and prints "ready" after the first poll, then "POLL STATE" each
// time the state of Z changes (pushed, held, released, up). It ends once Z
// has been up again after a release, or after 20 seconds.
#include <windows.h>

#include <dinput.h>

#include <cstdio>

#include "input/Dx8Key.h"

namespace {

const char* const STATE_NAMES[] = {"up", "pushed", "held", "released"};
const int POLL_MILLISECONDS = 20;
const int POLL_LIMIT = 20 * 1000 / POLL_MILLISECONDS;

HWND OpenWindow() {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "TovakKeyProbe";
    if (RegisterClassExA(&windowClass) == 0) return nullptr;
    HWND hWnd = CreateWindowExA(0, "TovakKeyProbe", "Tovak key probe", WS_OVERLAPPEDWINDOW, 0, 0,
                                640, 480, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (hWnd != nullptr) ShowWindow(hWnd, SW_SHOWDEFAULT);
    return hWnd;
}

void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace

int main() {
    if (OpenWindow() == nullptr) {
        std::fputs("key probe: no window\n", stderr);
        return 2;
    }
    CDx8Key key;
    int last = BUTTON_UP;
    bool released = false;
    for (int poll = 0; poll < POLL_LIMIT; ++poll) {
        PumpMessages();
        key.Poll();
        int state = key.GetState(DIK_Z);
        if (poll == 0) std::puts("ready");
        if (state != last) std::printf("%d %s\n", poll, STATE_NAMES[state]);
        std::fflush(stdout);
        if (state == BUTTON_RELEASED) released = true;
        if (released && state == BUTTON_UP) return 0;
        last = state;
        Sleep(POLL_MILLISECONDS);
    }
    std::fputs("key probe: Z never went down and up again\n", stderr);
    return 1;
}
