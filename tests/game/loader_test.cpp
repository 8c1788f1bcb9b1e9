/*
 * Feeds level texts to LevelLoader and checks what then stands in the fixture's space: parts in
 * file order, coordinates turned into pixels, locks, and the errors for texts it refuses. A test
 * usually loads a JSON string and reads the built parts back by casting them from space->optics.
 * Others call frameFor() for the layout alone, relayout() to carry a loaded level to another size,
 * and update() or applyRandomValues() to see that the result can run. Refusal tests compare the
 * space before and after, since a new level may replace the old one only once it has been accepted
 * whole.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <stdexcept>

#include "fixture.h"

namespace lumora::test {
namespace {

// Loads go into whatever space the fixture holds at that moment, so a test that wants another size
// has to call make() before load(). Without that the space is 1024 x 768.
struct LoaderTest : SpaceFixture {
    void load(const std::string& text) { LevelLoader::loadFromString(*space, text); }
};

TEST_F(LoaderTest, MappingOn4To3Space) {
    // Positions are fractions of the width and height, while a radius is a fraction of the
    // diagonal. On 1024 x 768 the diagonal is 1280, so radius 0.05 becomes 64, and y 0.5 becomes
    // 384.
    load(R"({"screenHeight": 768, "optics": [
        {"partClassName": "Mirror", "x": 0, "y": 0.5, "radius": 0.05, "angle": 0.942, "backState": 3},
        {"partClassName": "Mirror", "x": 1, "y": 0.25, "radius": 0.1, "angle": 0}]})");
    ASSERT_EQ(space->optics.size(), 2u);
    auto* a = dynamic_cast<Mirror*>(space->optics[0]);
    auto* b = dynamic_cast<Mirror*>(space->optics[1]);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->x, 0);
    EXPECT_EQ(a->y, 384);
    EXPECT_EQ(a->radius, 64);
    EXPECT_EQ(a->angle, 0.942);
    EXPECT_EQ(a->backState, 3);
    EXPECT_EQ(b->x, 1024);
    EXPECT_EQ(b->y, 192);
    EXPECT_EQ(b->backState, 0);  // listed but missing: an undefined integer
    // The factor is the level's screenHeight divided by the height of the frame it is laid out on,
    // here 768 / 768.
    EXPECT_EQ(space->screenSizeCorrectionFactor, 1);
}

TEST_F(LoaderTest, MappingOnWideSpace) {
    // 1024 x 576 is wider than 4:3, so the level is laid out on a centred 4:3 frame as high as the
    // space: 576 * 4 / 3 = 768 wide, with (1024 - 768) / 2 = 128 left free on either side.
    make(1024, 576);
    load(R"({"screenHeight": 600, "optics": [
        {"partClassName": "RoundBlackBody", "x": 0.5, "y": 0.5, "radius": 0.05},
        {"partClassName": "RoundBlackBody", "x": 0, "y": 0, "radius": 0},
        {"partClassName": "RoundBlackBody", "x": 1, "y": 1, "radius": 0},
        {"partClassName": "Emitter", "x": 1.0244, "y": 0.5, "radius": 0, "angle": 0,
         "spread": 0, "speed": 2, "color": 16716049, "flux": 1}]})");
    ASSERT_EQ(space->optics.size(), 4u);
    EXPECT_EQ(space->optics[0]->x, 512);
    EXPECT_EQ(space->optics[0]->y, 288);
    // The radius goes by the frame's diagonal, 960 for 768 x 576, so 0.05 gives 48. The diagonal
    // of the whole space, about 1175, would give nearly 59.
    EXPECT_EQ(space->optics[0]->radius, 48);
    // Fractions 0 and 1 land on the frame's edges, 128 and 128 + 768 = 896, not on those of the
    // space.
    EXPECT_EQ(space->optics[1]->x, 128);
    EXPECT_EQ(space->optics[2]->x, 896);
    EXPECT_EQ(space->optics[2]->y, 576);
    // 512 + 0.5244 * 768 = 914.7, truncated by the emitter.
    EXPECT_EQ(space->optics[3]->x, 914);
    EXPECT_DOUBLE_EQ(space->screenSizeCorrectionFactor, 600.0 / 576);
}

TEST_F(LoaderTest, EmitterOutsideA4To3SpaceEmitsDyingPhotons) {
    load(R"({"optics": [{"partClassName": "Emitter", "x": 1.0244, "y": 0.5, "radius": 0, "angle": 0,
         "spread": 0, "speed": 2, "color": 16716049, "flux": 1}]})");
    EXPECT_EQ(space->optics[0]->x, 1048);  // 1048.98, truncated by the emitter
    // The emitter stands past the right edge at 1024, so what it emits has to be gone again by the
    // end of the same update.
    space->update();
    EXPECT_TRUE(space->photons.empty());
}

TEST_F(LoaderTest, MissingScreenHeightAssumes600) {
    make(1024, 600);
    load(R"({"optics": []})");
    EXPECT_EQ(space->screenSizeCorrectionFactor, 1);
    make(1024, 576);
    // A zero height counts as missing too, otherwise the factor would come out as 0 / 576 instead
    // of 600 / 576.
    load(R"({"optics": [], "screenHeight": 0})");
    EXPECT_DOUBLE_EQ(space->screenSizeCorrectionFactor, 600.0 / 576);
}

TEST_F(LoaderTest, EveryKindWithItsArguments) {
    // Entries list the keys their kind takes after x, y and radius; the round Receiver and Magnet
    // have no angle. In the emitter's entry angle 1, spread 0.1, speed 5 and flux 3 differ from
    // each other, so an argument passed in the wrong place shows.
    load(R"({"screenHeight": 768, "optics": [
      {"partClassName": "Emitter", "x": 0.5, "y": 0.5, "radius": 0.01, "angle": 1, "spread": 0.1, "speed": 5, "color": 1118719, "flux": 3},
      {"partClassName": "Receiver", "x": 0.5, "y": 0.5, "radius": 0.02, "color": 1179409, "targetPhotonsPerFrame": 2.5, "transparent": true, "breakable": true, "speedSensitive": true},
      {"partClassName": "SegmentBlackBody", "x": 0.5, "y": 0.5, "radius": 0.02, "angle": 0, "oneway": true},
      {"partClassName": "Lens", "x": 0.5, "y": 0.5, "radius": 0.02, "angle": 0, "ior": -2},
      {"partClassName": "LensMirror", "x": 0.5, "y": 0.5, "radius": 0.02, "angle": 0, "ior": 0.5, "backState": 2},
      {"partClassName": "Prism", "x": 0.5, "y": 0.5, "radius": 0.02, "angle": 0, "spread": -0.5, "separation": 6.67},
      {"partClassName": "Luminophore", "x": 0.5, "y": 0.5, "radius": 0.02, "angle": 0, "color": 16716049, "diffuse": 0.22},
      {"partClassName": "ColorFilter", "x": 0.5, "y": 0.5, "radius": 0.02, "angle": 0, "color": 1118719, "diffuse": 0.2775},
      {"partClassName": "Moderator", "x": 0.5, "y": 0.5, "radius": 0.02, "angle": 0, "speed": 0.3},
      {"partClassName": "Stabilisator", "x": 0.5, "y": 0.5, "radius": 0.02, "angle": 0, "speed": 5.4},
      {"partClassName": "Director", "x": 0.5, "y": 0.5, "radius": 0.02, "angle": 0, "concentration": 0.5, "isConcentrator": true},
      {"partClassName": "Magnet", "x": 0.5, "y": 0.5, "radius": 0.1, "force": -0.5}]})");
    ASSERT_EQ(space->optics.size(), 12u);
    auto* e = dynamic_cast<Emitter*>(space->optics[0]);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->spread, 0.1);
    EXPECT_EQ(e->speed, 5);
    EXPECT_EQ(e->color, Space::BLUE);
    EXPECT_EQ(e->flux, 3u);
    auto* r = dynamic_cast<Receiver*>(space->optics[1]);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->color, Space::GREEN);
    EXPECT_EQ(r->targetPhotonsPerFrame, 2.5);
    EXPECT_TRUE(r->transparent && r->breakable && r->speedSensitive);
    // receivers holds the same pointer as optics, not a second object, so the two lists must be
    // filled and cleared together.
    EXPECT_EQ(space->receivers, (std::vector<Receiver*>{r}));
    EXPECT_TRUE(dynamic_cast<SegmentBlackBody*>(space->optics[2])->oneway);
    EXPECT_EQ(dynamic_cast<Lens*>(space->optics[3])->ior, -2);
    EXPECT_EQ(dynamic_cast<LensMirror*>(space->optics[4])->backState, 2);
    EXPECT_EQ(dynamic_cast<Prism*>(space->optics[5])->separation, 6.67);
    EXPECT_EQ(dynamic_cast<Prism*>(space->optics[5])->spread, -0.5);
    EXPECT_EQ(dynamic_cast<Luminophore*>(space->optics[6])->diffuse, 0.22);
    EXPECT_EQ(space->optics[7]->toString(), "ColorFilter");
    EXPECT_EQ(dynamic_cast<ColorFilter*>(space->optics[7])->color, Space::BLUE);
    EXPECT_EQ(dynamic_cast<Moderator*>(space->optics[8])->speed, 0.3);
    EXPECT_EQ(dynamic_cast<Stabilisator*>(space->optics[9])->speed, 5.4);
    auto* d = dynamic_cast<Director*>(space->optics[10]);
    EXPECT_TRUE(d->isConcentrator);
    EXPECT_EQ(d->concentrationWidthPerc, 0.5);
    EXPECT_EQ(dynamic_cast<Magnet*>(space->optics[11])->force, -0.5);
    const char* names[] = {"Emitter", "Receiver", "SegmentBlackBody", "Lens", "LensMirror", "Prism",
                           "Luminophore", "ColorFilter", "Moderator", "Stabilisator", "Director", "Magnet"};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(space->optics[i]->toString(), names[i]);
}

TEST_F(LoaderTest, MissingKeysGiveUndefinedDefaults) {
    load(R"({"optics": [
      {"partClassName": "Emitter", "x": 0.5, "y": 0.5, "radius": 0, "angle": 0},
      {"partClassName": "Receiver", "x": 0.5, "y": 0.5, "radius": 0.02},
      {"partClassName": "Mirror", "x": 0.5, "y": 0.5, "radius": 0.02, "angle": 0}]})");
    auto* e = dynamic_cast<Emitter*>(space->optics[0]);
    // A number the text leaves out becomes NaN in a floating-point field, 0 in an integer one and
    // false in a flag. These gaps do not make the loader refuse the level.
    EXPECT_TRUE(std::isnan(e->spread));
    EXPECT_TRUE(std::isnan(e->speed));
    EXPECT_EQ(e->color, 0u);
    EXPECT_EQ(e->flux, 0u);
    auto* r = dynamic_cast<Receiver*>(space->optics[1]);
    EXPECT_EQ(r->color, 0u);
    EXPECT_TRUE(std::isnan(r->targetPhotonsPerFrame));
    EXPECT_FALSE(r->transparent);
    EXPECT_EQ(dynamic_cast<Mirror*>(space->optics[2])->backState, 0);
    for (int i = 0; i < 5; ++i) space->update();  // runs, whatever the values
}

TEST_F(LoaderTest, ArgumentsArePositional) {
    // A segment kind without "angle": its first key becomes the angle and the
    // last argument is not passed (its default applies).
    load(R"({"optics": [{"partClassName": "Mirror", "x": 0.5, "y": 0.5, "radius": 0.02, "backState": 0.5}]})");
    auto* m = dynamic_cast<Mirror*>(space->optics[0]);
    // The 0.5 written under backState lands in angle, the first argument after the radius.
    EXPECT_EQ(m->angle, 0.5);
    // Nothing is left for the last argument, so its default of 1 stands. An entry that has "angle"
    // but no backState behaves differently: it passes an explicit 0.
    EXPECT_EQ(m->backState, 1);
}

TEST_F(LoaderTest, Locks) {
    // A moderator: a segment with a force to lock (a mirror has none).
    load(R"({"screenHeight": 768, "optics": [{"partClassName": "Moderator", "x": 0.5, "y": 0.5, "radius": 0.05,
        "angle": 0.942, "speed": 1, "rotationLocked": true, "maxDeltaRotation": "0.20000",
        "positionLocked": true, "lockedPositionX": 0.25, "lockedPositionY": 0.5, "positionRadius": "0.17487",
        "diameterLocked": true, "minDiameter": "0.08000", "maxDiameter": "1.20000",
        "lockedParameterType": "UI_Force", "lockedParameterMin": 1, "lockedParameterMax": 4},
        {"partClassName": "Mirror", "x": 0.5, "y": 0.5, "radius": 0.05, "angle": 0,
         "rotationLocked": false, "maxDeltaRotation": "0.5", "lockedParameterType": ""}]})");
    AbstractOpt* m = space->optics[0];
    EXPECT_TRUE(m->rotationLocked);
    // The limits are written as strings in the level, so the loader has to parse "0.20000" into a
    // number.
    EXPECT_DOUBLE_EQ(m->lockedMaxDeltaRotation, 0.2);
    EXPECT_TRUE(m->positionLocked);
    EXPECT_DOUBLE_EQ(m->lockedPositionRadius, 0.17487);
    // The lock's centre is converted to pixels, 0.25 * 1024 = 256, while its radius stays a
    // fraction of the diagonal and is multiplied out by whoever reads it.
    EXPECT_EQ(m->lockedPositionCenter.x, 256);
    EXPECT_EQ(m->lockedPositionCenter.y, 384);
    EXPECT_TRUE(m->diameterLocked);
    EXPECT_DOUBLE_EQ(m->lockedMinDiameter, 0.08);
    EXPECT_DOUBLE_EQ(m->lockedMaxDiameter, 1.2);
    EXPECT_TRUE(m->parameterLocked);
    EXPECT_EQ(m->lockedParameterType, ParamType::Force);
    // The two ends are spread into four evenly spaced values, one for each step: from 1 to 4 the
    // spacing is (4 - 1) / 3 = 1.
    EXPECT_EQ(m->lockedParameterValues[0], 1);
    EXPECT_EQ(m->lockedParameterValues[1], 2);
    EXPECT_EQ(m->lockedParameterValues[2], 3);
    EXPECT_EQ(m->lockedParameterValues[3], 4);
    AbstractOpt* n = space->optics[1];
    EXPECT_FALSE(n->rotationLocked);
    // The level does give maxDeltaRotation, but it is ignored because rotationLocked is false.
    EXPECT_EQ(n->lockedMaxDeltaRotation, 0);
    EXPECT_FALSE(n->parameterLocked);
    EXPECT_FALSE(n->positionLocked);
}

TEST_F(LoaderTest, LockCentreUsesWholeSpaceWidthOnWideSpace) {
    make(1024, 576);
    load(R"({"optics": [{"partClassName": "Magnet", "x": 0.25, "y": 0.5, "radius": 0.1, "force": 1,
        "positionLocked": true, "lockedPositionX": 0.25, "lockedPositionY": 0.5, "positionRadius": "0.1"}]})");
    EXPECT_EQ(space->optics[0]->x, 512 - 0.25 * 768);
    // The part stands at 512 - 0.25 * 768 = 320, placed on the frame, but the lock's centre is
    // measured on the full 1024. The same fraction 0.25 therefore gives 256, and the two lie 64 px
    // apart.
    EXPECT_EQ(space->optics[0]->lockedPositionCenter.x, 256);
}

// An upright space holds the whole frame: as wide as the space, centred
// top to bottom, with the locks and the correction factor measured on it.
TEST_F(LoaderTest, NarrowSpaceFitsTheWholeFrame) {
    // The frame is 4:3 and as wide as the space: 720 gives a height of 720 * 3 / 4 = 540 and a
    // diagonal of 900. The third size, 1000 x 768, is just barely narrower than 4:3, and its frame
    // leaves 18 px of height free.
    struct Case {
        unsigned w, h;
        double frameW, frameH, frameDiag;
    };
    for (const Case c : {Case{720, 1280, 720, 540, 900}, Case{1024, 2218, 1024, 768, 1280},
                         Case{1000, 768, 1000, 750, 1250}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        make(c.w, c.h);
        load(R"({"screenHeight": 768, "optics": [
            {"partClassName": "RoundBlackBody", "x": 0, "y": 0, "radius": 0.1},
            {"partClassName": "Mirror", "x": 1, "y": 1, "radius": 0.05, "angle": 0,
             "positionLocked": true, "lockedPositionX": 0.25, "lockedPositionY": 0.5, "positionRadius": "0.20000",
             "diameterLocked": true, "minDiameter": "0.20000", "maxDiameter": "0.40000"}]})");
        // The free height is split evenly. On 720 x 1280 that is (1280 - 540) / 2 = 370, so y 0
        // lands at 370 and y 1 at 910.
        const double top = (c.h - c.frameH) / 2;
        const AbstractOpt& a = *space->optics[0];
        const AbstractOpt& m = *space->optics[1];
        EXPECT_EQ(a.x, 0);
        EXPECT_EQ(a.y, top);
        EXPECT_DOUBLE_EQ(a.radius, 0.1 * c.frameDiag);
        EXPECT_EQ(m.x, c.frameW);
        EXPECT_EQ(m.y, top + c.frameH);
        EXPECT_DOUBLE_EQ(m.lockedPositionCenter.x, 0.25 * c.frameW);
        EXPECT_DOUBLE_EQ(m.lockedPositionCenter.y, top + 0.5 * c.frameH);
        // Ranges the parts read against the space's diagonal, sized on the frame's.
        EXPECT_NEAR(m.lockedPositionRadius * space->diag, 0.2 * c.frameDiag, 1e-9);
        // A diameter limit of 0.2 means a radius of 0.05 diagonals, hence the factor 0.25. The
        // stored limit is scaled so that multiplying it by the space's diagonal gives a length
        // measured on the frame.
        EXPECT_NEAR(m.lockedMinDiameter * space->diag * 0.25, 0.05 * c.frameDiag, 1e-9);
        EXPECT_NEAR(m.lockedMaxDiameter * space->diag * 0.25, 0.1 * c.frameDiag, 1e-9);
        // The height used is the frame's, not the space's: on 720 x 1280 the factor is 768 / 540,
        // about 1.42, rather than 0.6.
        EXPECT_DOUBLE_EQ(space->screenSizeCorrectionFactor, 768 / c.frameH);
    }
}

TEST_F(LoaderTest, FrameOfEachShape) {
    // lockW and lockDiag are the lengths that the locks are measured on; on a wide space they
    // differ from the frame's own.
    struct Case {
        unsigned w, h;
        bool narrow;
        double left, top, frameW, lockW, lockDiag;
    };
    // In the wide row the frame is 768 wide but the locks keep the whole 1024. Its lockDiag is the
    // diagonal of the whole space cut to a whole number: the square root of 1024 * 1024 + 576 *
    // 576 is about 1174.9, so 1174.
    const Case cases[] = {{1024, 768, false, 0, 0, 1024, 1024, 1280},
                          {1024, 576, false, 128, 0, 768, 1024, 1174},
                          {720, 1280, true, 0, 370, 720, 720, 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const DesignFrame f = LevelLoader::frameFor(c.w, c.h);
        EXPECT_EQ(f.narrow, c.narrow);
        EXPECT_EQ(f.left, c.left);
        EXPECT_EQ(f.top, c.top);
        EXPECT_EQ(f.w, c.frameW);
        EXPECT_EQ(f.lockW, c.lockW);
        EXPECT_EQ(f.lockDiag, c.lockDiag);
    }
}

// A resize carries the parts: relaid from one size to another they stand
// where a load at the new size puts them, with the same locks, and the
// way back restores them.
TEST_F(LoaderTest, RelayoutMatchesALoadAtTheNewSizeAndGoesBack) {
    const std::string level = R"({"screenHeight": 768, "optics": [
        {"partClassName": "Mirror", "x": 0.3, "y": 0.6, "radius": 0.05, "angle": 0.9, "backState": 1,
         "rotationLocked": true, "maxDeltaRotation": "0.30000",
         "positionLocked": true, "lockedPositionX": 0.35, "lockedPositionY": 0.55, "positionRadius": "0.12000",
         "diameterLocked": true, "minDiameter": "0.20000", "maxDiameter": "0.60000"},
        {"partClassName": "Magnet", "x": 0.8, "y": 0.2, "radius": 0.1, "force": 0.5},
        {"partClassName": "Receiver", "x": 0.9, "y": 0.9, "radius": 0.03, "color": 16716049,
         "targetPhotonsPerFrame": 1, "transparent": true, "breakable": false, "speedSensitive": false}]})";
    struct Size {
        unsigned w, h;
    };
    const Size sizes[] = {{1024, 768}, {1024, 576}, {720, 1280}, {1024, 2218}};
    // Sixteen pairs run: each size onto itself, and two different sizes in both directions.
    for (const Size from : sizes)
        for (const Size to : sizes) {
            SCOPED_TRACE(std::to_string(from.w) + "x" + std::to_string(from.h) + " -> " + std::to_string(to.w) +
                         "x" + std::to_string(to.h));
            make(to.w, to.h);
            load(level);
            std::vector<AbstractOpt*> want = space->optics;
            const double wantFactor = space->screenSizeCorrectionFactor;
            // The values are copied out, because the second make() below sets up another space and
            // the parts built here are not read after that. Ranges are kept as lengths in pixels,
            // the stored fraction times space->diag.
            struct Snap {
                double x, y, r, cx, cy, pr, lo, hi;
            };
            std::vector<Snap> snaps;
            for (const AbstractOpt* p : want)
                snaps.push_back({p->x, p->y, p->radius, p->lockedPositionCenter.x, p->lockedPositionCenter.y,
                                 p->lockedPositionRadius * space->diag, p->lockedMinDiameter * space->diag,
                                 p->lockedMaxDiameter * space->diag});

            make(from.w, from.h);
            load(level);
            dynamic_cast<Mirror*>(space->optics[0])->setAngle(1.1);  // a turn survives
            // relayout() gets the new size but not the level text, so the new places must come
            // from what the space already holds.
            LevelLoader::relayout(*space, to.w, to.h);
            ASSERT_EQ(space->w, to.w);
            ASSERT_EQ(space->optics.size(), snaps.size());
            for (std::size_t i = 0; i < snaps.size(); ++i) {
                const AbstractOpt& p = *space->optics[i];
                EXPECT_NEAR(p.x, snaps[i].x, 1e-6) << i;
                EXPECT_NEAR(p.y, snaps[i].y, 1e-6) << i;
                EXPECT_NEAR(p.radius, snaps[i].r, 1e-6) << i;
                EXPECT_NEAR(p.lockedPositionCenter.x, snaps[i].cx, 1e-6) << i;
                EXPECT_NEAR(p.lockedPositionCenter.y, snaps[i].cy, 1e-6) << i;
                EXPECT_NEAR(p.lockedPositionRadius * space->diag, snaps[i].pr, 1e-6) << i;
                EXPECT_NEAR(p.lockedMinDiameter * space->diag, snaps[i].lo, 1e-6) << i;
                EXPECT_NEAR(p.lockedMaxDiameter * space->diag, snaps[i].hi, 1e-6) << i;
            }
            // The level says 0.9, so 1.1 here shows that the relayout kept the turned mirror's
            // state and did not start again from the text.
            EXPECT_DOUBLE_EQ(dynamic_cast<Mirror*>(space->optics[0])->angle, 1.1);
            EXPECT_NEAR(space->screenSizeCorrectionFactor, wantFactor, 1e-12);
        }
}

TEST_F(LoaderTest, RelayoutDropsPhotonsInFlight) {
    load(R"({"optics": [{"partClassName": "Emitter", "x": 0.1, "y": 0.5, "radius": 0, "angle": 4.71239,
         "spread": 0, "speed": 2, "color": 16716049, "flux": 3}]})");
    for (int i = 0; i < 10; ++i) space->update();
    // Without light in flight beforehand, the check after relayout() would hold trivially.
    ASSERT_FALSE(space->photons.empty());
    LevelLoader::relayout(*space, 720, 1280);
    EXPECT_TRUE(space->photons.empty());
    space->update();  // and the light flows on from the new place
    EXPECT_FALSE(space->photons.empty());
}

TEST_F(LoaderTest, SyntaxErrorReachesCallerAndBuildsNothing) {
    load(R"({"optics": [{"partClassName": "Magnet", "x": 0.5, "y": 0.5, "radius": 0.1}]})");
    // The text breaks off inside the array. The parser's own exception passes through unchanged,
    // so a caller has to expect it as well as LevelError.
    EXPECT_THROW(load(R"({"optics": [)"), nlohmann::json::parse_error);
    EXPECT_EQ(space->optics.size(), 1u);  // the space was not touched
    // A number past the double range is refused as a level error, not the
    // parser's range error.
    EXPECT_THROW(load(R"({"optics": [{"partClassName": "Magnet", "x": 11e3089}]})"), LevelError);
    EXPECT_EQ(space->optics.size(), 1u);
}

TEST_F(LoaderTest, UnknownKindNamesIt) {
    try {
        // A good part comes first, so the unknown kind is met only at the second entry, when part
        // of the level has already been read.
        load(R"({"optics": [{"partClassName": "Magnet", "x": 0.5, "y": 0.5, "radius": 0.1},
                            {"partClassName": "Wormhole", "x": 0.5, "y": 0.5, "radius": 0.1}]})");
        FAIL();
    } catch (const LevelError& e) {
        EXPECT_NE(std::string(e.what()).find("Wormhole"), std::string::npos);
    }
}

// A level is loaded whole or not at all: whichever entry is refused, the
// level that was playing stays in the space as it was, light and all.
TEST_F(LoaderTest, ARefusedLevelLeavesTheSpaceAsItWas) {
    const char* good = R"({"screenHeight": 768, "optics": [
        {"partClassName": "Emitter", "x": 0.2, "y": 0.5, "radius": 0.01, "angle": 0, "spread": 0,
         "speed": 3, "color": 16716049, "flux": 2},
        {"partClassName": "Receiver", "x": 0.8, "y": 0.5, "radius": 0.05, "color": 16716049,
         "targetPhotonsPerFrame": 1}]})";
    const std::string magnet = R"({"partClassName": "Magnet", "x": 0.5, "y": 0.5, "radius": 0.1})";
    std::string many = R"({"optics": [)";
    // The loop runs to i <= MAX_PARTS, so it writes one entry more than a level may have.
    for (std::size_t i = 0; i <= LevelLoader::MAX_PARTS; ++i) many += (i ? "," : "") + magnet;
    many += "]}";
    // In the first three texts at least one good magnet stands ahead of the entry that is refused.
    // The first also asks for screenHeight 300, which would give a factor of 300 / 768, so the
    // check for 1.0 below catches a factor written too early.
    const std::string refused[] = {
        R"({"screenHeight": 300, "optics": [)" + magnet + R"(, {"partClassName": "Wormhole"}]})",
        R"({"optics": [)" + magnet + ", " + magnet + R"(, 7]})",
        R"({"optics": [)" + magnet + R"(, {"partClassName": "Magnet", "x": 0.5, "y": 0.5, "radius": 0.1,
            "force": 1, "lockedParameterType": "UI_IOR"}]})",
        many,
    };
    for (const std::string& text : refused) {
        load(good);
        for (int i = 0; i < 5; ++i) space->update();
        // Comparing these pointers afterwards shows that the old parts still stand there, not
        // merely parts with equal values.
        const std::vector<AbstractOpt*> optics = space->optics;
        const std::size_t photons = space->photons.size();
        const std::uint64_t state = space->stateHash();
        EXPECT_THROW(load(text), LevelError) << text.substr(0, 80);
        EXPECT_EQ(space->optics, optics);
        ASSERT_EQ(space->receivers.size(), 1u);
        EXPECT_EQ(space->receivers[0], optics[1]);
        EXPECT_EQ(space->screenSizeCorrectionFactor, 1.0);
        EXPECT_EQ(space->photons.size(), photons);
        EXPECT_EQ(space->stateHash(), state);
        space->update();  // and it plays on
        // The emitter's flux of 2 adds two photons per update. None has been taken up yet, as the
        // receiver is about 614 px away and the light has run for only six updates at speed 3.
        EXPECT_EQ(space->photons.size(), photons + 2);
    }
}

TEST_F(LoaderTest, SameKindsKeepFileOrder) {
    // The magnets differ only in x, so x tells which entry became which part. Tests here address
    // parts by their index in optics, which relies on this order.
    load(R"({"optics": [{"partClassName": "Magnet", "x": 0.1, "y": 0.5, "radius": 0.1},
                        {"partClassName": "Magnet", "x": 0.2, "y": 0.5, "radius": 0.1},
                        {"partClassName": "Magnet", "x": 0.3, "y": 0.5, "radius": 0.1}]})");
    ASSERT_EQ(space->optics.size(), 3u);
    EXPECT_LT(space->optics[0]->x, space->optics[1]->x);
    EXPECT_LT(space->optics[1]->x, space->optics[2]->x);
}

TEST_F(LoaderTest, LoadResetsTheSpace) {
    load(R"({"optics": [{"partClassName": "Receiver", "x": 0.1, "y": 0.5, "radius": 0.1}]})");
    load(R"({"optics": [{"partClassName": "Magnet", "x": 0.2, "y": 0.5, "radius": 0.1}]})");
    EXPECT_EQ(space->optics.size(), 1u);
    // A receiver left in this list would point to a part of the earlier level, which optics no
    // longer holds.
    EXPECT_TRUE(space->receivers.empty());
}

TEST_F(LoaderTest, HostileInputNeverCrashes) {
    // These texts are valid JSON but wrong in shape, type or size: roots or parts that are no
    // object, strings where numbers belong, numbers near the top of the double range.
    const char* texts[] = {
        "[]", "5", "\"level\"", "null", "{}", R"({"optics": 5})", R"({"optics": {"a": 1}})",
        R"({"optics": [1, 2]})", R"({"optics": [{}]})", R"({"optics": [{"partClassName": 7}]})",
        R"({"optics": [{"partClassName": "Emitter", "x": 1e308, "y": -1e308, "radius": -5, "angle": 1e300,
             "spread": "x", "speed": 1e308, "color": -1, "flux": 1e300}]})",
        R"({"optics": [{"partClassName": "Receiver", "x": 0.5, "y": 0.5, "radius": 1e300, "angle": 3,
             "color": [1], "targetPhotonsPerFrame": 0}]})",
        R"({"optics": [{"partClassName": "Lens", "x": 0.5, "y": 0.5, "radius": 0, "angle": 0, "ior": 1},
                       {"partClassName": "Emitter", "x": 0.5, "y": 0.4, "radius": 0, "angle": 0,
                        "spread": 1, "speed": 3, "color": 16777215, "flux": 7}]})",
        R"({"optics": [{"partClassName": "Magnet", "x": 0.5, "y": 0.5, "radius": 0.1,
             "positionLocked": true, "positionRadius": "1e300", "lockedPositionX": "nan",
             "diameterLocked": true, "minDiameter": "-1", "maxDiameter": "-2",
             "lockedParameterType": "UI_Force", "lockedParameterMin": "a", "lockedParameterMax": null}]})",
        R"({"screenHeight": "abc", "optics": []})",
    };
    // The texts share one space, so after a refusal the updates at the end of the round run on
    // whatever the last accepted text left there.
    for (const char* t : texts) {
        try {
            load(t);
            space->applyRandomValues();
        } catch (const std::exception&) {
            // refusing is fine; crashing or hanging is not
        }
        for (int i = 0; i < 5; ++i) space->update();
    }
    SUCCEED();
}

TEST_F(LoaderTest, ALockedParameterTheKindLacksIsRefused) {
    struct Case {
        const char* kind;
        const char* extra;  // the kind's own keys
        const char* type;
        bool fits;
    };
    const char* emitter = R"("angle": 0, "spread": 0, "speed": 3, "color": 16777215, "flux": 2)";
    // A type must be spelled as the loader knows it: "flux" fails even for an emitter, where
    // "UI_Flux" passes. Having the field is not enough either: a director has isConcentrator and a
    // receiver has transparent, yet neither may be named as the locked parameter of a level.
    const Case cases[] = {
        {"Emitter", emitter, "flux", false},
        {"Emitter", emitter, "UI_IOR", false},
        {"Emitter", emitter, "UI_BackBlack", false},
        {"Emitter", emitter, "UI_Flux", true},
        {"Emitter", emitter, "UI_ColorPicker4", true},
        {"Magnet", R"("force": 0.5)", "UI_Force", true},
        {"Magnet", R"("force": 0.5)", "UI_ColorPicker3", false},
        {"Luminophore", R"("angle": 0, "color": 16716049, "diffuse": 0)", "UI_ColorPicker4", false},
        {"Mirror", R"("angle": 0, "backState": 1)", "UI_OnewayBlackBack", true},
        {"Lens", R"("angle": 0, "ior": 1)", "UI_OnewayBlackBack", false},
        {"SegmentBlackBody", R"("angle": 0, "oneway": false)", "UI_BackBlack", true},
        {"Director", R"("angle": 0, "concentration": 0.5, "isConcentrator": true)", "UI_Concentrator", false},
        {"Receiver", R"("color": 16777215, "targetPhotonsPerFrame": 1)", "UI_Transparent", false},
        {"Prism", R"("angle": 0, "spread": 0.5, "separation": 10)", "UI_Separator", true},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(R"({"optics": [{"partClassName": ")") + c.kind +
                                 R"(", "x": 0.5, "y": 0.5, "radius": 0.05, )" + c.extra +
                                 R"(, "lockedParameterType": ")" + c.type +
                                 R"(", "lockedParameterMin": 1, "lockedParameterMax": 4}]})";
        if (c.fits) {
            EXPECT_NO_THROW(load(text)) << c.kind << " " << c.type;
            EXPECT_NO_THROW(space->applyRandomValues()) << c.kind << " " << c.type;
        } else {
            try {
                load(text);
                // ADD_FAILURE() does not leave the test, so the remaining rows still run.
                ADD_FAILURE() << c.kind << " " << c.type << " was accepted";
            } catch (const LevelError& e) {
                EXPECT_NE(std::string(e.what()).find(c.type), std::string::npos) << e.what();
            }
        }
    }
}

TEST_F(LoaderTest, TextsBeyondALevelsBoundsAreRefused) {
    auto parts = [](std::size_t n) {
        std::string t = R"({"optics": [)";
        for (std::size_t i = 0; i < n; ++i)
            t += std::string(i ? "," : "") + R"({"partClassName": "RoundBlackBody", "x": 0.5, "y": 0.5, "radius": 0.01})";
        return t + "]}";
    };
    // The limit itself is allowed: MAX_PARTS entries load, one more is refused.
    EXPECT_NO_THROW(load(parts(LevelLoader::MAX_PARTS)));
    EXPECT_EQ(space->optics.size(), LevelLoader::MAX_PARTS);
    EXPECT_THROW(load(parts(LevelLoader::MAX_PARTS + 1)), LevelError);
    EXPECT_THROW(load(parts(10000)), LevelError);
    // A text longer than any level, even if it were valid JSON.
    EXPECT_THROW(load(R"({"optics": [], "pad": ")" + std::string(LevelLoader::MAX_TEXT_BYTES, 'x') + "\"}"),
                 LevelError);
    // More light than the memory can take, counting a locked flux at its top.
    auto emitters = [](int n, const char* flux, const char* lock) {
        std::string t = R"({"optics": [)";
        for (int i = 0; i < n; ++i)
            t += std::string(i ? "," : "") + R"({"partClassName": "Emitter", "x": 0.5, "y": 0.5, "radius": 0,
                 "angle": 0, "spread": 0, "speed": 3, "color": 16777215, "flux": )" + flux + lock + "}";
        return t + "]}";
    };
    // What counts is the sum over the emitters: 200 * 5 and 1 * 1000 both come to 1000 and pass,
    // while 2 * 1000 and 200 * 7 = 1400 do not. Since 200 emitters load here, the later refusal is
    // not due to the number of parts.
    EXPECT_NO_THROW(load(emitters(200, "5", "")));
    EXPECT_NO_THROW(load(emitters(1, "1000", "")));
    EXPECT_THROW(load(emitters(2, "1000", "")), LevelError);
    EXPECT_THROW(load(emitters(200, "7", "")), LevelError);
    const char* fluxLock = R"(, "lockedParameterType": "UI_Flux", "lockedParameterMin": 1, "lockedParameterMax": 600)";
    // Counted by their own flux of 1 these two would come to 2. The lock can raise either of them
    // to 600, so they count as 1200.
    EXPECT_THROW(load(emitters(2, "1", fluxLock)), LevelError);
    // A number no double holds.
    EXPECT_THROW(load(R"({"optics": [{"partClassName": "Magnet", "x": 0.1e3080}]})"), LevelError);
    // A kind nested a million deep is named by its type, not written out.
    const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
    EXPECT_THROW(load(R"({"optics": [{"partClassName": )" + deep + "}]}"), LevelError);
}

TEST_F(LoaderTest, PositionsAndRadiiAreClampedToWhatTheScreenHolds) {
    // On the 1024 x 768 space: W = 1024, H = 768, D = 1280.
    load(R"({"optics": [
        {"partClassName": "Receiver", "x": 0.5, "y": 0.5, "radius": 1e6, "color": 16777215, "targetPhotonsPerFrame": 1},
        {"partClassName": "RoundBlackBody", "x": -1e300, "y": 1e9, "radius": -5},
        {"partClassName": "Magnet", "x": 1.02, "y": 0.997, "radius": 0.54, "force": 1,
         "positionLocked": true, "lockedPositionX": 1e300, "lockedPositionY": -1e300, "positionRadius": "1e300",
         "diameterLocked": true, "minDiameter": "-3", "maxDiameter": "1e300"}]})");
    ASSERT_EQ(space->optics.size(), 3u);
    EXPECT_EQ(space->optics[0]->radius, 1280);
    // Positions stop half a space outside the edges, at fractions -0.5 and 1.5: -0.5 * 1024 = -512
    // and 1.5 * 768 = 1152.
    EXPECT_EQ(space->optics[1]->x, -512);
    EXPECT_EQ(space->optics[1]->y, 1152);
    EXPECT_EQ(space->optics[1]->radius, 0);
    const AbstractOpt& m = *space->optics[2];
    EXPECT_DOUBLE_EQ(m.x, 512 + 0.52 * 1024);  // the shipped range is untouched
    EXPECT_DOUBLE_EQ(m.radius, 0.54 * 1280);
    // Lock centres have wider bounds than parts, fractions from -1 to 2, which gives 2 * 1024 for
    // x and -1 * 768 for y.
    EXPECT_EQ(m.lockedPositionCenter.x, 2 * 1024);
    EXPECT_EQ(m.lockedPositionCenter.y, -768);
    EXPECT_EQ(m.lockedPositionRadius, 1);
    EXPECT_EQ(m.lockedMinDiameter, 0);
    // A diameter limit of 4 is a radius of 4 * 0.25 = 1 diagonal, the same bound at which a part's
    // own radius stops.
    EXPECT_EQ(m.lockedMaxDiameter, 4);
    space->applyRandomValues();
    for (int i = 0; i < 3; ++i) space->update();
}

TEST_F(LoaderTest, NonObjectRootIsRefused) {
    // Both texts parse as JSON, so the loader's own LevelError is expected here and not the
    // parser's exception.
    EXPECT_THROW(load("[1, 2]"), LevelError);
    EXPECT_THROW(load(R"({"optics": [3]})"), LevelError);
}

}  // namespace
}  // namespace lumora::test
