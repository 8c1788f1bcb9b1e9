// The handle rules: clamping order, the rotation limit across +-pi, size
// bounds, parameter cycling and the changer icons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "base/random.h"
#include "game/optics/director.h"
#include "game/optics/emitter.h"
#include "game/optics/lens.h"
#include "game/optics/magnet.h"
#include "game/optics/mirror.h"
#include "game/optics/moderator.h"
#include "game/optics/prism.h"
#include "game/optics/receiver.h"
#include "game/optics/segment_black_body.h"
#include "game/space.h"
#include "view/controllers/handle_rules.h"

namespace lumora {
namespace {

// Checks the pure arithmetic behind the handles a player drags or taps. A finger position goes in
// with a part's locked limits, and a new position, angle or size comes out; no display is
// involved. Distances and diameters are locked as fractions of the space's diagonal and turns as
// fractions of pi, so the tests use a space whose diagonal is a round 1000. applyNextValue is the
// exception to the pure functions: it changes the part itself, moving currentValueID on and
// writing the value that belongs to it.
constexpr double PI = std::numbers::pi;

class HandleRules : public ::testing::Test {
protected:
    void SetUp() override { space.init(800, 600); }  // diag 1000
    // Must stay above space, which is built from it; members are initialised in order of
    // declaration.
    Xoshiro256 rng{1};
    Space space{rng};
};

TEST_F(HandleRules, DragInsideCircleFollowsFingerInWholeUnits) {
    Mirror m(400, 300, 30, 0);
    m.lockedPositionCenter = {400, 300};
    m.lockedPositionRadius = 0.1;  // R = 100
    // The finger is about 23 units from the centre, well inside R. The result is cut to whole
    // units, not rounded: 420.7 gives 420 and 310.9 gives 310.
    auto t = handles::dragTarget(m, 420.7, 310.9, 1.0, 40, space.w, space.h, space.diag);
    EXPECT_FALSE(t.outside);
    EXPECT_EQ(t.x, 420);
    EXPECT_EQ(t.y, 310);
    EXPECT_EQ(t.allowedRadius, 100);
}

TEST_F(HandleRules, DragBeyondCircleLandsOnCircleInFingerDirection) {
    Mirror m(400, 300, 30, 0);
    m.lockedPositionCenter = {400, 300};
    m.lockedPositionRadius = 0.1;
    // The finger is 300 to the right, so the part stops 100 from the centre, at 400 + 100.
    auto t = handles::dragTarget(m, 700, 300, 1.0, 40, space.w, space.h, space.diag);
    EXPECT_TRUE(t.outside);
    EXPECT_EQ(t.x, 500);
    EXPECT_EQ(t.y, 300);
    // Diagonal: truncated toward zero.
    t = handles::dragTarget(m, 0, 0, 1.0, 40, space.w, space.h, space.diag);
    // The finger is off by (-400, -300), a distance of 500, so the direction is (-0.8, -0.6) and
    // the part lands near (320, 240), far from the margins.
    EXPECT_EQ(t.x, std::trunc(400 - 0.8 * 100));
    EXPECT_EQ(t.y, std::trunc(300 - 0.6 * 100));
}

TEST_F(HandleRules, MarginComesAfterCircleAndMayLeaveIt) {
    Mirror m(20, 300, 10, 0);
    m.lockedPositionCenter = {20, 300};
    m.lockedPositionRadius = 0.1;
    // Finger at the very edge, inside the circle: the margin (40.9 -> 40) pushes it in.
    auto t = handles::dragTarget(m, 0, 300, 1.0, 40.9, space.w, space.h, space.diag);
    EXPECT_FALSE(t.outside);
    EXPECT_EQ(t.x, 40);
    // Finger far to the left and up: circle first, then the margin moves x
    // to 40, out of the circle's reach along that direction.
    t = handles::dragTarget(m, -500, 300, 1.0, 40, space.w, space.h, space.diag);
    EXPECT_TRUE(t.outside);
    // The circle alone would give 20 - 100 = -80. The margin is applied last and has the final
    // word, while outside still tells that the finger left the circle.
    EXPECT_EQ(t.x, 40);
    EXPECT_EQ(t.y, 300);
    // Bottom-right margins.
    Mirror n(790, 590, 10, 0);
    n.lockedPositionCenter = {790, 590};
    n.lockedPositionRadius = 0.1;
    t = handles::dragTarget(n, 799, 599, 1.0, 40, space.w, space.h, space.diag);
    // The finger is inside the circle, so only the margin acts: 800 - 40 and 600 - 40.
    EXPECT_EQ(t.x, 760);
    EXPECT_EQ(t.y, 560);
}

TEST_F(HandleRules, WideStageScalesFingerAndWidensRadius) {
    Mirror m(400, 300, 30, 0);
    m.lockedPositionCenter = {400, 300};
    m.lockedPositionRadius = 0.1;
    // Factor 0.5: stage (900, 600) is space (450, 300); R = 200.
    auto t = handles::dragTarget(m, 900, 600, 0.5, 40, space.w, space.h, space.diag);
    EXPECT_FALSE(t.outside);
    EXPECT_EQ(t.x, 450);
    // The allowed radius is reported in stage units: 100 in the space divided by the factor 0.5.
    // The finger's distance, 50 in the space, is within it.
    EXPECT_EQ(t.allowedRadius, 200);
}

// Angles are in radians, but maxDelta is a fraction of pi: 0.2 allows about 0.628 either way and
// 1.0 a full turn.
struct RotCase {
    const char* name;
    double original, maxDelta, fingerAngle, expected;
};

// The turn is measured the short way round and then clamped. For "clamped above" the finger asks
// for +1.5, is held to +0.628 and ends at 1.628. An unclamped result is brought into 0 to 2 pi, as
// in "wrap below zero", whereas "wrap clamped" expects 0.1 - 0.314 = -0.214, so callers may be
// given a negative angle.
TEST_F(HandleRules, RotationLimitHoldsAcrossPlusMinusPi) {
    const RotCase cases[] = {
        {"free within limit", 1.0, 0.2, 1.3, 1.3},
        {"clamped above", 1.0, 0.2, 2.5, 1.0 + 0.2 * PI},
        {"clamped below", 1.0, 0.2, 0.1, 1.0 - 0.2 * PI},
        // Original just above 0, finger just below 2pi: delta wraps to -0.2.
        {"wrap below zero", 0.1, 0.2, -0.1, 2 * PI - 0.1},
        // Original near 2pi, finger just past 0: delta wraps to +0.2.
        {"wrap above 2pi", 2 * PI - 0.1, 0.2, 0.1, 0.1},
        {"wrap clamped", 0.1, 0.1, -1.0, 0.1 - 0.1 * PI},
        {"free turn", 0.0, 1.0, PI - 0.01, PI - 0.01},
        {"free turn far side", 0.5, 1.0, -PI + 0.3, PI + 0.3},
    };
    for (const auto& c : cases) {
        Mirror m(400, 300, 30, c.original);
        // The limit is counted from originalRotation, so it is set explicitly.
        m.originalRotation = c.original;
        m.lockedMaxDeltaRotation = c.maxDelta;
        // The finger is given relative to the part's centre. The distance of 50 is arbitrary, as
        // only the direction counts.
        const double got =
            handles::rotationTarget(m, false, 50 * std::cos(c.fingerAngle), 50 * std::sin(c.fingerAngle));
        EXPECT_NEAR(got, c.expected, 1e-9) << c.name;
    }
}

TEST_F(HandleRules, EmitterRotationIsHeldInFront) {
    Emitter e(400, 300, 20, 0, 0, 3, Space::RED);
    e.originalRotation = 0;
    e.lockedMaxDeltaRotation = 1;
    // Finger straight below (+y, angle pi/2): emitter angle 0, which shines along +y.
    EXPECT_NEAR(handles::rotationTarget(e, true, 0, 60), 0, 1e-9);
    // Finger to the left (angle pi): emitter angle pi/2.
    EXPECT_NEAR(handles::rotationTarget(e, true, -60, 0), PI / 2, 1e-9);
    // Finger to the right (angle 0): candidate -pi/2 gains 2pi.
    EXPECT_NEAR(handles::rotationTarget(e, true, 60, 0), 1.5 * PI, 1e-9);
    // The handle sits 1.5 text-button heights in the emission direction (angle + pi/2).
    e.setAngle(0);
    // The last argument is the stage factor: 1.5 * 40 * 0.5 = 30.
    auto p = handles::rotatorPosition(e, true, 40, 0.5);
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 30, 1e-9);
}

TEST_F(HandleRules, SegmentRotatorAndScalerSitOnTheEnds) {
    Mirror m(400, 300, 30, 0.5);
    // The two handles take opposite ends of the segment, here near (26.3, 14.4) and (-26.3,
    // -14.4), so they cannot cover each other.
    auto r = handles::rotatorPosition(m, false, 40, 1);
    auto s = handles::scalerPosition(m, {});
    EXPECT_NEAR(r.x, 30 * std::cos(0.5), 1e-9);
    EXPECT_NEAR(r.y, 30 * std::sin(0.5), 1e-9);
    EXPECT_NEAR(s.x, -r.x, 1e-9);
    EXPECT_NEAR(s.y, -r.y, 1e-9);
    // The changer beside a segment's move handle: direction angle - pi/2, no stage factor.
    auto c = handles::changerPosition(m, true, true, {}, 40);
    // The distance is 1.5 text-button heights: 1.5 * 40 = 60.
    EXPECT_NEAR(c.x, 60 * std::cos(0.5 - PI / 2), 1e-9);
    EXPECT_NEAR(c.y, 60 * std::sin(0.5 - PI / 2), 1e-9);
    EXPECT_EQ(handles::changerPosition(m, true, false, {}, 40).x, 0);
}

TEST_F(HandleRules, RoundPartScalerAndChangerFaceEachOther) {
    Magnet g(400, 300, 50);
    // Only the direction of (0, -10) is used. Its length of 10 is stretched to the radius of 50,
    // and the changer takes the opposite point on the rim.
    auto s = handles::scalerPosition(g, {0, -10});
    auto c = handles::changerPosition(g, true, false, {0, -10}, 40);
    EXPECT_NEAR(s.x, 0, 1e-9);
    EXPECT_NEAR(s.y, -50, 1e-9);
    EXPECT_NEAR(c.x, 0, 1e-9);
    EXPECT_NEAR(c.y, 50, 1e-9);
}

TEST_F(HandleRules, SizeBoundsClampAndLowerWinsWhenCrossed) {
    Mirror m(400, 300, 30, 0);
    // The limits are diameters while scaleTarget returns half of one: 0.1 * 1000 / 2 = 25.
    m.lockedMinDiameter = 0.1;  // 25 units
    m.lockedMaxDiameter = 0.2;  // 50 units
    EXPECT_EQ(handles::scaleTarget(m, 30.9, 40.9, space.diag), 50);  // 30,40 -> 50
    EXPECT_EQ(handles::scaleTarget(m, 300, 0, space.diag), 50);
    EXPECT_EQ(handles::scaleTarget(m, 3, 4, space.diag), 25);
    EXPECT_EQ(handles::scaleTarget(m, 36, 0, space.diag), 36);
    // With the limits crossed, the upper one is applied first and the lower one after it, so 300
    // becomes 50 and then 75, and 1 becomes 75 as well.
    m.lockedMinDiameter = 0.3;  // 75 > max 50
    EXPECT_EQ(handles::scaleTarget(m, 300, 0, space.diag), 75);
    EXPECT_EQ(handles::scaleTarget(m, 1, 0, space.diag), 75);
}

TEST_F(HandleRules, NumericParametersCycleThroughFourValues) {
    Moderator mod(400, 300, 30, 0, 1);
    mod.lockedParameterType = ParamType::Force;
    mod.lockedParameterMin = 1;
    mod.lockedParameterMax = 4;
    // The range is split into three equal steps, giving 1, 2, 3 and 4. The index moves before the
    // value is taken, so the first press gives 2 and the fourth wraps round to the minimum.
    const double expected[] = {2, 3, 4, 1, 2, 3, 4, 1};
    for (double e : expected) {
        handles::applyNextValue(mod);
        EXPECT_DOUBLE_EQ(mod.speed, e);
    }
    EXPECT_EQ(mod.currentValueID, 0);

    Magnet g(400, 300, 50, 0);
    g.lockedParameterType = ParamType::Force;
    g.lockedParameterMin = -0.3;
    g.lockedParameterMax = 0.3;
    // The step is 0.6 / 3 = 0.2, so the second value is -0.3 + 0.2 = -0.1.
    handles::applyNextValue(g);
    EXPECT_NEAR(g.force, -0.1, 1e-12);

    // The same parameter type reaches a different field in each part: IOR sets spread on a prism
    // and ior on a lens.
    Prism pr(400, 300, 30, 0, 0.1);
    pr.lockedParameterType = ParamType::IOR;
    pr.lockedParameterMin = 0.1;
    pr.lockedParameterMax = 0.4;
    handles::applyNextValue(pr);
    EXPECT_NEAR(pr.spread, 0.2, 1e-12);

    Lens l(400, 300, 30, 0, 1);
    l.lockedParameterType = ParamType::IOR;
    l.lockedParameterMin = 0;
    l.lockedParameterMax = 3;
    handles::applyNextValue(l);
    EXPECT_DOUBLE_EQ(l.ior, 1);
}

TEST_F(HandleRules, ColourAndBackStateButtonsRepeatAfterTheirCycle) {
    Emitter e(400, 300, 20, 0, 0, 3, Space::RED);
    e.lockedParameterType = ParamType::ColorPicker3;
    const std::uint32_t three[] = {Space::BLUE, Space::GREEN, Space::RED, Space::BLUE};
    for (auto c : three) {
        handles::applyNextValue(e);
        EXPECT_EQ(e.color, c);
    }
    // The emitter is blue at this point, and the next press gives blue again: the colour follows
    // from the index, not from the colour the part has.
    e.currentValueID = 0;
    e.lockedParameterType = ParamType::ColorPicker4;
    const std::uint32_t four[] = {Space::BLUE, Space::GREEN, Space::WHITE, Space::RED, Space::BLUE};
    for (auto c : four) {
        handles::applyNextValue(e);
        EXPECT_EQ(e.color, c);
    }

    // Starts from BACK_TRANSPARENT, yet the first press gives 2: here too the index decides, not
    // the present state.
    Mirror m(400, 300, 30, 0, Mirror::BACK_TRANSPARENT);
    m.lockedParameterType = ParamType::OnewayBlackBack;
    const int backs[] = {2, 3, 1, 2};
    for (int b : backs) {
        handles::applyNextValue(m);
        EXPECT_EQ(m.backState, b);
        EXPECT_EQ(handles::changerIcon(m), "OnewayBlackBack" + std::to_string(b));
    }

    // A plain on-off flag. It borrows the mirror's pictures, number 2 while off and number 3 once
    // oneway is set.
    SegmentBlackBody sb(400, 300, 30, 0, false);
    sb.lockedParameterType = ParamType::BackBlack;
    EXPECT_EQ(handles::changerIcon(sb), "OnewayBlackBack2");
    handles::applyNextValue(sb);
    EXPECT_TRUE(sb.oneway);
    EXPECT_EQ(handles::changerIcon(sb), "OnewayBlackBack3");

    Director d(400, 300, 30, 0);
    d.lockedParameterType = ParamType::Concentrator;
    handles::applyNextValue(d);
    EXPECT_TRUE(d.isConcentrator);
    // An empty name means there is no icon for this parameter, though the press still works.
    EXPECT_EQ(handles::changerIcon(d), "");

    Receiver r(400, 300, 30, Space::RED);
    r.lockedParameterType = ParamType::Transparent;
    handles::applyNextValue(r);
    EXPECT_TRUE(r.transparent);
}

TEST_F(HandleRules, UnknownOrMisplacedParameterTypesAreErrors) {
    Mirror m(400, 300, 30, 0);
    m.lockedParameterType = ParamType::Transparent;  // a receiver's toggle
    try {
        handles::applyNextValue(m);
        FAIL();
    } catch (const std::runtime_error& e) {
        // The text holds the parameter's name with its UI_ prefix, so changing those names breaks
        // this check.
        EXPECT_STREQ(e.what(), "Unhandled parameter: UI_Transparent");
    }
    m.lockedParameterType = ParamType::None;
    EXPECT_THROW(handles::applyNextValue(m), std::runtime_error);
    // BackBlack is valid for a SegmentBlackBody, so the error depends on the pairing of part and
    // type, not on the type alone.
    m.lockedParameterType = ParamType::BackBlack;  // a mirror has no one-way flag
    EXPECT_THROW(handles::applyNextValue(m), std::runtime_error);
}

TEST_F(HandleRules, ChangerIconNames) {
    struct Case {
        std::unique_ptr<AbstractOpt> part;
        ParamType type;
        int id;
        const char* icon;
    };
    // Most names are a stem plus currentValueID. The colour pickers differ: their digit is the
    // number of colours, so ID 2 still gives color3. The stem can depend on the part, as IOR is
    // spread on a prism but ior on a lens, and Diffuser shares the ior stem.
    Case cases[] = {
        {std::make_unique<Emitter>(400, 300, 20, 0, 0, 3, Space::RED), ParamType::ColorPicker3, 2, "color3"},
        {std::make_unique<Emitter>(400, 300, 20, 0, 0, 3, Space::RED), ParamType::ColorPicker4, 1, "color4"},
        {std::make_unique<Emitter>(400, 300, 20, 0, 0, 3, Space::RED), ParamType::Force, 3, "speed3"},
        {std::make_unique<Emitter>(400, 300, 20, 0, 0, 3, Space::RED), ParamType::Flux, 1, "flux1"},
        {std::make_unique<Emitter>(400, 300, 20, 0, 0, 3, Space::RED), ParamType::Diffuser, 2, "ior2"},
        {std::make_unique<Director>(400, 300, 30, 0), ParamType::EmittingWidth, 0, "concentrator0"},
        {std::make_unique<Prism>(400, 300, 30, 0), ParamType::IOR, 1, "spread1"},
        {std::make_unique<Prism>(400, 300, 30, 0), ParamType::Separator, 2, "separation2"},
        {std::make_unique<Lens>(400, 300, 30, 0), ParamType::IOR, 3, "ior3"},
        {std::make_unique<Receiver>(400, 300, 30, Space::RED), ParamType::Transparent, 0, ""},
    };
    // Taken by reference, since a Case owns its part through a unique_ptr and cannot be copied.
    for (auto& c : cases) {
        c.part->lockedParameterType = c.type;
        c.part->currentValueID = c.id;
        EXPECT_EQ(handles::changerIcon(*c.part), c.icon) << paramTypeName(c.type);
    }
}

TEST_F(HandleRules, MagnetOffsetTable) {
    struct Case {
        std::array<double, 4> values;
        int k;
    };
    // The offset picks where a run of four icons starts, so that the sign of each force matches
    // its picture. Four negative values start at 0, four positive ones at 4, and each negative
    // value moves the start down by one.
    const Case cases[] = {
        {{-0.4, -0.3, -0.2, -0.1}, 0}, {{-0.3, -0.2, -0.1, 0.1}, 1}, {{-0.3, -0.1, 0.1, 0.3}, 2},
        {{-0.1, 0.1, 0.2, 0.3}, 3},    {{0.1, 0.2, 0.3, 0.4}, 4},
        // A force of exactly 0 counts as attracting: 4 minus the negative values.
        {{0, 0.1, 0.2, 0.3}, 4},        {{-0.2, 0, 0.2, 0.4}, 3},  {{-0.3, -0.2, 0, 0.2}, 2},
        {{-0.3, -0.2, -0.1, 0}, 1},     {{0, 0, 0, 0}, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(handles::magnetIconOffset(c.values), c.k) << c.values[0] << " " << c.values[1];

    Magnet g(400, 300, 50);
    g.lockedParameterType = ParamType::Force;
    g.lockedParameterValues = {-0.3, -0.1, 0.1, 0.3};
    for (int id = 0; id < 4; ++id) {
        g.currentValueID = id;
        // Two of the four values are negative, so the offset is 2 and the IDs 0 to 3 give magnet2
        // to magnet5.
        EXPECT_EQ(handles::changerIcon(g), "magnet" + std::to_string(2 + id));
    }
}

}  // namespace
}  // namespace lumora
