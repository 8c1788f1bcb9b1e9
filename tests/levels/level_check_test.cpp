// The level checker itself: a sound level passes every check, and a level
// broken in one way fails exactly the check that is about that way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_check.h"

namespace lumora::levels {
namespace {

// An emitter shining right along y = 0.5 into a receiver, with a rotation
// lock on the emitter: short, solvable, fair and not solved when scrambled.
const char* GOOD = R"({"screenHeight": 768, "optics": [
  {"partClassName": "Emitter", "x": 0.15, "y": 0.5, "radius": 0.008, "angle": -1.5668,
   "spread": 0, "speed": 6, "color": 16716049, "flux": 2,
   "rotationLocked": true, "maxDeltaRotation": "1.00000"},
  {"partClassName": "Receiver", "x": 0.6, "y": 0.5, "radius": 0.03,
   "color": 16716049, "targetPhotonsPerFrame": 1.2, "transparent": false, "breakable": false,
   "speedSensitive": false}]})";

std::string replaced(std::string s, const std::string& from, const std::string& to) {
    const auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

std::string flood() {
    std::string parts;
    for (const char* y : {"0.2", "0.4", "0.6", "0.8"})
        parts += std::string(R"({"partClassName": "Emitter", "x": 0.02, "y": )") + y +
                 R"(, "radius": 0.008, "angle": -1.5668, "spread": 0, "speed": 1.8, "color": 16716049, "flux": 7},)";
    return R"({"optics": [)" + parts +
           R"({"partClassName": "Receiver", "x": 0.5, "y": 0.05, "radius": 0.03, "color": 16716049,
              "targetPhotonsPerFrame": 1, "transparent": false, "breakable": false, "speedSensitive": false}]})";
}

LevelInput input(const std::string& text, const std::string& name = "test") {
    LevelInput in;
    in.name = name;
    in.text = text;
    return in;
}

std::vector<Failure> allFailures(const LevelInput& in, CheckOptions opt = {}) {
    opt.sizes = {{1024, 768}};
    opt.seeds = 5;
    auto out = checkFile(in);
    for (const auto& s : opt.sizes) {
        auto r = checkLevelAtSize(in, s, opt);
        out.insert(out.end(), r.failures.begin(), r.failures.end());
    }
    return out;
}

std::string dump(const std::vector<Failure>& f) {
    std::string s;
    for (const auto& x : f) s += x.line() + "\n";
    return s;
}

TEST(LevelCheck, SoundLevelPassesEveryCheck) {
    const auto f = allFailures(input(GOOD));
    EXPECT_TRUE(f.empty()) << dump(f);
}

// The same level and seed end in the same state, whichever thread or run
// checks it; another seed or size does not.
TEST(LevelCheck, SolvedRunEndsInTheSameStateEveryTime) {
    CheckOptions opt;
    opt.seeds = 1;
    const auto a = checkLevelAtSize(input(GOOD), {1024, 768}, opt);
    const auto b = checkLevelAtSize(input(GOOD), {1024, 768}, opt);
    EXPECT_NE(a.stateHash, 0u);
    EXPECT_EQ(a.stateHash, b.stateHash);
    EXPECT_NE(checkLevelAtSize(input(GOOD), {1024, 576}, opt).stateHash, a.stateHash);
}

struct BrokenCase {
    const char* what;
    std::string text;
    int check;
    int part;
    const char* message;  // a piece of the expected message
};

