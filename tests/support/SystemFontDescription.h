// The description CDx8Font::Create hands D3DX for the game's font:
// CreateFontA(10, 0, ..., FW_NORMAL, ..., SHIFTJIS_CHARSET, ..., "System").
#pragma once

#include <wingdi.h>

#include <cstring>

namespace testsupport {

inline LOGFONTA SystemFontDescription() {
    LOGFONTA d{};
    d.lfHeight = 10;
    d.lfWeight = FW_NORMAL;
    d.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(d.lfFaceName, "System");
    return d;
}

}  // namespace testsupport
