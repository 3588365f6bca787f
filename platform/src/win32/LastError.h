// The thread's last-error code, as GetLastError reports it.
#pragma once

#include <windows.h>

namespace win32 {

void SetLastError(DWORD error);

// Sets the last error from errno.
void SetLastErrorFromErrno();

}  // namespace win32
