// The key script and the pacing of the whole-frame benchmarks: from the
// title it starts a run, then keeps the runner jumping onto floor, so that
// nearly every frame is a busy one; the frames run unpaced.
#pragma once

#include <PlatformSeam.h>
#include <dinput.h>

#include "game/Course.h"
#include "game/GameRules.h"

namespace jumpscript {

// The virtual counter moves half a frame at each reading, so the frame
// timer's spin ends at its second or third reading and the frames measure
// the work, not the wait. Nothing the game does depends on the time.
inline void RunUnpaced() {
    seam::UseVirtualCounter(seam::REAL_COUNTER_FREQUENCY, seam::REAL_COUNTER_FREQUENCY / 120);
}

// Holds the key `code` alone, or none for -1; a release while nothing is
// held injects nothing, so the pump the seam runs for it stays out of most
// frames.
inline void Hold(int code) {
    static bool s_Held = false;
    if (code < 0 && !s_Held) return;
    unsigned char state[256] = {};
    if (code >= 0) state[code] = 0x80;
    seam::HoldKeys(state);
    s_Held = code >= 0;
}

// A jump from the runner's cell that stays on the course and lands on floor,
// those of two rows before those of one; cornered, one onto a hole, which
// ends the run at once instead of standing out its time.
inline int SafeJump() {
    int cornered = DIK_S;
    for (int rows : {2, 1}) {
        for (const Jump& jump : JUMPS) {
            if (jump.rows != rows) continue;
            int lane = static_cast<int>(g_Lane + jump.lanes);
            int row = static_cast<int>(g_Row + jump.rows);
            if (g_Lane + jump.lanes < 0 || lane >= LANES || row >= COURSE_ROWS) continue;
            if (g_Course[row][lane] == CELL_FLOOR) return jump.key;
            cornered = jump.key;
        }
    }
    return cornered;
}

// True while the runner is in mid-jump: the frames the benchmarks measure.
inline bool Jumping() { return g_Mode == MODE_RUN && g_ModeTimer > 0; }

// The keys for the frame after presented frame `presented`: a key pressed
// for one frame in three, since the keyboard reports a release as held for
// a frame and a press counts only after a frame of the key up.
inline void PressNextKeys(int presented) {
    const bool press = presented % 3 == 0;
    if (g_Mode == MODE_TITLE && press) {
        Hold(DIK_Z);
    } else if (g_Mode == MODE_RUN && g_ModeTimer == 0 && press) {
        Hold(SafeJump());
    } else {
        Hold(-1);
    }
}

}  // namespace jumpscript
