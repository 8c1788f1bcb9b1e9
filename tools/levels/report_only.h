#pragma once
// Design measures a pack still fails while its levels wait for their
// rework: the checker prints those failures as "report only" and does not
// count them. A pack leaves this table once it passes.
#include <map>
#include <set>
#include <string>

namespace lumora::levels {

inline const std::map<int, std::set<std::string>>& reportOnlyMeasures() {
    static const std::map<int, std::set<std::string>> table{
        {0, {"feedback", "half turn", "half-lit", "handle clearance", "lone lock", "self-solve", "stray light"}},
        {5, {"feedback", "half-lit"}},
    };
    return table;
}

inline bool reportOnly(int pack, const std::string& measure) {
    if (measure.empty()) return false;
    const auto it = reportOnlyMeasures().find(pack);
    return it != reportOnlyMeasures().end() && it->second.count(measure) > 0;
}

}  // namespace lumora::levels
