// The C runtime's fopen as the program's own code calls it (linked in its
// place with --wrap=fopen): a file opened for writing is never reached
// through a link. The log is opened again for every line in the working
// directory, which others may be able to write; a DEBUG.TXT or capture.bmp
// planted there as a link must not carry the program's output into the
// file it points to. A symbolic link is refused, and so is a file with a
// second name. Reading goes on as before.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

extern "C" std::FILE* __real_fopen(const char* name, const char* mode);
extern "C" std::FILE* __wrap_fopen(const char* name, const char* mode);

namespace {

bool Writes(const char* mode) { return mode[0] == 'w' || mode[0] == 'a' || std::strchr(mode, '+'); }

// The open(2) flags of an fopen mode, truncation left out: it waits until
// the file is known to be no link.
int OpenFlags(const char* mode) {
    int flags = std::strchr(mode, '+') != nullptr ? O_RDWR : O_WRONLY;
    if (mode[0] != 'r') flags |= O_CREAT;
    if (mode[0] == 'a') flags |= O_APPEND;
    if (std::strchr(mode, 'x') != nullptr) flags |= O_EXCL;
    if (std::strchr(mode, 'e') != nullptr) flags |= O_CLOEXEC;
    return flags | O_NOFOLLOW;
}

struct SOpened {
    bool valid;
    bool regular;
    bool oneName;
};

SOpened Examine(int fd) {
    struct stat info;
    if (fstat(fd, &info) != 0) return {false, false, false};
    const bool regular = S_ISREG(info.st_mode);
    return {true, regular, !regular || info.st_nlink == 1};
}

}  // namespace

extern "C" std::FILE* __wrap_fopen(const char* name, const char* mode) {
    if (name == nullptr || mode == nullptr || !Writes(mode)) return __real_fopen(name, mode);
    int fd = open(name, OpenFlags(mode), 0666);
    if (fd < 0) return nullptr;
    const SOpened opened = Examine(fd);
    if (!opened.valid || !opened.oneName) {
        close(fd);
        errno = EMLINK;
        return nullptr;
    }
    // Only a regular file has a length to cut: a device or a pipe opened
    // for writing is taken as it is, as fopen takes it.
    const bool truncate = mode[0] == 'w' && opened.regular;
    std::FILE* stream = nullptr;
    if (!truncate || ftruncate(fd, 0) == 0) stream = fdopen(fd, mode);
    if (stream == nullptr) {
        int error = errno;
        close(fd);
        errno = error;
    }
    return stream;
}
