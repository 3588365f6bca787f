/*
 * Converts text through SDL's iconv, including the terminating null so that the result can be read
 * as a C string.
 */
#include "win32/AnsiText.h"

#include <SDL.h>

#include <cstring>

namespace win32 {

std::string AnsiToUtf8(const char* text) {
    char* converted = SDL_iconv_string("UTF-8", "CP932", text, std::strlen(text) + 1);
    if (converted == nullptr) return text;
    std::string result(converted);
    SDL_free(converted);
    return result;
}

}  // namespace win32
