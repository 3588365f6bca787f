#include "host/AnonymousFile.h"

#include <stdlib.h>
#include <unistd.h>

namespace host {

// The page's file system lives in memory and has no memfd_create: a file
// made in /tmp and unlinked at once is as anonymous, and as fast.
int CreateAnonymousFile() {
    char path[] = "/tmp/servedXXXXXX";
    int fd = mkstemp(path);
    if (fd >= 0) unlink(path);
    return fd;
}

}  // namespace host
