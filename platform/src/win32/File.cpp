/*
 * Opens existing files for reading and reads them through POSIX descriptors kept in the kernel
 * object table, whose handles own them. One file can be served from memory: once its name is
 * registered, an open of that name copies the bytes into a new anonymous file. From there on both
 * kinds are plain descriptors, so reading needs no separate case. Failures are reported through
 * the last error.
 */
#include <seam/HostSeam.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "host/AnonymousFile.h"
#include "host/FailureGuard.h"
#include "win32/KernelObjects.h"
#include "win32/LastError.h"

namespace {

// Borrows the bytes and does not own them.
struct ServedFile {
    std::string name;
    const char* bytes = nullptr;
    size_t size = 0;
};

ServedFile& Served() {
    static ServedFile served;
    return served;
}

// An anonymous in-memory file holding the served bytes, read from its start,
// so ReadFile and CloseHandle treat it as any other file.
int OpenServed(const ServedFile& served) {
    int fd = host::CreateAnonymousFile();
    if (fd < 0) return -1;
    size_t written = 0;
    while (written < served.size) {
        ssize_t n = write(fd, served.bytes + written, served.size - written);
        // A write may be interrupted or take only part of the bytes, so the loop goes on from
        // `written`.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += size_t(n);
    }
    // The writes left the offset at the end; without going back to 0 the first read would find the
    // end of the file.
    if (written < served.size || lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// Replaces what was served before. The bytes are not copied here, so they must stay valid as long
// as the name may be opened; handles already open have their own copy.
void seam::ServeFileFromMemory(const char* name, const void* bytes, size_t size) {
    ServedFile& served = Served();
    served.name = name ? name : "";
    served.bytes = static_cast<const char*>(bytes);
    served.size = name ? size : 0;
}

// Only what the program needs: opening an existing file for reading.
HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                          DWORD creationDisposition, DWORD, HANDLE) {
    // The access must be exactly GENERIC_READ; combined with any other right it is refused.
    if (fileName == nullptr || desiredAccess != DWORD(GENERIC_READ) ||
        creationDisposition != OPEN_EXISTING) {
        win32::SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const ServedFile& served = Served();
    // The name must match byte for byte, with no change of case or path separators.
    const bool fromMemory = !served.name.empty() && served.name == fileName;
    int fd = fromMemory ? OpenServed(served) : open(fileName, O_RDONLY | O_CLOEXEC);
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
    // The handle owns the descriptor from here on.
    return win32::AddKernelObject(win32::KernelKind::FILE, fd);
}

BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
                     LPOVERLAPPED) {
    // Set first, so the early failures below report 0 bytes.
    if (bytesRead != nullptr) *bytesRead = 0;
    int fd = win32::KernelDescriptor(file, win32::KernelKind::FILE);
    if (fd < 0) {
        win32::SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A null buffer is accepted when nothing is asked for.
    if (buffer == nullptr && bytesToRead > 0) {
        win32::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (seam::FailsNow(seam::Fail::READ_FILE)) {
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
            // Bytes read before the error are still counted.
            if (bytesRead != nullptr) *bytesRead = total;
            return FALSE;
        }
        // With 30 bytes left and 100 asked for, the call succeeds with 30, and the next one
        // succeeds with 0.
        if (got == 0) break;
        total += DWORD(got);
    }
    if (bytesRead != nullptr) *bytesRead = total;
    return TRUE;
}
