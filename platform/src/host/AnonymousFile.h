// A file with no name, empty, open for reading and writing: the seam's served
// files are written into one.
#pragma once

namespace host {

// Its descriptor, or -1 with errno set.
int CreateAnonymousFile();

}  // namespace host
