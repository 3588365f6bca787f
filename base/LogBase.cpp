/*
 * Appends formatted lines to a log file and shows formatted text in a message box. Log opens and
 * closes the file for each line, so no handle is held between calls and ClearLog can delete it at
 * any point; the next Log creates it again. Message formats into its own stack buffer and repairs
 * a cut text before showing it.
 */
#include "base/LogBase.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

const char MESSAGE_TITLE[] = "Tovak : message";

bool IsShiftJisLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// A text cut to fit its buffer may end in the first byte of a two-byte
// Shift-JIS character; that half character is dropped.
void DropSplitCharacter(char* text) {
    // Scans from the start because a second byte can also lie in the lead range. With 254 ASCII
    // bytes and then 0x82, i stops at 254 and that byte becomes the terminator.
    std::size_t i = 0;
    std::size_t length = std::strlen(text);
    while (i < length) {
        if (!IsShiftJisLeadByte(static_cast<unsigned char>(text[i]))) {
            ++i;
        } else if (i + 1 < length) {
            i += 2;
        } else {
            text[i] = '\0';
            return;
        }
    }
}

}  // namespace

CLogBase::CLogBase(const char* path) {
    std::snprintf(m_LogPath, sizeof m_LogPath, "%s", path);
    std::memset(m_Buffer, 0, sizeof m_Buffer);
}

CLogBase::~CLogBase() = default;

int CLogBase::RemoveFile(const char* name) { return std::remove(name) == 0 ? 0 : -1; }

int CLogBase::ClearLog() { return RemoveFile(m_LogPath); }

void CLogBase::Log(const char* format, ...) {
    std::FILE* file = std::fopen(m_LogPath, "a");
    if (file == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputs("\n", file);
    std::fclose(file);
}

void CLogBase::Message(const char* format, ...) {
    char text[BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length < 0) text[0] = '\0';
    // A length of 255 still fits; 256 or more means the text was cut.
    if (length >= static_cast<int>(sizeof text)) DropSplitCharacter(text);
    MessageBoxA(GetActiveWindow(), text, MESSAGE_TITLE, MB_OK);
}
