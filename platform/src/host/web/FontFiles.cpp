#include "host/FontFiles.h"

namespace host {

// The page ships one face, at the path Debian's fonts-dejavu-core gives it;
// bold and italic are drawn from it by FreeType.
std::vector<FontFile> FontFilesFor(const FontRequest&) {
    return {{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0}};
}

}  // namespace host
