// Test seam of the platform stand-in. Tests and tools call it in code; the game
// binary never does, so the game behaves like the Windows program.
#pragma once

#include "seam/GraphicsSeam.h"
#include "seam/HostSeam.h"
#include "seam/InputSeam.h"
#include "seam/TextSeam.h"

namespace seam {

// Makes the operation named `op` fail on its n-th call from now (1 = the next
// call), returning `result`. With `count` > 1 the following calls fail too.
void FailCall(const char* op, int nth, long result, int count = 1);

// Forgets every pending failure and every call count.
void ClearFailures();

// How many times the operation `op` was called (whether it failed or not)
// since the last ClearFailures.
int CallCount(const char* op);

}  // namespace seam
