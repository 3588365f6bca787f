// Fontconfig's configuration for the font lookup. The system's full
// configuration parses every rule file it includes at start-up, a quarter of
// the work before the first frame, for rules that change nothing the game
// asks for; a configuration built in memory from the system's font and cache
// directories and the one alias the lookup needs finds the same faces.
#pragma once

#include <fontconfig/fontconfig.h>

namespace host {

// A new configuration of the system's font and cache directories, with
// "sans-serif" (the face the lookup asks for) preferring DejaVu Sans, the
// face the game's package brings; null on failure. The caller owns it.
FcConfig* MakeLeanFontConfiguration();

// Makes fontconfig's current configuration, once per process: the lean one,
// or the full one when the environment names a configuration of its own
// (FONTCONFIG_FILE, FONTCONFIG_PATH). False when none could be made.
bool UseFontConfiguration();

}  // namespace host
