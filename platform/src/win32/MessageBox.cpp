#include <windows.h>

#include <cstdio>

#include "host/Host.h"

int WINAPI MessageBoxA(HWND hWnd, LPCSTR text, LPCSTR caption, UINT) {
    if (text == nullptr) text = "";
    if (caption == nullptr) caption = "Error";
    if (host::HasDisplay()) {
        SDL_Window* owner = host::SdlWindow(hWnd);
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, owner) == 0)
            return IDOK;
    }
    // Without a display the user can still read it on the console.
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return IDOK;
}
