// Test seam of the platform stand-in. Tests and tools call it in code; the game
// binary never does, so the game behaves like the Windows program.
#pragma once

#include "seam/FailurePoints.h"
#include "seam/GraphicsSeam.h"
#include "seam/HostSeam.h"
#include "seam/InputSeam.h"
#include "seam/TextSeam.h"
