/*
 * Turns a script line into a Frame, hands that frame to the program through the test seam, and
 * prints the game state or a parse fault as text.
 */
#include "testkit/KeyScript.h"

#include <windows.h>

#include <PlatformSeam.h>
#include <dinput.h>

#include <iterator>
#include <sstream>
#include <vector>

#include "game/GameRules.h"

namespace keyscript {

namespace {

// Decimal digits only, 0..255; leading zeros are allowed.
bool ParseCode(const std::string& word, int& code, std::string& fault) {
    // Signs are refused here too, so "-1" is not a key code rather than out of range.
    if (word.find_first_not_of("0123456789") != std::string::npos) {
        fault = "not a key code: '" + word + "'";
        return false;
    }
    std::size_t firstDigit = word.find_first_not_of('0');
    std::string digits = firstDigit == std::string::npos ? "0" : word.substr(firstDigit);
    // With leading zeros gone, three digits reach at most 999 and cannot overflow stoi; anything
    // longer becomes 256 and fails the range check. "007" gives 7 and "000" gives 0.
    code = digits.size() <= 3 ? std::stoi(digits) : CODES;
    if (code >= CODES) {
        fault = "key code out of range 0..255: " + word;
        return false;
    }
    return true;
}

}  // namespace

bool ParseLine(const std::string& line, Frame& frame, std::string& fault) {
    // Starting from an empty frame makes a blank line mean that no key is down. After a fault the
    // frame may hold the keys read so far.
    frame = Frame();
    std::istringstream words(line);
    std::vector<std::string> codes{std::istream_iterator<std::string>(words), {}};
    if (codes.size() == 1 && codes[0] == "!") {
        frame.readFails = true;
        return true;
    }
    for (const std::string& word : codes) {
        int code = 0;
        if (!ParseCode(word, code, fault)) return false;
        frame.state[code] = 0x80;
    }
    return true;
}

void Apply(const Frame& frame) {
    if (frame.readFails) {
        // Fails a single read, so each failing frame needs its own "!" line.
        seam::FailCall(seam::Fail::GET_DEVICE_STATE_KEYBOARD, 1, DIERR_INPUTLOST);
    } else {
        seam::HoldKeys(frame.state);
    }
}

void PrintState(std::FILE* out, long frame) {
    // 17 significant digits let a double be read back exactly.
    std::fprintf(out, "%ld %d %d %d %d %d %.17g %.17g\n", frame, g_Mode, g_ModeTimer, g_Score,
                 g_HiScore, g_TimeLeft, g_Lane, g_Row);
}

void ReportFault(const char* tool, long lineNumber, const std::string& fault) {
    std::fprintf(stderr, "%s: line %ld: %s\n", tool, lineNumber, fault.c_str());
}

}  // namespace keyscript
