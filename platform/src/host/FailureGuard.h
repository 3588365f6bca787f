// The seam guard: each platform operation that the system tests for failure
// asks here first, as its first statement.
#pragma once

#include <seam/FailurePoints.h>
#include <windef.h>

namespace seam {

// True when `point` is to fail on this call; *result is then the result to
// return. Every call counts towards CallCount.
bool FailsNow(FailurePoint point, long* result);

inline bool FailsNow(FailurePoint point, HRESULT* hr) {
    long result = 0;
    if (!FailsNow(point, &result)) return false;
    *hr = static_cast<HRESULT>(result);
    return true;
}

// For operations whose failure has a result of their own.
inline bool FailsNow(FailurePoint point) {
    long ignored = 0;
    return FailsNow(point, &ignored);
}

}  // namespace seam
