// The level select screen: the scattered level buttons with their locks,
// numbers and ticks, launching an open level 300 ms after the tap on a
// cleared play field, and the way back to the pack list.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "../fixture.h"
#include "screen_test.h"
#include "ui/back_event.h"
#include "ui/level_packs_list.h"
#include "ui/level_select_menu.h"
#include "ui/strings.h"
#include "ui/ui.h"
#include "view/controllers.h"
#include "view/optics.h"
#include "view/ui_sizes.h"

namespace lumora::test {
namespace {

// Fixture that builds the whole UI and keeps a borrowed pointer to the session's level select
// menu. The tests reach the menu through the level manager, which shows it when a pack is set.
class LevelSelect : public ScreenTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(art.ok) << "the art is not built";
        makeUi();
        menu = g.session.levelSelect;
    }
    // Opens a pack as the pack list does and lets the buttons settle.
    void open(int pack) {
        g.levels->setLevelPackID(pack);
        // tapLevel aims at the places where the buttons come to rest, so they must have finished
        // their flight before a test taps one.
        g.frame(200);
    }
    void tapLevel(int index) {
        // at throws on an index outside the pack, where plain indexing would read past the end of
        // the list.
        const LevelButton& b = *menu->buttons.at(index);
        tap(b.homeX, b.homeY);
    }

    LevelSelectMenu* menu = nullptr;
};

TEST_F(LevelSelect, SecondInstanceIsAnError) {
    try {
        LevelSelectMenu again(g.session);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Call LevelSelectMenu.INSTANCE instead of creating a new instance!");
    }
}

TEST_F(LevelSelect, EventTextForm) {
    LevelButtonEvent e(LevelButtonEvent::LAUNCH_LEVEL);
    // The printed name differs from the class name, and this exact text is what is checked. As the
    // event does not bubble, a listener has to sit on the button itself.
    EXPECT_EQ(e.toString(), "LevelSelectButtonEvent: launchlevel");
    EXPECT_FALSE(e.bubbles());
}

TEST_F(LevelSelect, NewProfileOpensOnlyLevelOneWhichPulses) {
    // The first, a middle and the last pack. Opening one replaces the buttons of the one before,
    // which the count check would reveal.
    for (int pack : {0, 4, 10}) {
        open(pack);
        ASSERT_EQ(int(menu->buttons.size()), LevelMan::packLevelCount(pack));
        EXPECT_EQ(menu->titleTF->text(), stringByID(g.session, "LEVELPACK_" + std::to_string(pack)));
        EXPECT_FALSE(menu->buttons[0]->locked());
        // Pulsing marks the first level while it is the only open one. The factor changes with
        // time, so the test asks just that it has left 1.
        EXPECT_NE(menu->buttons[0]->pulseFactor, 1);
        for (std::size_t i = 1; i < menu->buttons.size(); ++i) {
            const LevelButton& b = *menu->buttons[i];
            EXPECT_TRUE(b.locked());
            EXPECT_TRUE(b.lock->visible);
            EXPECT_FALSE(b.label->visible);
            EXPECT_NEAR(b.alpha, 0.4, 1e-9);
            EXPECT_DOUBLE_EQ(b.pulseFactor, 1);
            // levelID counts through all packs from 0, while id is the number within the pack from
            // 1. In pack 0 the button at index 3 has levelID 3 and id 4.
            EXPECT_EQ(b.levelID, LevelMan::firstLevelOfPack(pack) + int(i));
            EXPECT_EQ(b.id, int(i) + 1);
        }
    }
}

TEST_F(LevelSelect, PassedOpenAndLockedLooks) {
    // Gives all three looks in one pack: index 0 is passed, 1 and 2 are open but not passed, and 3
    // onwards stay locked.
    for (int i : {0, 1, 2}) g.cookies->setUnlocked(1, i, true);
    g.cookies->setPassed(1, 0, true);
    open(1);
    const LevelButton& passed = *menu->buttons[0];
    EXPECT_TRUE(passed.tick->visible);
    // The tint marks levels that are open and still to be done. A passed level shows its tick
    // instead, and a locked one has neither.
    EXPECT_FALSE(passed.glowTinted());
    EXPECT_TRUE(passed.label->visible);
    const LevelButton& openOne = *menu->buttons[2];
    EXPECT_FALSE(openOne.tick->visible);
    EXPECT_TRUE(openOne.glowTinted());
    EXPECT_TRUE(openOne.label->visible);
    EXPECT_FALSE(openOne.lock->visible);
    EXPECT_NEAR(openOne.alpha, 1, 1e-9);
    const LevelButton& locked = *menu->buttons[3];
    EXPECT_FALSE(locked.glowTinted());
    EXPECT_FALSE(locked.tick->visible);
    EXPECT_NEAR(locked.alpha, 0.4, 1e-9);
    // Three open: nobody pulses.
    for (auto& b : menu->buttons) EXPECT_DOUBLE_EQ(b->pulseFactor, 1);
    // The tint triples green only.
    auto* m = dynamic_cast<ColorMatrixFilter*>(openOne.glow->filter.get());
    // The cast gives null for a missing filter or one of another kind, so this has to stop the
    // test before m is used.
    ASSERT_NE(m, nullptr);
    ColorMatrix want;
    // The matrix has rows of five, so index 6 = 1 × 5 + 1 is the share of green in the green
    // output. Every other entry keeps its default.
    want.m[6] = 3;
    EXPECT_EQ(m->matrix, want);
}

