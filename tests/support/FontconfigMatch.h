// What fontconfig itself (as fc-match does) picks for a pattern, for tests
// that check the stand-in finds the same face.
#pragma once

#include <fontconfig/fontconfig.h>

#include <string>

namespace testsupport {

// A string property (FC_FAMILY, FC_FILE, ...) of fontconfig's best match for
// a pattern such as "sans-serif:scalable=true"; empty when it has none.
inline std::string FontconfigMatch(const char* pattern, const char* property) {
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult r;
    FcPattern* m = FcFontMatch(nullptr, p, &r);
    FcChar8* value = nullptr;
    std::string s;
    if (m != nullptr && FcPatternGetString(m, property, 0, &value) == FcResultMatch)
        s = reinterpret_cast<const char*>(value);
    if (m != nullptr) FcPatternDestroy(m);
    FcPatternDestroy(p);
    return s;
}

}  // namespace testsupport
