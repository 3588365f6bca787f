// The thread's message queue (the program has one thread, so one queue).
#pragma once

#include <windows.h>

namespace win32 {

void PostToQueue(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Drops the messages still queued for a window that is being destroyed.
void DropMessagesFor(HWND hWnd);

// Calls the window's procedure at once; 0 for a window that does not exist.
LRESULT CallWindow(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace win32
