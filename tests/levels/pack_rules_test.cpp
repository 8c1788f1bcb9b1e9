// The pack-wide rules: taps kept to half a pack's locks, no level of taps
// alone after the tutorial, the last level the most coupled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack_rules.h"

namespace lumora::levels {
namespace {

// Pack 1 (levels 18 to 37), each level two position locks and a coupling of 2.
std::vector<PackLevel> packOne() {
    std::vector<PackLevel> out;
    for (int id = 18; id < 38; ++id) {
        PackLevel l;
        l.name = "level" + std::to_string(id);
        l.id = id;
        l.stats.locks = 2;
        l.coupledLocks = 2;
        out.push_back(l);
    }
    return out;
}

std::vector<std::string> lines(const std::vector<Failure>& f) {
    std::vector<std::string> out;
    for (const auto& x : f) out.push_back(x.level + " " + x.measure + ": " + x.message);
    return out;
}

TEST(PackRules, SoundPackPasses) { EXPECT_TRUE(packFailures(packOne()).empty()); }

TEST(PackRules, EachRuleFailsOnTheRightLevel) {
    const struct {
        const char* what;
        void (*spoil)(std::vector<PackLevel>&);
        std::vector<std::string> expected;
    } cases[] = {
        {"a level of taps alone", [](std::vector<PackLevel>& p) { p[3].stats.taps = 2; },
         {"level21 taps: every lock is a parameter tap: nothing to work out by position, angle or size"}},
        {"taps over half the pack's locks",
         [](std::vector<PackLevel>& p) {
             for (auto& l : p) l.stats.taps = 1, l.stats.locks = 1 + (l.id % 2);
         },
         // Every odd level (one lock, one tap) is taps alone too.
         {}},
        {"a finale less coupled than the pack", [](std::vector<PackLevel>& p) { p[5].coupledLocks = 4; },
         {"level37 finale: the pack's last level couples 2 locks, fewer than its most coupled level (4)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = packOne();
        c.spoil(p);
        const auto got = lines(packFailures(p));
        if (!c.expected.empty()) {
            EXPECT_EQ(got, c.expected);
            continue;
        }
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back(), "level37 taps: 67 % of pack 1's locks are parameter taps, half at most");
    }
}

TEST(PackRules, PartialPacksAndTheTutorialAreNotJudgedAsAWhole) {
    auto p = packOne();
    p.pop_back();
    for (auto& l : p) l.stats.taps = 1;  // 50 % taps, but the pack is not whole
    p[0].coupledLocks = 9;
    EXPECT_TRUE(packFailures(p).empty());
    std::vector<PackLevel> tutorial{{"level4", 4, {2, 1, 1, {}}, 1}};
    EXPECT_TRUE(packFailures(tutorial).empty());
}

}  // namespace
}  // namespace lumora::levels
