// The game's text lines as its screen prints them, for the text benchmarks.
#pragma once

#include "gfx/Dx8Font.h"

// The text of frame `frame` of a run: the centre line, the high score, the
// score, which changes with every ten-frame jump, and the seconds left, which
// change once a second.
inline void PrintGameText(CDx8Font& font, int frame) {
    font.Print(264, 236, "PRESS Z BUTTON");
    font.Print(0, 32, "HI %d", 100);
    font.Print(0, 48, "SCORE %d", frame / 10 % 1000);
    font.Print(0, 64, "TIME %d", 60 - frame / 60 % 60);
}
