/*
 * Keeps laid-out text in a few slots, with a rising use counter to order them; callers try Find
 * first and fill the slot from Replace on a miss.
 */
#include "d3dx8/FontRuns.h"

#include <algorithm>

namespace d3dx8 {

GlyphRun* CGlyphRuns::Find(const char* text, int count, LONG left, LONG top, bool expandTabs) {
    for (GlyphRun& run : m_Runs) {
        // A last use of 0 marks a slot never filled.
        if (run.lastUse == 0 || run.left != left || run.top != top ||
            run.expandTabs != expandTabs ||
            run.text.compare(0, std::string::npos, text, count) != 0)
            continue;
        run.lastUse = ++m_Uses;
        return &run;
    }
    return nullptr;
}

GlyphRun& CGlyphRuns::Replace(const char* text, int count, LONG left, LONG top, bool expandTabs) {
    // Unused slots have the lowest value, so they are taken first.
    GlyphRun& run = *std::min_element(
        std::begin(m_Runs), std::end(m_Runs),
        [](const GlyphRun& a, const GlyphRun& b) { return a.lastUse < b.lastUse; });
    run.text.assign(text, count);
    run.left = left;
    run.top = top;
    run.expandTabs = expandTabs;
    run.height = 0;
    run.glyphs.clear();
    run.lastUse = ++m_Uses;
    return run;
}

}  // namespace d3dx8
