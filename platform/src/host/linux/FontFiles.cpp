/*
 * Turns a font request into an ordered list of paths and face indexes, taken from fontconfig's
 * sorted fallbacks. An empty list covers every failure along the way.
 */
#include "host/FontFiles.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "host/linux/FontConfiguration.h"

namespace host {
namespace {

// The caller destroys the returned pattern.
FcPattern* PatternFor(const FontRequest& request) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.family));
    // A weight of 0 adds no constraint. Others are converted to fontconfig's own scale, where 400
    // becomes 80 and 700 becomes 200.
    if (request.weight > 0)
        FcPatternAddInteger(pattern, FC_WEIGHT,
                            FcWeightFromOpenType(std::min<LONG>(request.weight, 1000)));
    if (request.italic) FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ITALIC);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Sorting expects a pattern that has been through both substitutions; this one also applies
    // the sans-serif alias.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

}  // namespace

// Fontconfig's fallback list for the request, trimmed of faces that add no
// characters.
std::vector<FontFile> FontFilesFor(const FontRequest& request) {
    std::vector<FontFile> files;
    if (!UseFontConfiguration()) return files;
    FcPattern* pattern = PatternFor(request);
    if (pattern == nullptr) return files;
    FcResult result = FcResultNoMatch;
    FcFontSet* fallbacks = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    if (fallbacks == nullptr) return files;
    for (int i = 0; i < fallbacks->nfont; ++i) {
        FcChar8* file = nullptr;
        int faceIndex = 0;
        if (FcPatternGetString(fallbacks->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(fallbacks->fonts[i], FC_INDEX, 0, &faceIndex);
        // The path is copied into the string, since `file` points into the font set destroyed
        // below. A face without an index keeps 0.
        files.push_back({reinterpret_cast<const char*>(file), faceIndex});
    }
    FcFontSetDestroy(fallbacks);
    return files;
}

}  // namespace host
