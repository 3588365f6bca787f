/*
 * Queues window messages and hands them to window procedures. PeekMessageA and GetMessageA pump
 * events, then take the first match in posting order; DispatchMessageA passes a message on to its
 * window, while SendMessageA calls the procedure directly and bypasses the queue. The quit request
 * is a flag with an exit code, not a queued entry, and becomes a WM_QUIT message only when no
 * posted message matches.
 */
#include "win32/MessageQueue.h"

#include <SDL.h>

#include <deque>

#include "host/Turns.h"
#include "win32/Activation.h"
#include "win32/EventPump.h"
#include "win32/LastError.h"
#include "win32/WindowTable.h"

namespace win32 {
namespace {

struct Queue {
    std::deque<MSG> posted;
    bool quitPosted = false;
    int exitCode = 0;
};

// Allocated once and not deleted, so static destructors can still use the queue.
Queue& State() {
    static Queue* queue = new Queue;
    return *queue;
}

// A null hWnd accepts messages for every window, and a range of 0 to 0 accepts every message.
// Otherwise both ends of the range are included.
bool Matches(const MSG& msg, HWND hWnd, UINT first, UINT last) {
    if (hWnd != nullptr && msg.hwnd != hWnd) return false;
    if (first == 0 && last == 0) return true;
    return msg.message >= first && msg.message <= last;
}

// Quit belongs to no window, so filtering by a window hides it.
bool QuitMatches(HWND hWnd, UINT first, UINT last) {
    if (!State().quitPosted || hWnd != nullptr) return false;
    return (first == 0 && last == 0) || (WM_QUIT >= first && WM_QUIT <= last);
}

// Posted messages first, then the quit message, as Windows orders them.
bool TakeMessage(LPMSG msg, HWND hWnd, UINT first, UINT last, bool remove) {
    Queue& queue = State();
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (!Matches(*it, hWnd, first, last)) continue;
        *msg = *it;
        // Erasing invalidates `it`, so the loop must not go on after this.
        if (remove) queue.posted.erase(it);
        return true;
    }
    if (!QuitMatches(hWnd, first, last)) return false;
    *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.exitCode), 0, SDL_GetTicks(), {0, 0}};
    // Clearing the flag delivers quit once for each request; a peek without removal leaves it
    // pending.
    if (remove) queue.quitPosted = false;
    return true;
}

}  // namespace

void PostToQueue(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    State().posted.push_back(MSG{hWnd, msg, wParam, lParam, SDL_GetTicks(), {0, 0}});
}

void DropMessagesFor(HWND hWnd) {
    auto& posted = State().posted;
    for (auto it = posted.begin(); it != posted.end();)
        it = it->hwnd == hWnd ? posted.erase(it) : it + 1;
}

// The window is looked up at the time of the call, so a message that outlives its window yields 0.
LRESULT CallWindow(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* window = FindWindow(hWnd);
    if (window == nullptr) return 0;
    return window->proc(hWnd, msg, wParam, lParam);
}

}  // namespace win32

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hWnd, UINT first, UINT last, UINT removeMsg) {
    if (msg == nullptr) return FALSE;
    win32::PumpEvents();
    if (win32::TakeMessage(msg, hWnd, first, last, (removeMsg & PM_REMOVE) != 0)) return TRUE;
    // Idle is reported only when nothing matched and no window is active.
    if (win32::ActiveWindow() == nullptr) host::PolledIdle();
    return FALSE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hWnd, UINT first, UINT last) {
    if (msg == nullptr) return -1;
    for (;;) {
        win32::PumpEvents();
        if (win32::TakeMessage(msg, hWnd, first, last, true))
            return msg->message == WM_QUIT ? 0 : 1;
        // Blocks as Windows does, without spinning; wakes for the next event.
        win32::WaitForEvent();
    }
}

BOOL WINAPI TranslateMessage(const MSG* msg) {
    // Character messages are not made: nothing in the program reads them.
    if (msg == nullptr) return FALSE;
    return msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    if (msg == nullptr) return 0;
    return win32::CallWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hWnd != nullptr && win32::FindWindow(hWnd) == nullptr) {
        win32::SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    win32::PostToQueue(hWnd, msg, wParam, lParam);
    return TRUE;
}

LRESULT WINAPI SendMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return win32::CallWindow(hWnd, msg, wParam, lParam);
}

// A second call before delivery just replaces the exit code.
void WINAPI PostQuitMessage(int exitCode) {
    win32::State().quitPosted = true;
    win32::State().exitCode = exitCode;
}
