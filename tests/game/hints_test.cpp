#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "fixture.h"
#include "game/hints.h"

namespace lumora::test {
namespace {

constexpr double PI = std::numbers::pi;
using HintsTest = SpaceFixture;
using hints::Property;

// A mirror whose angle is locked and scrambled by `off` radians.
Mirror* turned(SpaceFixture& f, double off, int backState = Mirror::BACK_MIRROR, double maxDelta = 1) {
    auto* m = f.add<Mirror>(500, 300, 20, 1.0, backState);
    m->rotationLocked = true;
    // The limit counts in half turns: 1 allows a turn of pi, 0.6 a turn of 0.6 pi.
    m->lockedMaxDeltaRotation = maxDelta;
    m->originalRotation = 1.0;
    m->setAngle(1.0 + off);
    return m;
}

TEST_F(HintsTest, EachPropertyIsMeasuredFromZeroToOne) {
    auto* m = add<Mirror>(500, 300, 40, 0);
    m->positionLocked = true;
    m->lockedPositionCenter = {500, 300};
    m->lockedPositionRadius = 0.1;  // R = 128
    m->originalPosition = {500, 300};
    // 64 units from the solved place, out of the 128 allowed, gives 0.5.
    m->setX(564);
    EXPECT_DOUBLE_EQ(hints::offset(*m, Property::Position, space->diag), 0.5);
    m->setX(5000);
    EXPECT_DOUBLE_EQ(hints::offset(*m, Property::Position, space->diag), 1);  // beyond R counts as 1

    m->diameterLocked = true;
    m->lockedMinDiameter = 0.1;
    m->lockedMaxDiameter = 0.3;  // range 0.2 * 1280 * 0.25 = 64
    m->originalDiameter = 40;
    // 16 units above the solved 40, over a range of 64, gives 0.25. The radius is compared with
    // originalDiameter as it stands, without doubling.
    m->setRadius(56);
    EXPECT_DOUBLE_EQ(hints::offset(*m, Property::Radius, space->diag), 0.25);
    // A lock the part does not have is always solved.
    EXPECT_EQ(hints::offset(*m, Property::Angle, space->diag), 0);
    EXPECT_EQ(hints::offset(*m, Property::Parameter, space->diag), 0);
}

// Both kinds of mirror divide by pi. A two-sided one is at most a quarter turn from an angle that
// looks solved, so its offset cannot pass 0.5.
TEST_F(HintsTest, AnglesCountTheShorterTurnAndTwoSidedMirrorsModuloAHalfTurn) {
    struct Case {
        double off;
        int back;
        double want;
    } cases[] = {
        {0.5, Mirror::BACK_BLACK, 0.5 / PI},
        {-0.5, Mirror::BACK_BLACK, 0.5 / PI},
        {PI - 0.25, Mirror::BACK_BLACK, (PI - 0.25) / PI},
        {PI - 0.25, Mirror::BACK_MIRROR, 0.25 / PI},  // a half turn looks solved
        {PI, Mirror::BACK_MIRROR, 0},
    };
    for (const Case& c : cases) {
        // Drops the mirror of the case before, so the space holds one part at a time.
        space->reset();
        Mirror* m = turned(*this, c.off, c.back);
        EXPECT_NEAR(hints::offset(*m, Property::Angle, space->diag), c.want, 1e-9) << c.off << " back " << c.back;
    }
}

TEST_F(HintsTest, TwoSidedMirrorGoesToTheNearerSolvedAngleWithinItsLimit) {
    Mirror* m = turned(*this, PI - 0.25);
    // The mirror stands at 1.0 + pi - 0.25, so 1.0 + pi is 0.25 away and 1.0 is almost a half turn
    // away. A limit of 1 just admits the half turn.
    EXPECT_NEAR(hints::solvedFix(*m, 0, Property::Angle).value, 1.0 + PI, 1e-9);
    space->reset();
    // 0.6 pi from solved: the half turn is nearer but beyond the 0.6 pi limit.
    m = turned(*this, 0.6 * PI, Mirror::BACK_MIRROR, 0.6);
    EXPECT_NEAR(hints::solvedFix(*m, 0, Property::Angle).value, 1.0, 1e-9);
}

TEST_F(HintsTest, TheFarthestPropertyWinsAndTiesGoToTheFirstPart) {
    Mirror* a = turned(*this, PI / 4, Mirror::BACK_BLACK);  // 0.25
    Mirror* b = turned(*this, PI / 2, Mirror::BACK_BLACK);  // 0.5
    auto fix = hints::next(space->optics, space->diag);
    ASSERT_TRUE(fix);
    // The part is given as its index in the optics list, so the second mirror is 1.
    EXPECT_EQ(fix->part, 1);
    EXPECT_EQ(fix->property, Property::Angle);
    a->setAngle(1.0 + PI / 2);
    fix = hints::next(space->optics, space->diag);
    ASSERT_TRUE(fix);
    EXPECT_EQ(fix->part, 0);  // a tie
    a->setAngle(1.0);
    b->setAngle(1.0);
    EXPECT_FALSE(hints::next(space->optics, space->diag));  // all solved: no hint
}

TEST_F(HintsTest, AParameterIsOffUntilItsSolvedValueAndTheHintSetsTheButtonIndex) {
    auto* g = add<Magnet>(500, 300, 50, 0.2);
    g->parameterLocked = true;
    g->lockedParameterType = ParamType::Force;
    g->lockedParameterMin = -0.6;
    g->lockedParameterMax = 0.6;
    g->lockedParameterValues = {-0.6, -0.2, 0.2, 0.6};
    g->originalParameter = 0.2;
    g->hasOriginalParameter = true;
    g->currentValueID = 0;
    g->applyParameterValue(-0.6);
    EXPECT_EQ(hints::offset(*g, Property::Parameter, space->diag), 1);
    const auto fix = hints::next(space->optics, space->diag);
    ASSERT_TRUE(fix);
    EXPECT_EQ(fix->property, Property::Parameter);
    hints::applyParameter(*g, fix->value);
    EXPECT_EQ(g->currentValueID, 2);
    EXPECT_DOUBLE_EQ(g->force, 0.2);
    EXPECT_EQ(hints::offset(*g, Property::Parameter, space->diag), 0);
}

TEST_F(HintsTest, AColourHintTakesThePaletteIndex) {
    auto* f = add<ColorFilter>(500, 300, 30, 0, Space::GREEN);
    f->parameterLocked = true;
    f->lockedParameterType = ParamType::ColorPicker3;
    f->originalParameter = Space::GREEN;
    f->hasOriginalParameter = true;
    f->applyParameterValue(Space::RED);
    f->currentValueID = 0;
    EXPECT_EQ(hints::offset(*f, Property::Parameter, space->diag), 1);
    hints::applyParameter(*f, Space::GREEN);
    EXPECT_EQ(f->currentValueID, 2);  // RED, BLUE, GREEN
    EXPECT_EQ(f->color, Space::GREEN);
}

}  // namespace
}  // namespace lumora::test

