// What a player can reach: screen sizes, the first side of a circular
// part's rim handles, and how a level's handles settle.
#include <gtest/gtest.h>

#include <cmath>

#include "fixture.h"
#include "game/reach.h"

namespace lumora::test {
namespace {

using reach::Handle;
using reach::HandleSpot;
using ReachTest = SpaceFixture;

TEST(Reach, ScreensGiveTheirSpaceAndButtons) {
    struct Case {
        int w, h;
        double dpi;
        double f;
        unsigned sw, sh;
        double text, round;
    } cases[] = {
        {800, 600, 96, 1, 800, 600, 36, 48},
        {1024, 768, 96, 1, 1024, 768, 0.06 * 768, 0.08 * 768},
        {1920, 1080, 96, 1024.0 / 1920, 1024, 576, 0.06 * 1080, 0.08 * 1080},
        {1920, 1080, 400, 1024.0 / 1920, 1024, 576, 0.08 * 1080, 0.11 * 1080},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const reach::Screen s = reach::screenFor(c.w, c.h, c.dpi);
        EXPECT_DOUBLE_EQ(s.f, c.f);
        EXPECT_EQ(s.spaceW, c.sw);
        EXPECT_EQ(s.spaceH, c.sh);
        EXPECT_DOUBLE_EQ(s.textButtonHeight, c.text);
        EXPECT_DOUBLE_EQ(s.roundButtonHeight, c.round);
        EXPECT_DOUBLE_EQ(s.handleSide(), c.round * c.f);
    }
    EXPECT_EQ(reach::dragMargin(64.8), 64);
}

TEST_F(ReachTest, RimHandlesFaceTheMiddleUnlessThatLeavesOneOffTheSpace) {
    // Toward the middle fits: the vector is kept exactly.
    auto* small = add<Magnet>(300, 300, 50);
    small->diameterLocked = true;
    small->parameterLocked = true;
    const reach::Vec v = reach::firstRimTouch(*small, 1024, 768, 30);
    EXPECT_EQ(v.x, 512 - 300);
    EXPECT_EQ(v.y, 384 - 300);
    // A wide magnet low in the space: toward the middle is straight up, which
    // puts the parameter button 260 units below, off the space. The turn
    // found keeps both buttons wholly on (30 units in: half a handle).
    auto* wide = add<Magnet>(512, 600, 260);
    wide->diameterLocked = true;
    wide->parameterLocked = true;
    const reach::Vec t = reach::firstRimTouch(*wide, 1024, 768, 30);
    const double phi = std::atan2(t.y, t.x);
    for (double a : {phi, phi + std::acos(-1.0)}) {
        const double x = 512 + 260 * std::cos(a), y = 600 + 260 * std::sin(a);
        EXPECT_GE(x, 30);
        EXPECT_LE(x, 1024 - 30);
        EXPECT_GE(y, 30);
        EXPECT_LE(y, 768 - 30);
    }
}

TEST(Reach, SettleMovesOnlyTheLaterOfTwoHandlesAndBringsStraysIn) {
    const reach::Screen s = reach::screenFor(800, 600, 96);  // handles 48 units wide
    std::vector<HandleSpot> spots{
        {0, Handle::Changer, {400, 300}},  // first at the spot: stays
        {1, Handle::Changer, {400, 300}},  // same spot: aside toward the middle? it is the middle
        {2, Handle::Dragger, {100, 100}},  // alone: stays
        {3, Handle::Changer, {100, 611}},  // below the space: comes in
        {4, Handle::Scaler, {110, 110}},   // within half a handle of 2: moves away from it
    };
    reach::settle(spots, s);
    EXPECT_EQ(spots[0].at.x, 400);
    EXPECT_EQ(spots[0].at.y, 300);
    EXPECT_NEAR(std::hypot(spots[1].at.x - 400, spots[1].at.y - 300), 48, 1e-9);
    EXPECT_EQ(spots[2].at.x, 100);
    EXPECT_EQ(spots[2].at.y, 100);
    EXPECT_EQ(spots[3].at.x, 100);
    EXPECT_EQ(spots[3].at.y, 600 - 24);
    EXPECT_NEAR(spots[4].at.x, 100 + 48 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(spots[4].at.y, 100 + 48 / std::sqrt(2.0), 1e-9);
    for (std::size_t i = 0; i < spots.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GE(std::hypot(spots[i].at.x - spots[j].at.x, spots[i].at.y - spots[j].at.y), 24);
}

TEST_F(ReachTest, PartHandlesComeInTheOrderTheyAreMade) {
    auto* m = add<Mirror>(400, 300, 40, 0);
    m->positionLocked = m->rotationLocked = m->diameterLocked = m->parameterLocked = true;
    const auto spots = reach::partHandles(*m, 7, {}, reach::screenFor(800, 600, 96));
    ASSERT_EQ(spots.size(), 4u);
    EXPECT_EQ(spots[0].kind, Handle::Dragger);
    EXPECT_EQ(spots[1].kind, Handle::Rotator);
    EXPECT_DOUBLE_EQ(spots[1].at.x, 440);  // end A
    EXPECT_EQ(spots[2].kind, Handle::Scaler);
    EXPECT_DOUBLE_EQ(spots[2].at.x, 360);  // end B
    EXPECT_EQ(spots[3].kind, Handle::Changer);
    EXPECT_NEAR(spots[3].at.y, 300 - 1.5 * 36, 1e-9);  // beside the move handle
    EXPECT_EQ(spots[3].part, 7);
}

}  // namespace
}  // namespace lumora::test
