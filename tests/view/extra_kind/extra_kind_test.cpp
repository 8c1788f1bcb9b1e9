// A 15th kind added from the test tree plays through the loader, the level
// writer, the simulation and the play field's drawings and handles.
#include <gtest/gtest.h>

#include "blotter.h"
#include "game/game.h"
#include "game/level_writer.h"
#include "view/bodies/abstract_body.h"
#include "view/optics.h"
#include "view/part_views.h"
#include "view_fixture.h"

namespace lumora::testing {
namespace {

using ExtraKind = ViewFixture;

constexpr const char* LEVEL = R"({"screenHeight": 768, "optics": [
    {"partClassName": "Emitter", "x": 0.1, "y": 0.5, "radius": 0.01, "angle": -1.5708,
     "spread": 0, "speed": 6, "color": 16716049, "flux": 3},
    {"partClassName": "Blotter", "x": 0.5, "y": 0.5, "radius": 0.05, "positionLocked": true,
     "lockedPositionX": 0.5, "lockedPositionY": 0.5, "positionRadius": "0.10000"},
    {"partClassName": "Receiver", "x": 0.9, "y": 0.5, "radius": 0.03, "color": 16716049,
     "targetPhotonsPerFrame": 1, "transparent": false, "breakable": false, "speedSensitive": false}]})";

TEST_F(ExtraKind, TheTableWalkFindsItsView) {
    ASSERT_EQ(partKinds().size(), PART_KIND_COUNT + 1);
    EXPECT_EQ(missingPartViews(), std::vector<std::string>{});
}

TEST_F(ExtraKind, LoadsWritesBackAndAbsorbs) {
    LevelLoader::loadFromString(*space, LEVEL);
    ASSERT_EQ(space->optics.size(), 3u);
    EXPECT_EQ(space->optics[1]->kind(), blotterKind());
    EXPECT_TRUE(space->optics[1]->positionLocked);

    Space again(random);
    again.init(space->w, space->h);
    LevelLoader::loadFromString(again, writeLevel(*space));
    EXPECT_EQ(again.stateHash(), space->stateHash());

    // The blotter sits in the beam: nothing reaches the receiver, which
    // lights once the blotter is taken away.
    const auto run = [&] {
        for (int i = 0; i < 120; ++i) {
            clock.advance(33);
            space->update();
        }
    };
    run();
    EXPECT_FALSE(space->receivers[0]->ready);
    EXPECT_EQ(space->receivers[0]->value, 0);
    space->removeOpticPart(space->optics[1]);
    run();
    EXPECT_GT(space->receivers[0]->value, 0);
}

TEST_F(ExtraKind, IsDrawnAndTakesNoParameterButton) {
    LevelLoader::loadFromString(*space, LEVEL);
    auto body = AbstractBody::GET_BODY(*space->optics[1]);
    ASSERT_TRUE(body);
    body->update();
    EXPECT_DOUBLE_EQ(body->x, space->optics[1]->x);
    EXPECT_TRUE(partKind(blotterKind()).params.empty());
}

}  // namespace
}  // namespace lumora::testing