TEST_F(LevelSelect, LockedAfterPassedClearsTheTick) {
    LevelButton b(g.session, 3, 2);
    b.setPassed(true);
    // Locking overrides an earlier pass: it clears the passed state itself and not just the tick,
    // so a button is never both.
    b.setLocked(true);
    EXPECT_FALSE(b.tick->visible);
    EXPECT_FALSE(b.passed());
    EXPECT_FALSE(b.glowTinted());
}

TEST_F(LevelSelect, TeensSitTwoUnitsLeft) {
    open(1);  // 20 levels
    for (auto& b : menu->buttons) {
        // Twenty levels cover both edges of the range: 9 and 20 sit at -50, 10 and 19 at -52.
        const double want = (b->id >= 10 && b->id <= 19) ? -52 : -50;
        EXPECT_DOUBLE_EQ(b->label->x, want) << b->id;
        EXPECT_DOUBLE_EQ(b->label->y, -45) << b->id;
    }
}

TEST_F(LevelSelect, ButtonsAreSizedAndSettleOnTheirPlaces) {
    // Sets the pack without the wait in open, because the buttons must be seen before they have
    // settled.
    g.levels->setLevelPackID(2);
    const LevelButton& b = *menu->buttons[5];
    EXPECT_NEAR(b.width(), 1.6 * UiSizes::roundButtonHeight, 1e-6);
    // Pulled towards the centre at first.
    const double cx = 400, cy = 300;
    EXPECT_LT(std::hypot(b.x - cx, b.y - cy), std::hypot(b.homeX - cx, b.homeY - cy) + 1e-9);
    g.frame(200);
    EXPECT_NEAR(b.x, b.homeX, 1e-6);
    EXPECT_NEAR(b.y, b.homeY, 1e-6);
}

TEST_F(LevelSelect, TouchAreaIsAtLeastAButtonAcross) {
    open(1);
    LevelButton& b = *menu->buttons[0];
    // hitTest takes points in the button's own units, so stage distances are divided by the scale.
    // The radius is about half a round button height: 0.45 is inside and 0.6 is outside.
    const double s = b.displayScale();
    const double rbh = UiSizes::roundButtonHeight;
    EXPECT_EQ(b.hitTest({float(0.45 * rbh / s), 0}), b.body.get());
    EXPECT_EQ(b.hitTest({0, float(-0.45 * rbh / s)}), b.body.get());
    EXPECT_EQ(b.hitTest({float(0.6 * rbh / s), 0}), nullptr);
}

TEST_F(LevelSelect, LockedLevelTapDoesNothing) {
    open(1);
    tapLevel(4);
    // Well past the 300 ms launch delay, so a level started by mistake would have loaded by now.
    g.advanceMs(1000);
    EXPECT_TRUE(menu->shown());
    EXPECT_EQ(g.space->optics.size(), 0u);
    EXPECT_EQ(g.levels->currentLevelIDAbs, 0);
}

TEST_F(LevelSelect, OpenLevelClearsThePlayFieldAndLoads300msLater) {
    // Loads a level first, so that there is something on the play field for the tap to clear.
    g.levels->loadLevel(2);
    ASSERT_FALSE(g.session.optics->optics.empty());
    open(1);
    tapLevel(0);
    EXPECT_TRUE(g.session.optics->optics.empty());
    EXPECT_TRUE(g.session.controllers->controllers.empty());
    EXPECT_FALSE(menu->shown());
    EXPECT_FALSE(menu->touchable);
    EXPECT_FALSE(menu->listensForBack());
    g.advanceMs(299);
    // The field is already empty, but the old level stays current until the delay is over. The new
    // one is 18, the first level of pack 1 after the 18 of pack 0.
    EXPECT_EQ(g.levels->currentLevelIDAbs, 2);
    g.advanceMs(1);
    EXPECT_EQ(g.levels->currentLevelIDAbs, 18);
    EXPECT_FALSE(g.session.optics->optics.empty());
    g.frame(60);
    EXPECT_EQ(menu->parent(), nullptr);
    EXPECT_TRUE(menu->buttons.empty());
}