std::vector<BrokenCase> brokenCases() {
    return {
        // 1: the receiver wants far more light than the emitter gives.
        {"receiver out of reach of its target", replaced(GOOD, "\"targetPhotonsPerFrame\": 1.2", "\"targetPhotonsPerFrame\": 40"),
         1, -1, "does not hold \"all receivers ready\" for 3 s within 20 s"},
        // 1: a fan whose light just meets the target with the first seed of
        // the emitters' random table, not with every seed.
        {"solved only with lucky seeds",
         replaced(replaced(GOOD, "\"spread\": 0,", "\"spread\": 0.06,"), "\"targetPhotonsPerFrame\": 1.2",
                  "\"targetPhotonsPerFrame\": 0.85"),
         1, -1, "does not hold \"all receivers ready\" for 3 s within 20 s in 2 of 8 seeds"},
        // 2: a pin-point receiver far away: a 0.02 rad slip of the finger misses it.
        {"receiver too small for a finger",
         replaced(replaced(GOOD, "\"x\": 0.6, \"y\": 0.5, \"radius\": 0.03", "\"x\": 0.95, \"y\": 0.5, \"radius\": 0.006"),
                  "\"radius\": 0.008", "\"radius\": 0"),
         2, 0, "Emitter angle +0.02: not solved within 20 s"},
        // 3: the drag circle lies far from where the emitter must go.
        {"solved position outside the drag circle",
         replaced(GOOD, "\"rotationLocked\": true",
                  "\"positionLocked\": true, \"lockedPositionX\": 0.8, \"lockedPositionY\": 0.2, "
                  "\"positionRadius\": \"0.10000\", \"rotationLocked\": true"),
         3, 0, "from its drag circle's centre, beyond its radius"},
        // 4: a back-state lock is never scrambled, so the level starts solved.
        {"lock that the scramble leaves alone",
         R"({"screenHeight": 768, "optics": [
  {"partClassName": "Emitter", "x": 0.15, "y": 0.5, "radius": 0.008, "angle": -1.5668,
   "spread": 0, "speed": 6, "color": 16716049, "flux": 2},
  {"partClassName": "Mirror", "x": 0.5, "y": 0.2, "radius": 0.03, "angle": 0.5, "backState": 1,
   "lockedParameterType": "UI_OnewayBlackBack"},
  {"partClassName": "Receiver", "x": 0.6, "y": 0.5, "radius": 0.03,
   "color": 16716049, "targetPhotonsPerFrame": 1.2, "transparent": false, "breakable": false,
   "speedSensitive": false}]})",
         4, -1, "scrambled, it solves itself within 10 s in 5 of 5 seeds"},
        // 5: a key outside the shipped range.
        {"emitter flux beyond the range", replaced(GOOD, "\"flux\": 2", "\"flux\": 40"), 5, 0,
         "Emitter \"flux\" 40 outside 1 to 7"},
        {"missing key", replaced(GOOD, "\"spread\": 0, ", ""), 5, 0, "Emitter lacks \"spread\""},
        {"unknown kind", replaced(GOOD, "\"Receiver\"", "\"Reciever\""), 5, 1, "unknown kind \"Reciever\""},
        {"one part only",
         R"({"optics": [{"partClassName": "RoundBlackBody", "x": 0.5, "y": 0.5, "radius": 0.05}]})", 5, -1,
         "holds 1 parts, not 2 to 22"},
        {"part wholly outside the space", replaced(GOOD, "\"x\": 0.6, \"y\": 0.5", "\"x\": 1.6, \"y\": 0.5"), 5, 1,
         "Receiver lies wholly outside the space"},
        // The edge laser along the top: the menu button hides its emitter
        // and the next-level button its receiver.
        {"emitter under the menu button",
         replaced(GOOD, "\"x\": 0.15, \"y\": 0.5, \"radius\": 0.008, \"angle\": -1.5668",
                  "\"x\": 0.049, \"y\": 0.047, \"radius\": 0.005, \"angle\": -1.5668"),
         5, 0, "Emitter at (50, 36) reaches into the top-left (menu button) corner, 139 units square, of the top bar"},
        {"receiver under the next-level button",
         replaced(GOOD, "\"x\": 0.6, \"y\": 0.5", "\"x\": 0.951, \"y\": 0.047"), 5, 1,
         "Receiver at (974, 36) reaches into the top-right (clock and next-level button) corner"},
        // Centred outside the square, a long mirror still reaches into it.
        {"mirror end under the menu button",
         replaced(GOOD, "{\"partClassName\": \"Receiver\"",
                  "{\"partClassName\": \"Mirror\", \"x\": 0.2, \"y\": 0.1, \"radius\": 0.05, "
                  "\"angle\": 3.0, \"backState\": 1},\n  {\"partClassName\": \"Receiver\""),
         5, 1, "Mirror at (205, 77) reaches into the top-left"},
        // Four slow emitters at full flux keep about 13,000 photons alive.
        {"photon flood", flood(), 5, -1, "over the budget of 6000"},
        // 4: a second beam no lock touches lights its receiver in every scramble.
        {"receiver lit whatever the scramble",
         replaced(GOOD, "{\"partClassName\": \"Receiver\"",
                  R"({"partClassName": "Emitter", "x": 0.15, "y": 0.8, "radius": 0.008, "angle": -1.5668,
                      "spread": 0, "speed": 6, "color": 16716049, "flux": 2},
                     {"partClassName": "Receiver", "x": 0.6, "y": 0.8, "radius": 0.03, "color": 16716049,
                      "targetPhotonsPerFrame": 1.2, "transparent": false, "breakable": false,
                      "speedSensitive": false},
                     {"partClassName": "Receiver")"),
         4, -1, "leaves a receiver more than half lit in 5 of 5 seeds, 5 % at most"},
    };
}

