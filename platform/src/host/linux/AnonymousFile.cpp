/*
 * Makes a memory-backed file whose descriptor the caller must close; -1 means failure.
 */
#include "host/AnonymousFile.h"

#include <sys/mman.h>

namespace host {

int CreateAnonymousFile() { return memfd_create("served", MFD_CLOEXEC); }

}  // namespace host
