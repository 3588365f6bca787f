/*
 * Gives fontconfig its current configuration, either the embedded XML text or, when the
 * environment names one, fontconfig's own choice. UseFontConfiguration makes that choice on its
 * first call and keeps the result, so a failure is not retried and later changes to the
 * environment have no effect.
 */
#include "host/linux/FontConfiguration.h"

#include <cstdlib>

namespace host {
namespace {

// Debian's font and cache directories, the user's own included, as its
// fonts.conf lists them.
const char LEAN_CONFIGURATION[] = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <cachedir>~/.fontconfig</cachedir>
  <alias>
    <family>sans-serif</family>
    <prefer><family>DejaVu Sans</family></prefer>
  </alias>
</fontconfig>
)";

bool NamesItsOwnConfiguration() {
    return std::getenv("FONTCONFIG_FILE") != nullptr || std::getenv("FONTCONFIG_PATH") != nullptr;
}

bool MakeCurrent() {
    if (NamesItsOwnConfiguration()) return FcInit() == FcTrue;
    FcConfig* config = MakeLeanFontConfiguration();
    if (config == nullptr) return false;
    const bool made = FcConfigSetCurrent(config) == FcTrue;
    // The current configuration holds its own reference.
    FcConfigDestroy(config);
    return made;
}

}  // namespace

FcConfig* MakeLeanFontConfiguration() {
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) return nullptr;
    // Parsing must come first, because building the font set scans the directories that the text
    // lists. If either step fails, the configuration is destroyed here and the caller has nothing
    // to free.
    if (!FcConfigParseAndLoadFromMemory(
            config, reinterpret_cast<const FcChar8*>(LEAN_CONFIGURATION), FcTrue) ||
        !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

bool UseFontConfiguration() {
    static const bool s_Made = MakeCurrent();
    return s_Made;
}

}  // namespace host
