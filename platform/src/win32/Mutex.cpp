// Named mutexes as locked files in a directory private to the user: per user
// session, and the kernel drops the locks when the holding process ends, even
// by a crash. Every handle keeps a shared lock on the file's "held" byte, so
// the mutex exists while any handle does. Telling whether it exists and
// taking a handle to it happen under an exclusive lock on the "gate" byte, so
// of two processes that create it at the same moment exactly one creates it
// and the other is told it already exists. Both are open-file-description
// locks: per handle, not per process, like the handles themselves.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/FailureGuard.h"
#include "win32/KernelObjects.h"
#include "win32/LastError.h"

namespace {

const std::size_t MAX_FILE_NAME = 200;
const char STATE_DIRECTORY[] = "tovak";

// Relative settings are ignored, as the base-directory rules ask.
bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

// Descriptor held by this process to a directory private to its user: the
// runtime directory when it is the user's own and mode 0700, otherwise
// $XDG_STATE_HOME/tovak under the user's home, which no other user can
// create first.
class CPrivateDirectory {
public:
    CPrivateDirectory() : m_Fd(OpenRuntimeDirectory()) {
        if (m_Fd < 0) m_Fd = OpenStateDirectory();
        if (m_Fd < 0) ReportNoPrivateDirectory();
    }
    ~CPrivateDirectory() {
        if (m_Fd >= 0) close(m_Fd);
    }
    CPrivateDirectory(const CPrivateDirectory&) = delete;
    CPrivateDirectory& operator=(const CPrivateDirectory&) = delete;

    int Fd() const { return m_Fd; }

private:
    // A directory of the user's own, which the user may use fully and which
    // has none of the `forbidden` mode bits.
    static int Checked(int fd, mode_t forbidden) {
        struct stat info;
        bool ours = fd >= 0 && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) &&
                    info.st_uid == geteuid() && (info.st_mode & 0700) == 0700 &&
                    (info.st_mode & forbidden) == 0;
        if (fd >= 0 && !ours) {
            close(fd);
            return -1;
        }
        return fd;
    }

    static int OpenRuntimeDirectory() {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!Absolute(runtime)) return -1;
        // Mode 0700, as the base-directory rules ask of it.
        return Checked(open(runtime, O_RDONLY | O_DIRECTORY | O_CLOEXEC), 0077);
    }

    // $XDG_STATE_HOME, or ~/.local/state.
    static std::string StateHome() {
        const char* state = std::getenv("XDG_STATE_HOME");
        if (Absolute(state)) return state;
        const char* home = std::getenv("HOME");
        if (!Absolute(home)) {
            const passwd* user = getpwuid(geteuid());
            home = user != nullptr ? user->pw_dir : nullptr;
        }
        if (!Absolute(home)) return "";
        return std::string(home) + "/.local/state";
    }

    // Like mkdir -p, each new directory private to the user.
    static bool MakeDirectories(const std::string& path) {
        for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
            std::string prefix = path.substr(0, end);
            if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
            if (end == std::string::npos) return true;
        }
    }

    // The last step is never a link.
    static int OpenStateDirectory() {
        std::string home = StateHome();
        if (home.empty()) return -1;
        const std::string path = home + "/" + STATE_DIRECTORY;
        if (!MakeDirectories(path)) return -1;
        // The game's launcher works here too; that no other user may write
        // is what keeps others from putting a file or a link here.
        return Checked(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC), 0022);
    }

    // Without a private place the program still starts, but a second
    // instance cannot be told from the first.
    static void ReportNoPrivateDirectory() {
        static bool s_Reported = false;
        if (s_Reported) return;
        s_Reported = true;
        std::fprintf(stderr,
                     "%s: no private directory for the single-instance lock "
                     "(XDG_RUNTIME_DIR, or %s under XDG_STATE_HOME); starting without it\n",
                     program_invocation_short_name, STATE_DIRECTORY);
    }

    int m_Fd;
};

// The name as a plain file name: every byte outside [A-Za-z0-9_-] becomes
// %XX, so no name can reach outside the directory.
bool MutexFileName(LPCSTR name, std::string* fileName) {
    static const char HEX[] = "0123456789ABCDEF";
    fileName->clear();
    for (const char* p = name; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '_' || c == '-';
        if (plain) {
            *fileName += char(c);
        } else {
            *fileName += '%';
            *fileName += HEX[c >> 4];
            *fileName += HEX[c & 15];
        }
    }
    *fileName += ".mutex";
    return fileName->size() <= MAX_FILE_NAME;
}

int OpenMutexFile(LPCSTR name, bool create) {
    std::string fileName;
    if (name == nullptr || !MutexFileName(name, &fileName)) {
        errno = EINVAL;
        return -1;
    }
    CPrivateDirectory directory;
    if (directory.Fd() < 0) return -1;
    int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0);
    return openat(directory.Fd(), fileName.c_str(), flags, 0600);
}

const off_t GATE_BYTE = 0;
const off_t HELD_BYTE = 1;

struct flock OneByte(short type, off_t byte) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    return lock;
}

bool Lock(int fd, short type, off_t byte, bool wait) {
    struct flock lock = OneByte(type, byte);
    while (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// True when some other handle, in any process, holds the mutex behind fd.
bool IsHeld(int fd) {
    struct flock probe = OneByte(F_WRLCK, HELD_BYTE);
    return fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

// A handle to the mutex behind fd, taken only when it is held already (an
// open) or whether or not it is (a create); `existed` tells which it was.
// Null, with fd closed, otherwise.
HANDLE Hold(int fd, bool mustExist, bool* existed) {
    if (!Lock(fd, F_WRLCK, GATE_BYTE, true)) {
        win32::SetLastErrorFromErrno();
        close(fd);
        return nullptr;
    }
    *existed = IsHeld(fd);
    bool taken = (*existed || !mustExist) && Lock(fd, F_RDLCK, HELD_BYTE, false);
    if (!taken) {
        if (mustExist && !*existed)
            win32::SetLastError(ERROR_FILE_NOT_FOUND);
        else
            win32::SetLastErrorFromErrno();
        close(fd);
        return nullptr;
    }
    Lock(fd, F_UNLCK, GATE_BYTE, false);
    return win32::AddKernelObject(win32::KernelKind::MUTEX, fd);
}

}  // namespace

HANDLE WINAPI OpenMutexA(DWORD, BOOL, LPCSTR name) {
    if (seam::FailsNow(seam::Fail::OPEN_MUTEX)) {
        win32::SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    int fd = OpenMutexFile(name, false);
    if (fd < 0) {
        win32::SetLastErrorFromErrno();
        return nullptr;
    }
    bool existed = false;
    return Hold(fd, true, &existed);
}

HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL, LPCSTR name) {
    if (seam::FailsNow(seam::Fail::CREATE_MUTEX)) {
        win32::SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    int fd = OpenMutexFile(name, true);
    if (fd < 0) {
        win32::SetLastErrorFromErrno();
        return nullptr;
    }
    bool existed = false;
    HANDLE handle = Hold(fd, false, &existed);
    if (handle != nullptr) win32::SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}
