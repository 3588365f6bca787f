#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/Failures.h"
#include "win32/KernelObjects.h"
#include "win32/LastError.h"

// Only what the program needs: opening an existing file for reading.
HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                          DWORD creationDisposition, DWORD, HANDLE) {
    if (fileName == nullptr || desiredAccess != DWORD(GENERIC_READ) ||
        creationDisposition != OPEN_EXISTING) {
        win32::SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    int fd = open(fileName, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        win32::SetLastErrorFromErrno();
        return INVALID_HANDLE_VALUE;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // Windows opens no directory (nor device) without special flags.
        close(fd);
        win32::SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return win32::AddKernelObject(win32::KernelKind::FILE, fd);
}

BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
                     LPOVERLAPPED) {
    if (bytesRead != nullptr) *bytesRead = 0;
    int fd = win32::KernelDescriptor(file, win32::KernelKind::FILE);
    if (fd < 0) {
        win32::SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (buffer == nullptr && bytesToRead > 0) {
        win32::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    long ignored = 0;
    if (seam::ShouldFail("ReadFile", &ignored)) {
        win32::SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Reads as much as asked unless the file ends first; the end is not an error.
    DWORD total = 0;
    while (total < bytesToRead) {
        ssize_t got = read(fd, static_cast<char*>(buffer) + total, bytesToRead - total);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            win32::SetLastErrorFromErrno();
            if (bytesRead != nullptr) *bytesRead = total;
            return FALSE;
        }
        if (got == 0) break;
        total += DWORD(got);
    }
    if (bytesRead != nullptr) *bytesRead = total;
    return TRUE;
}
