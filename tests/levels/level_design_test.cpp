// The design figures: each emitter's light traced alone in the solved
// layout, and a small fixture level that fails each design check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_design.h"

namespace lumora::levels {
namespace {

// An emitter at (x, y) shining right, with its receiver `gap` further on.
std::string beam(double x, double y, double gap, const std::string& locks = "") {
    char buf[640];
    std::snprintf(buf, sizeof buf,
                  R"({"partClassName": "Emitter", "x": %g, "y": %g, "radius": 0.008, "angle": -1.5668,
                      "spread": 0, "speed": 6, "color": 16716049, "flux": 2%s},
                     {"partClassName": "Receiver", "x": %g, "y": %g, "radius": 0.03, "color": 16716049,
                      "targetPhotonsPerFrame": 1, "transparent": false, "breakable": false,
                      "speedSensitive": false})",
                  x, y, locks.c_str(), x + gap, y);
    return buf;
}

LevelInput level(const std::string& parts) {
    LevelInput in;
    in.name = "fixture";
    in.text = R"({"screenHeight": 768, "optics": [)" + parts + "]}";
    return in;
}

DesignFigures figures(const std::string& parts) { return designFigures(level(parts), {1024, 768}, 1); }

bool fails(const DesignFigures& d, int part, const std::string& text) {
    for (const auto& f : d.failures)
        if (f.check == 7 && f.part == part && f.message.find(text) != std::string::npos) return true;
    return false;
}

std::string dump(const DesignFigures& d) {
    std::string s;
    for (const auto& f : d.failures) s += f.line() + "\n";
    return s;
}

const char* ROT = R"(, "rotationLocked": true, "maxDeltaRotation": "0.50000")";

TEST(LevelDesign, OneBeamIsOneSubPuzzleWithItsLocks) {
    const auto d = figures(beam(0.15, 0.5, 0.45, ROT));
    ASSERT_TRUE(d.measured);
    EXPECT_EQ(d.emitters, 1);
    EXPECT_EQ(d.subPuzzles, 1);
    EXPECT_EQ(d.coupledLocks, 1);
    EXPECT_TRUE(d.idleParts.empty());
    EXPECT_TRUE(d.sharedParts.empty());
    EXPECT_GT(d.turns, 0);
    EXPECT_EQ(d.turnsNearSolved, 0);  // half a turn either way, 0.2 pi at least
    EXPECT_TRUE(d.failures.empty()) << dump(d);
}

TEST(LevelDesign, ThreeUnconnectedBeamsAreThreeSubPuzzles) {
    const auto d = figures(beam(0.15, 0.25, 0.3, ROT) + "," + beam(0.15, 0.5, 0.3, ROT) + "," + beam(0.15, 0.75, 0.3));
    EXPECT_EQ(d.subPuzzles, 3);
    EXPECT_EQ(d.coupledLocks, 1);
    EXPECT_TRUE(fails(d, -1, "3 independent sub-puzzles, more than 2")) << dump(d);
}

// Two emitters feeding one receiver: one sub-puzzle, the receiver handles
// both beams, and the locks of both emitters count together.
TEST(LevelDesign, BeamsMeetingOnOnePartAreOneSubPuzzle) {
    const std::string second = R"({"partClassName": "Emitter", "x": 0.6, "y": 0.1, "radius": 0.008,
        "angle": 0.0, "spread": 0, "speed": 6, "color": 16716049, "flux": 2)" +
                               std::string(ROT) + "}";
    const auto d = figures(beam(0.15, 0.5, 0.45, ROT) + "," + second);
    EXPECT_EQ(d.subPuzzles, 1);
    EXPECT_EQ(d.coupledLocks, 2);
    EXPECT_EQ(d.sharedParts, std::vector<int>{1});
}

TEST(LevelDesign, PartsNoLightChangesAreIdle) {
    const std::string parts =
        beam(0.15, 0.5, 0.45) +
        R"(, {"partClassName": "Mirror", "x": 0.5, "y": 0.15, "radius": 0.03, "angle": 0.5, "backState": 1},
             {"partClassName": "RoundBlackBody", "x": 0.5, "y": 0.85, "radius": 0.03},
             {"partClassName": "Moderator", "x": 0.4, "y": 0.5, "radius": 0.04, "angle": 1.5748, "speed": 1})";
    const auto d = figures(parts);
    // The stray absorber is allowed; the mirror and the moderator at
    // factor 1 (light crosses it unchanged) are not.
    EXPECT_EQ(d.idleParts, (std::vector<int>{2, 4}));
    EXPECT_TRUE(fails(d, 2, "Mirror: no light changes it in the solved layout")) << dump(d);
    EXPECT_TRUE(fails(d, 4, "Moderator: its solved factor 1 does nothing")) << dump(d);
}

