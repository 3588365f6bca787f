/*
 * Keeps the descriptions of GDI fonts without drawing anything. Creating a font stores its
 * parameters in a shared table under a new handle, other code gets a copy by that handle, and
 * deleting the font removes the entry. The table owns the records, so its size is the number of
 * fonts not yet deleted.
 */
#include "win32/GdiFont.h"

#include <cstring>
#include <memory>
#include <unordered_map>

#include <seam/TextSeam.h>

#include "host/FailureGuard.h"

namespace {

// A handle is the address of its record, so it stays unique while the font
// lives and nothing else can pass for it.
std::unordered_map<const void*, std::unique_ptr<LOGFONTA>>& Fonts() {
    static std::unordered_map<const void*, std::unique_ptr<LOGFONTA>> fonts;
    return fonts;
}

}  // namespace

HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                         DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                         DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                         DWORD iPitchAndFamily, LPCSTR pszFaceName) {
    if (seam::FailsNow(seam::Fail::CREATE_FONT)) return nullptr;

    auto record = std::make_unique<LOGFONTA>();
    record->lfHeight = cHeight;
    record->lfWidth = cWidth;
    record->lfEscapement = cEscapement;
    record->lfOrientation = cOrientation;
    record->lfWeight = cWeight;
    // The DWORD parameters from here on keep only their low byte.
    record->lfItalic = static_cast<BYTE>(bItalic);
    record->lfUnderline = static_cast<BYTE>(bUnderline);
    record->lfStrikeOut = static_cast<BYTE>(bStrikeOut);
    record->lfCharSet = static_cast<BYTE>(iCharSet);
    record->lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    record->lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    record->lfQuality = static_cast<BYTE>(iQuality);
    record->lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
    std::memset(record->lfFaceName, 0, sizeof record->lfFaceName);
    // Copies one character less than the field holds, so the zeros set above always end a long
    // name.
    if (pszFaceName != nullptr) std::strncpy(record->lfFaceName, pszFaceName, LF_FACESIZE - 1);

    // Taken before the move, which leaves `record` empty.
    const void* handle = record.get();
    Fonts().emplace(handle, std::move(record));
    return static_cast<HFONT>(const_cast<void*>(handle));
}

// Erasing frees the record. A second delete, or a handle that is no live font, gives FALSE; a
// later font may get the same address.
BOOL WINAPI DeleteObject(HGDIOBJ ho) { return Fonts().erase(ho) == 1 ? TRUE : FALSE; }

namespace gdi {

// On false the caller's structure is left untouched.
bool FontDescription(HFONT hFont, LOGFONTA* pDescription) {
    auto found = Fonts().find(hFont);
    if (found == Fonts().end()) return false;
    *pDescription = *found->second;
    return true;
}

}  // namespace gdi

namespace seam {

int LiveGdiFonts() { return static_cast<int>(Fonts().size()); }

}  // namespace seam
