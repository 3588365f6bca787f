// Failure points: each platform operation that the system tests for failure
// asks here first.
#pragma once

namespace seam {

// True when the operation `op` is to fail on this call; *result is then the
// result to return.
bool ShouldFail(const char* op, long* result);

}  // namespace seam
