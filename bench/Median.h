// The median the benchmarks quote: the middle figure of a run, the upper of
// the two middle ones for an even count; 0 for no figures.
#pragma once

#include <algorithm>
#include <vector>

namespace bench {

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace bench
