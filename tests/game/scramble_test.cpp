/*
 * Checks how locked properties of a part are scrambled, using a scripted random source so that
 * each outcome can be worked out by hand. A test sets the lock fields, pushes the draws it wants
 * and calls applyRandomValues, which takes them in order and redraws while a candidate is too
 * close to the solved value or not allowed. The solved values are kept in the original... fields.
 * The order and number of draws are part of what is tested: an extra draw in the code shifts the
 * ones after it. applyParameterValue is also called directly, to see which property each parameter
 * type sets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "fixture.h"

namespace lumora::test {
namespace {

constexpr double PI = std::numbers::pi;
using ScrambleTest = SpaceFixture;

// Each try takes two draws, first the direction as a fraction of a full turn, then the distance as
// a fraction of R. R is the locked radius times the space's diagonal: 0.1 * 1280 = 128.
TEST_F(ScrambleTest, PositionRedrawsUntilFarEnoughAndInside) {
    auto* m = add<Mirror>(500, 300, 20, 0);
    m->positionLocked = true;
    m->lockedPositionCenter = {500, 300};
    m->lockedPositionRadius = 0.1;  // R = 128
    // 1st: too near (rho 0.1 R < 0.3 R); 2nd: accepted at 0.5 R along +x.
    rng.push({0.0, 0.1, 0.0, 0.5});
    m->applyRandomValues(*space);
    EXPECT_EQ(m->originalPosition.x, 500);
    EXPECT_DOUBLE_EQ(m->x, 500 + 64);
    EXPECT_DOUBLE_EQ(m->y, 300);
    // An empty queue proves that exactly two tries were made.
    EXPECT_EQ(rng.values.size(), 0u);
}

TEST_F(ScrambleTest, PositionOutsideTheSpaceIsRedrawn) {
    auto* m = add<Mirror>(1000, 300, 20, 0);
    m->positionLocked = true;
    m->lockedPositionCenter = {1000, 300};
    m->lockedPositionRadius = 0.1;  // R = 128
    // Both tries lie 0.9 R away, so the distance rule accepts them and only the space's edge can
    // refuse the first, at 1115.2 in a space 1024 wide.
    rng.push({0.0, 0.9, 0.5, 0.9});  // +x by 115 (outside), then -x by 115
    m->applyRandomValues(*space);
    EXPECT_NEAR(m->x, 1000 - 0.9 * 128, 1e-9);
}

TEST_F(ScrambleTest, PositionInTheEdgeMarginIsRedrawn) {
    // The usable width now ends at 1024 - 40 = 984, so 1015.2 is refused although it is still on
    // the space.
    space->scrambleMargin = 40;
    auto* m = add<Mirror>(900, 300, 20, 0);
    m->positionLocked = true;
    m->lockedPositionCenter = {900, 300};
    m->lockedPositionRadius = 0.1;  // R = 128
    rng.push({0.0, 0.9, 0.5, 0.9});  // +x to 1015 (inside, but in the margin), then -x
    m->applyRandomValues(*space);
    EXPECT_NEAR(m->x, 900 - 0.9 * 128, 1e-9);
}

// All three locks can never be met, so each loop has to stop by itself and leave the solved value,
// not its last candidate.
TEST_F(ScrambleTest, ImpossibleLocksGiveUpAndKeepSolvedValues) {
    auto* m = add<Mirror>(500, 300, 20, 0.7);
    m->positionLocked = true;
    m->lockedPositionCenter = {-5000, -5000};  // the whole circle lies outside
    m->lockedPositionRadius = 0.1;
    m->diameterLocked = true;
    // A locked diameter is a fraction of a quarter of the diagonal, 320 units here. With minimum
    // and maximum both at 20 / 320, each candidate is 20 again and never differs enough.
    m->lockedMinDiameter = m->lockedMaxDiameter = 20.0 / (1280 * 0.25);  // exactly the solved size
    m->rotationLocked = true;
    m->lockedMaxDeltaRotation = 0.5;
    // Zero draws: every rotation candidate equals the solved angle.
    for (int i = 0; i < 6000; ++i) rng.values.push_back(0.0);
    space->applyRandomValues();
    EXPECT_EQ(m->x, 500);
    EXPECT_EQ(m->y, 300);
    EXPECT_EQ(m->radius, 20);
    EXPECT_EQ(m->angle, 0.7);
    // Each loop stopped after its fixed number of draws.
    const int N = AbstractOpt::MAX_SCRAMBLE_DRAWS;
    // Per try, position takes two draws, diameter one and rotation two, which gives the three
    // terms in N.
    EXPECT_EQ(rng.draws, 512 + 2 * N + N + 2 * N);
    space->update();  // the level still runs
}

TEST_F(ScrambleTest, DiameterNeedsTwentyPercentChange) {
    auto* m = add<Mirror>(500, 300, 64, 0);
    m->diameterLocked = true;
    m->lockedMinDiameter = 0.1;  // 32 units
    m->lockedMaxDiameter = 0.3;  // 96 units
    // A draw runs linearly from minimum to maximum: 32 + 0.55 * 64 = 67.2. The last draw stays
    // just below 1 and so lands just under 96.
    rng.push({0.5, 0.55, 1.0 - 1e-9});  // 64 (no change), 67.2 (5 %), ~96
    m->applyRandomValues(*space);
    EXPECT_NEAR(m->radius, 96, 1e-6);
    // This field holds the same measure as radius, so the solved 64 is stored as it is and not
    // doubled.
    EXPECT_EQ(m->originalDiameter, 64);
}

// Each try draws a size and then a sign, where 0.2 means minus and 0.7 plus. From the second try
// the size is raised to the power 0.6, which favours larger turns: 0.5 becomes about 0.66, so the
// part turns by about 1.04 radians.
TEST_F(ScrambleTest, RotationFirstLinearThenPowerDraws) {
    auto* m = add<Mirror>(500, 300, 20, 1.0);
    m->rotationLocked = true;
    m->lockedMaxDeltaRotation = 0.5;
    // First: r1 0.1, sign - -> 1 - 0.05 pi (|0.157| < 0.2: redraw);
    // then r 0.5, sign + -> 1 + 0.5 * 0.5^0.6 * pi.
    rng.push({0.1, 0.2, 0.5, 0.7});
    m->applyRandomValues(*space);
    EXPECT_DOUBLE_EQ(m->angle, 1.0 + 0.5 * std::pow(0.5, 0.6) * 1 * PI);
    EXPECT_EQ(m->originalRotation, 1.0);
}

TEST_F(ScrambleTest, RotationLockOnCircularPartIsIgnored) {
    auto* r = add<Magnet>(500, 300, 20);
    r->rotationLocked = true;
    r->lockedMaxDeltaRotation = 1;
    const int before = rng.draws;
    r->applyRandomValues(*space);
    // A round part looks the same at any angle, so the lock must not use up draws that later
    // properties would get.
    EXPECT_EQ(rng.draws, before);
}

TEST_F(ScrambleTest, NumericParameterAvoidsTheNearestValue) {
    struct Case {
        double solved;
        int nearest;
    };
    // 3.5 lies midway between 3 and 4 and counts as nearest to the earlier entry, index 1. 100 is
    // beyond the list and is nearest to its last entry.
    for (Case c : {Case{2.0, 0}, Case{2.9, 1}, Case{3.5, 1}, Case{3.6, 2}, Case{100, 3}}) {
        space->reset();
        auto* m = add<Moderator>(500, 300, 20, 0, c.solved);
        m->parameterLocked = true;
        m->lockedParameterType = ParamType::Force;
        m->lockedParameterValues = {2, 3, 4, 5};
        // Draw the nearest index first (refused), then the next one.
        const int next = (c.nearest + 1) % 4;
        // A draw picks the index by its quarter of the range, and the added 0.01 keeps it clear of
        // the boundary. For nearest index 1 the draws are 0.26, refused, and 0.51, which picks
        // index 2.
        rng.push({c.nearest / 4.0 + 0.01, next / 4.0 + 0.01});
        m->applyRandomValues(*space);
        EXPECT_EQ(m->currentValueID, next) << c.solved;
        EXPECT_EQ(m->speed, 2 + next);
        EXPECT_EQ(m->originalParameter, c.solved);
        EXPECT_TRUE(rng.values.empty());
    }
}

TEST_F(ScrambleTest, ColourPickers) {
    auto* l = add<Luminophore>(500, 300, 20, 0, Space::GREEN);
    l->parameterLocked = true;
    l->lockedParameterType = ParamType::ColorPicker3;
    // With three colours a draw is multiplied by 3: 0.9 gives 2.7, so index 2, and 0.4 gives 1.2,
    // so index 1.
    rng.push({0.9, 0.4});  // index 2 is GREEN (refused), then index 1 BLUE
    l->applyRandomValues(*space);
    EXPECT_EQ(l->color, Space::BLUE);
    EXPECT_EQ(l->currentValueID, 1);

    auto* e = add<Emitter>(500, 300, 0, 0, 0, 2, Space::RED);
    e->parameterLocked = true;
    e->lockedParameterType = ParamType::ColorPicker4;
    // With four colours 0.1 picks index 0, the RED it already has, and is refused; 0.8 gives 3.2,
    // so index 3.
    rng.push({0.1, 0.8});
    e->applyRandomValues(*space);
    EXPECT_EQ(e->color, Space::WHITE);
    EXPECT_EQ(e->currentValueID, 3);
}

// The same type can set a different property on another kind: Force is the speed of an emitter but
// the force of a magnet, and IOR is the spread of a prism but the ior of a lens.
TEST_F(ScrambleTest, ParameterTypesSetTheirProperty) {
    auto* e = add<Emitter>(500, 300, 0, 0, 0.1, 2, Space::RED, 2);
    e->lockedParameterType = ParamType::Flux;
    e->applyParameterValue(4.6);
    // Flux is a whole number, and the fraction is dropped, not rounded.
    EXPECT_EQ(e->flux, 4u);
    e->lockedParameterType = ParamType::Diffuser;
    e->applyParameterValue(0.3);
    EXPECT_EQ(e->spread, 0.3);
    e->lockedParameterType = ParamType::Force;
    e->applyParameterValue(7);
    EXPECT_EQ(e->speed, 7);
    auto* p = add<Prism>(500, 300, 20, 0);
    p->lockedParameterType = ParamType::IOR;
    p->applyParameterValue(0.7);
    EXPECT_EQ(p->spread, 0.7);
    p->lockedParameterType = ParamType::Separator;
    p->applyParameterValue(10);
    EXPECT_EQ(p->separation, 65535);
    auto* l = add<Lens>(500, 300, 20, 0);
    l->lockedParameterType = ParamType::IOR;
    l->applyParameterValue(-2);
    EXPECT_EQ(l->ior, -2);
    auto* lum = add<Luminophore>(500, 300, 20, 0, Space::RED);
    lum->lockedParameterType = ParamType::Diffuser;
    lum->applyParameterValue(0.25);
    // Here the value is a fraction of a full turn, so 0.25 becomes PI / 2, while an emitter takes
    // its Diffuser value unchanged.
    EXPECT_DOUBLE_EQ(lum->diffuseRads, PI / 2);
    auto* mag = add<Magnet>(500, 300, 20);
    mag->lockedParameterType = ParamType::Force;
    mag->applyParameterValue(-1);
    EXPECT_EQ(mag->force, -1);
    auto* d = add<Director>(500, 300, 20, 0);
    d->lockedParameterType = ParamType::EmittingWidth;
    d->applyParameterValue(0.5);
    EXPECT_DOUBLE_EQ(d->concentrationWidth, 20);
    auto* m = add<Mirror>(500, 300, 20, 0, 3);
    m->lockedParameterType = ParamType::OnewayBlackBack;
    m->applyParameterValue(1);
    // Applying a back state type neither throws nor changes the state, which stays at the 3 given
    // on creation.
    EXPECT_EQ(m->backState, 3);
}

TEST_F(ScrambleTest, UnhandledParameterTypesFail) {
    struct Case {
        ParamType type;
        const char* name;
    };
    // Handle-only toggles, no type at all, and a type of another kind.
    for (Case c : {Case{ParamType::Concentrator, "UI_Concentrator"}, Case{ParamType::Transparent, "UI_Transparent"},
                   Case{ParamType::None, ""}, Case{ParamType::IOR, "UI_IOR"}}) {
        auto* m = add<Moderator>(500, 300, 20, 0);  // a moderator has no ior
        m->parameterLocked = true;
        m->lockedParameterType = c.type;
        // The exception is caught by hand because its text is compared too: it ends with the
        // type's name, which is empty for None.
        try {
            m->applyRandomValues(*space);
            FAIL() << c.name;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Unhandled parameter: ") + c.name);
        }
        EXPECT_THROW(m->applyParameterValue(1), std::runtime_error);
    }
}

// Unlike the types above, this one is skipped without an error even when the parameter is locked,
// and it takes no draw.
TEST_F(ScrambleTest, BackStateTypesAreLeftAlone) {
    auto* m = add<Mirror>(500, 300, 20, 0, 1);
    m->parameterLocked = true;
    m->lockedParameterType = ParamType::OnewayBlackBack;
    const int before = rng.draws;
    m->applyRandomValues(*space);
    EXPECT_EQ(m->backState, 1);
    EXPECT_EQ(rng.draws, before);
}

}  // namespace
}  // namespace lumora::test