TEST(LevelCheck, EachBrokenLevelFailsItsCheckWithTheRightMessage) {
    for (const auto& c : brokenCases()) {
        SCOPED_TRACE(c.what);
        const auto f = allFailures(input(c.text));
        bool found = false;
        for (const auto& x : f)
            if (x.check == c.check && x.part == c.part && x.message.find(c.message) != std::string::npos) found = true;
        EXPECT_TRUE(found) << "expected check " << c.check << " part " << c.part << " \"" << c.message
                           << "\", got:\n"
                           << dump(f);
    }
}

// The square the top bar's buttons cover: 1.6 high-density button widths
// (0.11 of the shorter side) and a small gap, at every size.
// The measures taken with the design figures, each failing where it is
// stated: a fixture level per measure.
TEST(LevelCheck, DesignMeasuresFailWhereStated) {
    const struct {
        const char* what;
        std::string text;
        int part;
        const char* measure;
        const char* message;
    } cases[] = {
        // A slow beam across the frame: about 9 s from the right aim to light.
        {"slow feedback",
         replaced(replaced(GOOD, "\"speed\": 6", "\"speed\": 1.8"), "\"x\": 0.6, \"y\": 0.5", "\"x\": 0.95, \"y\": 0.5"), -1,
         "feedback", "s after the right move, 2.5 s at most"},
        // A second emitter shines straight out of the frame.
        {"stray light",
         replaced(GOOD, "{\"partClassName\": \"Receiver\"",
                  R"({"partClassName": "Emitter", "x": 0.5, "y": 0.2, "radius": 0.008, "angle": 0,
                      "spread": 0, "speed": 6, "color": 16716049, "flux": 2},
                     {"partClassName": "Receiver")"),
         -1, "stray light", "of the photons leave the frame in the solved arrangement, 10 % at most"},
        // A black-backed mirror off the beam: turning it changes nothing.
        {"lock that does not matter",
         replaced(GOOD, "{\"partClassName\": \"Receiver\"",
                  R"({"partClassName": "Mirror", "x": 0.5, "y": 0.2, "radius": 0.03, "angle": 0.5, "backState": 2,
                      "rotationLocked": true, "maxDeltaRotation": "1.00000"},
                     {"partClassName": "Receiver")"),
         1, "lone lock", "Mirror's rotation lock scrambled alone still solves the level in 3 of 3 seeds"},
    };
    CheckOptions opt;
    opt.seeds = 2;
    opt.design = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto f = checkLevelAtSize(input(c.text), {1024, 768}, opt).failures;
        bool found = false;
        for (const auto& x : f)
            if (x.check == 7 && x.part == c.part && x.measure == c.measure &&
                x.message.find(c.message) != std::string::npos)
                found = true;
        EXPECT_TRUE(found) << dump(f);
    }
    // The sound level passes them all, and its light reaches the receiver fast.
    const auto good = checkLevelAtSize(input(GOOD), {1024, 768}, opt);
    EXPECT_TRUE(good.failures.empty()) << dump(good.failures);
    EXPECT_GT(good.feedbackSeconds, 0);
    EXPECT_LT(good.feedbackSeconds, 2.5);
    EXPECT_GT(good.emitted, 0);
    EXPECT_EQ(good.leftFrame, 0);
}

