/*
 * Groups levels by pack number and, for packs other than 0, looks first for levels whose locks are
 * all parameter taps, then at the pack's share of taps and its last level. The second step runs
 * when the group has as many levels as PACK_SIZES gives, so checking a few levels yields per-level
 * failures alone.
 */
#include "pack_rules.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "level_set.h"

namespace lumora::levels {

std::vector<Failure> packFailures(const std::vector<PackLevel>& levels) {
    std::vector<Failure> out;
    std::map<int, std::vector<const PackLevel*>> packs;
    for (const PackLevel& l : levels)
        if (l.id >= 0 && packOf(l.id) >= 0) packs[packOf(l.id)].push_back(&l);
    for (auto& [p, ls] : packs) {
        if (p == 0) continue;  // the tutorial teaches the handles one at a time
        // Sorting by id puts the pack's last level at ls.back(), where the pack-wide failures go,
        // whatever order the caller used.
        std::sort(ls.begin(), ls.end(), [](const PackLevel* a, const PackLevel* b) { return a->id < b->id; });
        int locks = 0, taps = 0, coupled = 0;
        for (const PackLevel* l : ls) {
            locks += l->stats.locks;
            taps += l->stats.taps;
            coupled = std::max(coupled, l->coupledLocks);
            if (l->stats.locks > 0 && l->stats.taps == l->stats.locks)
                out.push_back({l->name, "", 7, -1,
                               "every lock is a parameter tap: nothing to work out by position, angle or size",
                               "taps"});
        }
        // The pack-wide figures need the whole pack.
        if (int(ls.size()) != PACK_SIZES[std::size_t(p)]) continue;
        const PackLevel& last = *ls.back();
        // Whole-number form of taps / locks > 1/2: 4 taps in 8 locks pass, 5 in 9 fail and print
        // 56 %.
        if (locks > 0 && taps * 2 > locks) {
            char share[96];
            std::snprintf(share, sizeof share, "%.0f %% of pack %d's locks are parameter taps, half at most",
                          100.0 * taps / locks, p);
            out.push_back({last.name, "", 7, -1, share, "taps"});
        }
        // coupled already includes the last level, so a tie for the maximum passes.
        if (last.coupledLocks < coupled)
            out.push_back({last.name, "", 7, -1,
                           "the pack's last level couples " + std::to_string(last.coupledLocks) +
                               " locks, fewer than its most coupled level (" + std::to_string(coupled) + ")",
                           "finale"});
    }
    return out;
}

}  // namespace lumora::levels