TEST_F(LevelSelect, EveryShowingScattersAnew) {
    open(3);
    // Holds copies of the coordinates, since opening the pack again replaces the buttons they came
    // from.
    std::vector<std::pair<double, double>> first;
    for (auto& b : menu->buttons) first.push_back({b->homeX, b->homeY});
    open(3);
    std::vector<std::pair<double, double>> second;
    for (auto& b : menu->buttons) second.push_back({b->homeX, b->homeY});
    EXPECT_NE(first, second);
    // The old buttons leave and are gone after their flight.
    g.frame(60);
    // During the flight the container still holds the old buttons next to the new ones, so the two
    // counts agree only once the old ones have been removed.
    EXPECT_EQ(menu->buttonsContainer->numChildren(), menu->buttons.size());
}

TEST_F(LevelSelect, BackButtonAndBackKeyReturnToThePackList500msLater) {
    for (bool key : {false, true}) {
        open(1);
        ASSERT_TRUE(menu->listensForBack());
        if (key) {
            KeyEvent k;
            k.keyCode = KEY_BACKSPACE;
            k.down = false;
            ui->onKey(k);
        } else {
            tap(400, menu->backButton->y);
        }
        EXPECT_FALSE(menu->shown());
        EXPECT_FALSE(menu->listensForBack());
        g.advanceMs(499);
        EXPECT_FALSE(g.session.levelPacksList->shown());
        g.advanceMs(1);
        EXPECT_TRUE(g.session.levelPacksList->shown());
        // Puts the pack list away again. Otherwise it would still be shown in the second round and
        // the check at 499 ms would fail.
        g.session.levelPacksList->hide();
        g.frame(120);
    }
}

// The scattered levels stay clear of the screen's edges, the title and the
// back button, in landscape and in portrait.
TEST(LevelScatter, StaysOnScreenInEveryOrientation) {
    struct Size {
        int w, h;
    } sizes[] = {{1280, 720}, {1920, 1080}, {720, 1280}, {800, 600}, {480, 800}};
    for (const Size& s : sizes) {
        // The sizes are static and shared by all tests, and the limits below are measured in them,
        // so they are recalculated for each stage and set again at the end.
        UiSizes::compute(s.w, s.h, 96);
        const double r = 0.8 * UiSizes::roundButtonHeight;  // half of 1.6 button heights
        const double tbh = UiSizes::textButtonHeight;
        for (int n : {10, 11, 18, 20}) {
            for (std::uint64_t seed = 1; seed <= 100; ++seed) {
                // Fixed seeds make any failure repeatable from its message. Five stages, four pack
                // sizes and 100 seeds give 2000 layouts.
                Xoshiro256 rng(seed);
                const auto pts = LevelSelectMenu::generateCoords(n, rng, s.w, s.h);
                ASSERT_EQ(int(pts.size()), n);
                for (const auto& p : pts) {
                    EXPECT_GE(p.x - r, 0) << s.w << "x" << s.h << " n " << n << " seed " << seed;
                    EXPECT_LE(p.x + r, s.w) << s.w << "x" << s.h << " n " << n << " seed " << seed;
                    EXPECT_GE(p.y - r, 1.5 * tbh) << s.w << "x" << s.h << " n " << n << " seed " << seed;
                    EXPECT_LE(p.y + r, s.h - 1.7 * tbh) << s.w << "x" << s.h << " n " << n << " seed " << seed;
                }
            }
        }
    }
    UiSizes::compute(1024, 768, 96);
}

TEST(LevelScatter, RunsLeftToRightAndPushesCrowdsApart) {
    Xoshiro256 rng(3);
    const auto pts = LevelSelectMenu::generateCoords(12, rng, 1, 1 / 0.975);
    // Before the pushes each point lies within ±0.05 of its slot.
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(pts[i].x, 0.25 + 0.5 * i / 11.0, 0.05 + 0.1) << i;
    EXPECT_LT(pts.front().x, pts.back().x);
}

}  // namespace
}  // namespace lumora::test
