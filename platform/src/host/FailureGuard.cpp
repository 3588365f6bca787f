#include "host/FailureGuard.h"

#include <cstring>
#include <map>
#include <vector>

namespace seam {
namespace {

// By name, then value; the names are the constants' own, alive for the
// whole run, so counting a call never allocates after the first time a point
// is reached: the game reaches some of them every frame.
struct PointOrder {
    bool operator()(const FailurePoint& a, const FailurePoint& b) const {
        const int byName = std::strcmp(a.Name(), b.Name());
        return byName != 0 ? byName < 0 : a.Value() < b.Value();
    }
};

bool SameName(const FailurePoint& a, const FailurePoint& b) {
    return std::strcmp(a.Name(), b.Name()) == 0;
}

// A pending point without a value stands for every value of its operation.
bool Covers(const FailurePoint& pending, const FailurePoint& reached) {
    return SameName(pending, reached) &&
           (!pending.HasValue() || pending.Value() == reached.Value());
}

struct PendingFailure {
    FailurePoint point;
    int callsToSkip;
    int callsToFail;
    long result;
};

std::vector<PendingFailure>& Pending() {
    static std::vector<PendingFailure> pending;
    return pending;
}

std::map<FailurePoint, int, PointOrder>& Calls() {
    static std::map<FailurePoint, int, PointOrder> calls;
    return calls;
}

}  // namespace

void FailCall(FailurePoint point, int nth, long result, int count) {
    Pending().push_back({point, nth > 0 ? nth - 1 : 0, count, result});
}

void ClearFailures() {
    Pending().clear();
    Calls().clear();
}

int CallCount(FailurePoint point) {
    int count = 0;
    for (const auto& [reached, calls] : Calls()) {
        if (Covers(point, reached)) count += calls;
    }
    return count;
}

bool FailsNow(FailurePoint point, long* result) {
    ++Calls()[point];
    auto& pending = Pending();
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        if (!Covers(it->point, point)) continue;
        if (it->callsToSkip > 0) {
            --it->callsToSkip;
            return false;
        }
        *result = it->result;
        if (--it->callsToFail <= 0) pending.erase(it);
        return true;
    }
    return false;
}

}  // namespace seam
