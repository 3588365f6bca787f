/*
 * Shows the message in an SDL box, or prints it to stderr when there is no display or the box
 * fails; either way the answer is IDOK, whatever buttons the ignored last argument asks for.
 */
#include <windows.h>

#include <cstdio>

#include "host/Host.h"
#include "win32/AnsiText.h"
#include "win32/WindowTable.h"

int WINAPI MessageBoxA(HWND hWnd, LPCSTR text, LPCSTR caption, UINT) {
    if (text == nullptr) text = "";
    if (caption == nullptr) caption = "Error";
    const std::string title = win32::AnsiToUtf8(caption);
    const std::string message = win32::AnsiToUtf8(text);
    if (host::HasDisplay()) {
        SDL_Window* owner = win32::SdlWindow(hWnd);
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(),
                                     owner) == 0)
            return IDOK;
    }
    // Without a display the user can still read it on the console.
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
    return IDOK;
}
