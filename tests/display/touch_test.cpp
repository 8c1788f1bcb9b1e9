// Touch dispatch: the topmost touchable object under the point gets the
// touch, the object a touch began on keeps it until it ends, hovers tell the
// object they leave, and events bubble.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/container.h"
#include "display/display_image.h"
#include "display/stage.h"

namespace lumora {
namespace {

struct Seen {
    std::string who;
    TouchPhase phase;
    bool onMe;  // the event has a touch over the listener itself
};

class TouchFixture : public ::testing::Test {
protected:
    Stage stage{200, 200};
    std::shared_ptr<Sprite> group = std::make_shared<Sprite>();
    std::shared_ptr<DisplayQuad> left = std::make_shared<DisplayQuad>(50, 50);
    std::shared_ptr<DisplayQuad> right = std::make_shared<DisplayQuad>(50, 50);
    std::vector<Seen> seen;

    void SetUp() override {
        right->x = 100;
        group->addChild(left);
        group->addChild(right);
        stage.addChild(group);
        listen("left", left.get());
        listen("right", right.get());
    }
    void listen(const std::string& who, DisplayObject* o) {
        o->addEventListener(TouchEvent::TOUCH, [this, who, o](Event& e) {
            auto* te = e.as<TouchEvent>();
            ASSERT_NE(te, nullptr);
            ASSERT_FALSE(te->touches().empty());
            seen.push_back({who, te->touches()[0].phase, te->getTouch(o) != nullptr});
        });
    }
    void touch(TouchPhase phase, float x, float y, int id = 0, bool mouse = true) {
        stage.processTouch(TouchPoint{id, phase, x, y, mouse});
    }
};

TEST_F(TouchFixture, BeganGoesToTheObjectUnderThePoint) {
    touch(TouchPhase::Began, 10, 10);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].who, "left");
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    EXPECT_TRUE(seen[0].onMe);
}

TEST_F(TouchFixture, TopmostTouchableWinsOverlaps) {
    right->x = 20;  // right now covers part of left, and lies above it
    touch(TouchPhase::Began, 30, 10);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].who, "right");
    touch(TouchPhase::Ended, 30, 10);
    seen.clear();
    right->touchable = false;
    touch(TouchPhase::Began, 30, 10);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].who, "left");
}

TEST_F(TouchFixture, TheBeganTargetKeepsTheTouchUntilItEnds) {
    touch(TouchPhase::Began, 10, 10);
    touch(TouchPhase::Moved, 120, 10);  // over right now
    touch(TouchPhase::Moved, 300, 300);  // off the stage
    touch(TouchPhase::Ended, 120, 10);
    ASSERT_EQ(seen.size(), 4u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.who, "left");
        EXPECT_TRUE(s.onMe);
    }
    EXPECT_EQ(seen[1].phase, TouchPhase::Moved);
    EXPECT_EQ(seen[3].phase, TouchPhase::Ended);
    // After the end the next touch finds its own target again.
    seen.clear();
    touch(TouchPhase::Began, 120, 10);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].who, "right");
}

TEST_F(TouchFixture, TheEndPositionTellsWhetherATouchEndedOnTheObject) {
    Point end{};
    left->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        if (const Touch* t = e.as<TouchEvent>()->getTouch(left.get(), TouchPhase::Ended))
            end = t->getLocation(left.get());
    });
    left->x = 5;
    touch(TouchPhase::Began, 10, 10);
    touch(TouchPhase::Ended, 80, 12);
    EXPECT_FLOAT_EQ(end.x, 75);
    EXPECT_FLOAT_EQ(end.y, 12);
    EXPECT_FALSE(left->localBounds().contains(end.x, end.y));
}

