// Text of the "A" functions is in the program's code page, 932 (Shift-JIS);
// SDL and a Linux terminal want UTF-8.
#pragma once

#include <string>

namespace win32 {

// The text in UTF-8; bytes that are no Shift-JIS character are left out.
// Without a converter for code page 932 the text is passed on as it is.
std::string AnsiToUtf8(const char* text);

}  // namespace win32