namespace lumora::test {
namespace {

// Light from the left meets a mirror that sends it up into a receiver; a
// lens stands far off the beam. Its scrambled refraction counts as farthest
// off (1 on the scale), yet only the mirror's turn brings light.
TEST_F(HintsTest, TheHintIsTheFixThatBringsTheReceiversLight) {
    const std::string level = R"({"screenHeight": 768, "optics": [
        {"partClassName": "Emitter", "x": 0.1, "y": 0.5, "radius": 0.01, "angle": 4.71239,
         "spread": 0, "speed": 6, "color": 16716049, "flux": 3},
        {"partClassName": "Mirror", "x": 0.5, "y": 0.5, "radius": 0.04, "angle": -0.7854, "backState": 1,
         "rotationLocked": true, "maxDeltaRotation": "1.00000"},
        {"partClassName": "Lens", "x": 0.85, "y": 0.85, "radius": 0.04, "angle": 0, "ior": -1,
         "lockedParameterType": "UI_IOR", "lockedParameterMin": -1, "lockedParameterMax": 1},
        {"partClassName": "Receiver", "x": 0.5, "y": 0.15, "radius": 0.03, "color": 16716049,
         "targetPhotonsPerFrame": 1, "transparent": false, "breakable": false, "speedSensitive": false}]})";
    LevelLoader::loadFromString(*space, level);
    auto* mirror = dynamic_cast<Mirror*>(space->optics[1]);
    AbstractOpt* lens = space->optics[2];
    ASSERT_TRUE(mirror && lens);
    const double solved = mirror->angle;
    mirror->originalRotation = solved;
    mirror->setAngle(solved + 0.5);
    const double scrambled = mirror->angle;
    lens->originalParameter = lens->parameterValue();
    lens->hasOriginalParameter = true;
    hints::applyParameter(*lens, 1);

    const auto farthest = hints::next(space->optics, space->diag);
    ASSERT_TRUE(farthest);
    EXPECT_EQ(farthest->part, 2) << "by distance alone the lens comes first";

    const int photonsBefore = int(space->photons.size());
    const auto hint = hints::nextByEffect(*space, level);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->part, 1);
    EXPECT_EQ(hint->property, Property::Angle);
    EXPECT_NEAR(hint->value, solved, 1e-9);
    // The trial runs on a copy: the live space is as it was.
    EXPECT_EQ(int(space->photons.size()), photonsBefore);
    EXPECT_EQ(mirror->angle, scrambled);

    // With the mirror put back only the lens is left, and it is the hint.
    mirror->setAngle(solved);
    const auto last = hints::nextByEffect(*space, level);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->part, 2);
    // A text that builds other parts falls back to the distance.
    const auto fallback = hints::nextByEffect(*space, R"({"optics": []})");
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->part, 2);
}

}  // namespace
}  // namespace lumora::test
