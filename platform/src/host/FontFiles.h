// The font files the stand-in draws text from, as the host finds them: on
// Linux through fontconfig, in a browser the files shipped with the page.
// Which file has a character is for FreeType to say, so a list is all a
// host gives.
#pragma once

#include <windef.h>

#include <string>
#include <vector>

namespace host {

struct FontFile {
    std::string path;
    int faceIndex;
};

struct FontRequest {
    const char* family;  // a family name, or a generic one such as "sans-serif"
    LONG weight;         // 0 for any, else 1..1000
    bool italic;
};

// The files to try, best first: the face the request names, then faces to
// fall back on for characters it lacks. Empty when none is found.
std::vector<FontFile> FontFilesFor(const FontRequest& request);

}  // namespace host
