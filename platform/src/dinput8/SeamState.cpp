/*
 * Keeps process-wide values in function statics returned by reference, so what a seam setter
 * writes is what the devices read. Only the caller's pointer is stored; its data must outlive the
 * replacement.
 */
#include "dinput8/SeamState.h"

#include <seam/InputSeam.h>

namespace seam {

void ReplaceKeyboardState(const unsigned char* state) { dinput8::ReplacedKeyboardState() = state; }

void ReplaceJoystickState(const void* state) { dinput8::ReplacedJoystickState() = state; }

int LiveInputObjects() { return dinput8::LiveObjects(); }

}  // namespace seam

namespace dinput8 {

int& LiveObjects() {
    static int s_Live = 0;
    return s_Live;
}

const unsigned char*& ReplacedKeyboardState() {
    static const unsigned char* s_State = nullptr;
    return s_State;
}

const void*& ReplacedJoystickState() {
    static const void* s_State = nullptr;
    return s_State;
}

}  // namespace dinput8
