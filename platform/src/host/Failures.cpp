/*
 * Decides whether a platform call fails by matching its operation name against a list of scheduled
 * failures, and tallies calls per name. FailCall appends an entry; ShouldFail uses up the entry's
 * skips, then its failures, and erases it. ClearFailures empties both the list and the tally.
 */
#include "host/Failures.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "PlatformSeam.h"

namespace seam {
namespace {

struct PendingFailure {
    std::string op;
    int callsToSkip;
    int callsToFail;
    long result;
};

std::vector<PendingFailure>& Pending() {
    static std::vector<PendingFailure> pending;
    return pending;
}

// Looked up by string_view, so counting a call allocates only the first time
// an operation is seen: the game makes these calls every frame.
std::map<std::string, int, std::less<>>& Calls() {
    static std::map<std::string, int, std::less<>> calls;
    return calls;
}

}  // namespace

// With nth 3 and count 2, two calls pass, the third and fourth fail, and the entry is gone. An nth
// of 0 or less acts as 1.
void FailCall(const char* op, int nth, long result, int count) {
    Pending().push_back({op, nth > 0 ? nth - 1 : 0, count, result});
}

void ClearFailures() {
    Pending().clear();
    Calls().clear();
}

int CallCount(const char* op) {
    auto found = Calls().find(std::string_view(op));
    return found == Calls().end() ? 0 : found->second;
}

bool ShouldFail(const char* op, long* result) {
    auto& calls = Calls();
    auto counted = calls.find(std::string_view(op));
    if (counted == calls.end()) counted = calls.emplace(op, 0).first;
    ++counted->second;
    auto& pending = Pending();
    // Only the first entry for the operation is touched by a call, so a later entry starts
    // counting its skips once the earlier one is used up.
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        if (it->op != op) continue;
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