TEST_F(TouchFixture, HoverMovesBetweenObjectsAndTellsTheOneLeft) {
    touch(TouchPhase::Hover, 10, 10);
    touch(TouchPhase::Hover, 20, 10);
    touch(TouchPhase::Hover, 120, 10);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].who, "left");
    EXPECT_TRUE(seen[0].onMe);
    EXPECT_EQ(seen[1].who, "left");
    EXPECT_EQ(seen[2].who, "right");
    EXPECT_TRUE(seen[2].onMe);
    EXPECT_EQ(seen[3].who, "left");  // the one left behind hears of it...
    EXPECT_FALSE(seen[3].onMe);      // ...without a hover on itself
    // Pointer leaves the stage: right loses its hover.
    seen.clear();
    touch(TouchPhase::Hover, 500, 10);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].who, "right");
    EXPECT_FALSE(seen[0].onMe);
}

TEST_F(TouchFixture, PressingAfterAHoverElsewhereEndsThatHover) {
    touch(TouchPhase::Hover, 10, 10);
    seen.clear();
    // A finger (no hover of its own) lands on right while the mouse rests on left.
    touch(TouchPhase::Began, 120, 10, 1, false);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].who, "right");
    // The mouse pressing where it hovers: the hover becomes the press.
    seen.clear();
    touch(TouchPhase::Began, 10, 10);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].who, "left");
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
}

TEST_F(TouchFixture, EventsBubbleToContainersAndStage) {
    std::vector<std::string> chain;
    group->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        chain.push_back("group");
        EXPECT_TRUE(e.as<TouchEvent>()->interactsWith(group.get()));
        EXPECT_EQ(e.target(), left.get());
    });
    stage.addEventListener(TouchEvent::TOUCH, [&](Event&) { chain.push_back("stage"); });
    touch(TouchPhase::Began, 10, 10);
    EXPECT_EQ(chain, (std::vector<std::string>{"group", "stage"}));
    // Empty space: the stage itself is the target.
    chain.clear();
    touch(TouchPhase::Ended, 10, 10);
    chain.clear();
    touch(TouchPhase::Began, 190, 190);
    EXPECT_EQ(chain, (std::vector<std::string>{"stage"}));
}

TEST_F(TouchFixture, HoverBetweenSiblingsIsNotRepeatedToTheirParent) {
    int groupEvents = 0;
    group->addEventListener(TouchEvent::TOUCH, [&](Event&) { ++groupEvents; });
    touch(TouchPhase::Hover, 10, 10);
    touch(TouchPhase::Hover, 120, 10);
    EXPECT_EQ(groupEvents, 2);  // once per pointer event, not once more for the left sibling
}

TEST_F(TouchFixture, TargetRemovedMidTouchStillGetsTheEnd) {
    touch(TouchPhase::Began, 10, 10);
    left->removeFromParent();
    std::weak_ptr<DisplayQuad> w = left;
    left.reset();  // the touch keeps it alive until it ends
    ASSERT_FALSE(w.expired());
    touch(TouchPhase::Ended, 10, 10);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].phase, TouchPhase::Ended);
    EXPECT_TRUE(w.expired());
}

TEST_F(TouchFixture, StrayMovesAndEndsAreIgnored) {
    touch(TouchPhase::Moved, 10, 10, 3, false);
    touch(TouchPhase::Ended, 10, 10, 3, false);
    EXPECT_TRUE(seen.empty());
}

TEST_F(TouchFixture, QueuedTouchesArriveWithTheNextFrameAndCancelEndsThem) {
    stage.enqueueTouch(TouchPoint{0, TouchPhase::Began, 10, 10, true});
    EXPECT_TRUE(seen.empty());
    stage.advanceTime(0.016);
    ASSERT_EQ(seen.size(), 1u);
    stage.cancelTouches();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].phase, TouchPhase::Ended);
}

TEST_F(TouchFixture, QuickSecondTapCountsAsDoubleTap) {
    int taps = 0;
    left->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        if (const Touch* t = e.as<TouchEvent>()->getTouch(left.get(), TouchPhase::Began)) taps = t->tapCount;
    });
    touch(TouchPhase::Began, 10, 10);
    touch(TouchPhase::Ended, 10, 10);
    stage.advanceTime(0.1);
    touch(TouchPhase::Began, 12, 10);
    EXPECT_EQ(taps, 2);
    touch(TouchPhase::Ended, 12, 10);
    stage.advanceTime(1.0);
    touch(TouchPhase::Began, 12, 10);
    EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace lumora