// Handles kept clear of the top bar's buttons, the receivers and the edge,
// and receivers clear of magnet rims, on a 4:3 screen.
TEST(LevelCheck, HandlesAndGoalsKeepClear) {
    auto movable = [](const char* x, const char* y) {
        return std::string(R"({"partClassName": "Mirror", "x": )") + x + R"(, "y": )" + y +
               R"(, "radius": 0.01, "angle": 0.5, "backState": 2, "positionLocked": true, "lockedPositionX": )" + x +
               R"(, "lockedPositionY": )" + y + R"(, "positionRadius": "0.07000"},)";
    };
    const struct {
        const char* what;
        std::string part;
        const char* message;
    } cases[] = {
        {"move handle beside the menu button", movable("0.1", "0.12"), "from the menu button, closer than 1.5 buttons"},
        {"move handle at the edge", movable("0.5", "0.02"), "from the screen's edge, closer than half a button"},
        {"move handle on the receiver", movable("0.6", "0.5"), "solved, Mirror's move handle at (614, 384) lies on the receiver"},
        {"receiver on a magnet's rim",
         R"({"partClassName": "Magnet", "x": 0.6, "y": 0.3333, "radius": 0.1, "force": 0.01},)",
         "solved, the receiver at (614, 384) crosses the rim of the magnet"},
    };
    CheckOptions opt;
    opt.screens = {{1024, 768, 96}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto f = checkHandles(input(replaced(GOOD, "{\"partClassName\": \"Receiver\"", c.part + "{\"partClassName\": \"Receiver\"")), opt);
        bool found = false;
        for (const auto& x : f)
            if (x.check == 6 && x.measure == "handle clearance" && x.message.find(c.message) != std::string::npos)
                found = true;
        EXPECT_TRUE(found) << dump(f);
    }
}

TEST(LevelCheck, TopBarCornerFollowsTheShorterSide) {
    EXPECT_NEAR(topBarCornerSide({1024, 768}), 1.65 * 0.11 * 768, 1e-9);
    EXPECT_NEAR(topBarCornerSide({1024, 472}), 1.65 * 0.11 * 472, 1e-9);
    EXPECT_NEAR(topBarCornerSide({600, 1024}), 1.65 * 0.11 * 600, 1e-9);
}

// A part just clear of the corner square passes; the checker counts a
// segment's drawn thickness and a circle's radius, not just the centre.
TEST(LevelCheck, PartsBesideTheTopBarCornersPass) {
    // Receiver of radius 38 units centred 40 units below the 139-unit square.
    const std::string text = replaced(GOOD, "\"x\": 0.6, \"y\": 0.5", "\"x\": 0.06, \"y\": 0.234");
    CheckOptions opt;
    opt.checks = {5};
    const auto f = checkLevelAtSize(input(text), {1024, 768}, opt).failures;
    EXPECT_TRUE(f.empty()) << dump(f);
    const std::string under = replaced(GOOD, "\"x\": 0.6, \"y\": 0.5", "\"x\": 0.06, \"y\": 0.22");
    const auto g = checkLevelAtSize(input(under, "level140"), {1024, 768}, opt).failures;
    ASSERT_EQ(g.size(), 1u) << dump(g);
    EXPECT_EQ(g[0].line(),
              "level140 1024x768 check 5 (sane) part 1: Receiver at (61, 169) reaches into the top-left (menu "
              "button) corner, 139 units square, of the top bar");
}