// A two-sided mirror free to turn a whole half turn looks solved again in
// about 7 % of the scrambles; stopped at 0.9 pi it never does.
TEST(LevelDesign, TurnsThatLandNearSolvedFailTheDesignCheck) {
    auto withMirror = [&](const char* range) {
        return beam(0.15, 0.5, 0.45) +
               R"(, {"partClassName": "Mirror", "x": 0.5, "y": 0.15, "radius": 0.03, "angle": 0.5, "backState": 1,
                     "rotationLocked": true, "maxDeltaRotation": ")" +
               range + "\"}";
    };
    const auto full = figures(withMirror("1.00000"));
    EXPECT_NEAR(double(full.turnsNearSolved) / full.turns, 0.0675, 0.015);
    EXPECT_TRUE(fails(full, -1, "% of scrambled turns land within 10 degrees of solved, 5 % at most")) << dump(full);
    const auto short_ = figures(withMirror("0.90000"));
    EXPECT_EQ(short_.turnsNearSolved, 0);
}

// A two-sided mirror that may turn past a quarter turn can look solved the
// other way round; its limit then stops the player short of it.
TEST(LevelDesign, HalfTurnPartsStayWithinAQuarterTurn) {
    auto withMirror = [&](const char* range, int back) {
        return beam(0.15, 0.5, 0.45) + R"(, {"partClassName": "Mirror", "x": 0.5, "y": 0.15, "radius": 0.03, "angle": 0.5,
                     "backState": )" + std::to_string(back) + R"(, "rotationLocked": true, "maxDeltaRotation": ")" + range + "\"}";
    };
    const auto wide = figures(withMirror("0.90000", 1));
    EXPECT_GT(wide.turnsPastQuarter, 0);
    EXPECT_TRUE(fails(wide, -1, "a quarter turn or more from solved")) << dump(wide);
    EXPECT_EQ(figures(withMirror("0.45000", 1)).turnsPastQuarter, 0);
    // A black back tells the two ways apart.
    EXPECT_EQ(figures(withMirror("0.90000", 2)).turnsPastQuarter, 0);
}

// Pack 10's disc must act on a solved beam: on it or just beside it passes,
// far off it fails.
TEST(LevelDesign, CentrepieceMustMeetASolvedBeam) {
    auto withDisc = [&](double y) {
        LevelInput in = level(beam(0.15, 0.5, 0.6) + R"(, {"partClassName": "RoundBlackBody", "x": 0.5, "y": )" +
                              std::to_string(y) + R"(, "radius": 0.03})");
        in.id = 149;
        return designFigures(in, {1024, 768}, 1);
    };
    const auto near = withDisc(0.55);
    EXPECT_TRUE(near.centrepieceActs) << dump(near);
    const auto far = withDisc(0.15);
    EXPECT_EQ(far.centrepiece, 2);
    EXPECT_FALSE(far.centrepieceActs);
    EXPECT_TRUE(fails(far, 2, "no solved beam touches the centrepiece")) << dump(far);
    // Outside pack 10 a disc is only a wall.
    EXPECT_FALSE(fails(figures(beam(0.15, 0.5, 0.6) + R"(, {"partClassName": "RoundBlackBody", "x": 0.5, "y": 0.15, "radius": 0.03})"),
                       2, "centrepiece"));
}

TEST(LevelDesign, MirrorImagesAreTheSameLayout) {
    const auto a = nlohmann::json::parse(level(beam(0.15, 0.3, 0.45)).text);
    const auto mirrored = nlohmann::json::parse(level(beam(0.85, 0.7, -0.45)).text);  // x -> 1 - x, y -> 1 - y
    const auto other = nlohmann::json::parse(level(beam(0.3, 0.5, 0.2)).text);
    EXPECT_DOUBLE_EQ(similarity(a, a), 1);
    EXPECT_DOUBLE_EQ(similarity(a, mirrored), 1);
    EXPECT_LT(similarity(a, other), SAME_LAYOUT);
}

TEST(LevelDesign, VariantsNameTheFormsUsed) {
    const auto j = nlohmann::json::parse(level(beam(0.15, 0.5, 0.45) + R"(,
        {"partClassName": "Mirror", "x": 0.5, "y": 0.15, "radius": 0.03, "angle": 0.5, "backState": 2},
        {"partClassName": "Lens", "x": 0.5, "y": 0.85, "radius": 0.03, "angle": 0.5, "ior": -0.5},
        {"partClassName": "Magnet", "x": 0.8, "y": 0.85, "radius": 0.1, "force": -0.2})").text);
    EXPECT_EQ(variantsOf(j), (std::vector<std::string>{"black-backed mirror", "negative lens", "repelling magnet"}));
}

}  // namespace
}  // namespace lumora::levels
