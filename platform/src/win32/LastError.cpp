/*
 * Keeps one last-error code per thread, which stays until the next SetLastError because
 * GetLastError does not clear it.
 */
#include "win32/LastError.h"

#include <cerrno>

namespace win32 {
namespace {

thread_local DWORD t_LastError = ERROR_SUCCESS;

}  // namespace

void SetLastError(DWORD error) { t_LastError = error; }

// Call it straight after the failure, before another library call can change errno.
void SetLastErrorFromErrno() {
    switch (errno) {
        case ENOENT:
        case ENOTDIR: SetLastError(ERROR_FILE_NOT_FOUND); break;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ELOOP: SetLastError(ERROR_ACCESS_DENIED); break;
        default: SetLastError(ERROR_INVALID_PARAMETER); break;
    }
}

}  // namespace win32

DWORD WINAPI GetLastError() { return win32::t_LastError; }