TEST(LevelCheck, FailureLineNamesLevelSizeCheckAndPart) {
    const Failure f{"level7", "1024x576", 2, 3, "Mirror angle +0.02: not solved within 20 s", ""};
    EXPECT_EQ(f.line(), "level7 1024x576 check 2 (fair) part 3: Mirror angle +0.02: not solved within 20 s");
    const Failure g{"level7", "", 5, -1, "holds 1 parts, not 2 to 22", ""};
    EXPECT_EQ(g.line(), "level7 check 5 (sane): holds 1 parts, not 2 to 22");
    const Failure h{"level7", "", 7, -1, "the last receiver lights 3.1 s after the right move", "feedback"};
    EXPECT_EQ(h.line(), "level7 check 7 (design: feedback): the last receiver lights 3.1 s after the right move");
}

// A level played as stored is checked in its solved form (solution applied)
// and must not be solved as it is stored.
TEST(LevelCheck, DisarrangedLevelUsesItsSolutionAndMustStartUnsolved) {
    LevelInput in = input(replaced(GOOD, "\"y\": 0.5, \"radius\": 0.008", "\"y\": 0.25, \"radius\": 0.008"), "level1");
    in.text = replaced(in.text, "\"rotationLocked\": true",
                       "\"positionLocked\": true, \"lockedPositionX\": 0.15, \"lockedPositionY\": 0.4, "
                       "\"positionRadius\": \"0.20000\"");
    in.disarranged = true;
    in.solution = nlohmann::json::parse(R"([{"part": 0, "set": {"y": 0.5}}])");
    auto f = allFailures(in);
    EXPECT_TRUE(f.empty()) << dump(f);

    // Stored already solved: check 4 says so.
    in.solution = nlohmann::json::array();
    in.text = replaced(in.text, "\"y\": 0.25", "\"y\": 0.5");
    f = allFailures(in);
    ASSERT_EQ(f.size(), 1u) << dump(f);
    EXPECT_EQ(f[0].check, 4);
    EXPECT_NE(f[0].message.find("solved as stored"), std::string::npos);
}

// Check 6 lays the handles out as the game does. Eighteen mirrors turned
// about one end put eighteen rotation handles on one spot: the layout runs
// out of room around it on the small screen. The sound level passes.
TEST(LevelCheck, HandlesStackedBeyondRoomFailTheHandleCheck) {
    CheckOptions opt;
    EXPECT_TRUE(checkHandles(input(GOOD), opt).empty()) << dump(checkHandles(input(GOOD), opt));
    std::string mirrors;
    for (int i = 0; i < 18; ++i)
        mirrors += R"({"partClassName": "Mirror", "x": 0.5, "y": 0.5, "radius": 0.05, "angle": 0, "backState": 1,
                       "rotationLocked": true, "maxDeltaRotation": "0.50000"},)";
    const std::string text = replaced(GOOD, "{\"partClassName\": \"Receiver\"", mirrors + "{\"partClassName\": \"Receiver\"");
    opt.screens = {{800, 600, 96}};
    const auto f = checkHandles(input(text), opt);
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f[0].check, 6);
    EXPECT_EQ(f[0].size, "800x600");
    EXPECT_NE(f[0].message.find("solved, Mirror's rotation handle lies"), std::string::npos) << dump(f);
    EXPECT_NE(f[0].message.find("closer than half a handle (24)"), std::string::npos) << dump(f);
}

TEST(LevelCheck, StatsCountPartsLocksAndKinds) {
    const auto s = levelStats(nlohmann::json::parse(GOOD));
    EXPECT_EQ(s.parts, 2);
    EXPECT_EQ(s.locks, 1);
    EXPECT_EQ(s.kinds, (std::vector<std::string>{"Emitter", "Receiver"}));
}

}  // namespace
}  // namespace lumora::levels
