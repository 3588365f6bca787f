#include <windows.h>

#include "win32/LastError.h"

namespace {

// The program's image; its value only has to be stable and non-null.
const HMODULE PROGRAM_MODULE = reinterpret_cast<HMODULE>(std::uintptr_t{0x400000});

}  // namespace

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
    if (moduleName == nullptr) return PROGRAM_MODULE;
    // No libraries are loaded by name in this program.
    win32::SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}
