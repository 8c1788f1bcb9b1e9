// The level pack list: progress labels, fading by position, drag scrolling,
// opening a pack 700 ms after the tap, and the way back to the title screen.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../fixture.h"
#include "screen_test.h"
#include "managers/language.h"
#include "ui/back_event.h"
#include "ui/level_packs_list.h"
#include "ui/level_select_menu.h"
#include "ui/title_menu.h"
#include "ui/ui.h"
#include "view/ui_sizes.h"

namespace lumora::test {
namespace {

// Shared fixture for the list. makeUi builds the whole UI, and list is a borrowed pointer to the
// instance the session holds. SetUp does nothing but call make, so a derived fixture can change
// the stage first and build afterwards.
class PackList : public ScreenTest {
protected:
    // A screen of another size than the fixture's 800 × 600.
    void resize(int w, int h) {
        // Must run before make, so that the UI is built on the new stage. g.stage owns the stage
        // and the session gets just the raw pointer, so both change together; otherwise the
        // session would keep pointing at the replaced one.
        g.stage = std::make_unique<Stage>(w, h);
        g.session.stage = g.stage.get();
    }
    void make() {
        // A failing ASSERT returns from this helper alone and leaves list null. Because make runs
        // inside SetUp, gtest then skips the test body, so the null pointer is not used there.
        ASSERT_TRUE(art.ok) << "the art is not built";
        makeUi();
        list = g.session.levelPacksList;
    }
    void SetUp() override { make(); }
    // Shows the list and lets every button pop in.
    void showList() {
        list->show();
        g.frame(120);
    }
    // A button's y is relative to the container, and scrolling moves the container, so the sum
    // follows the scroll. At rest pack 2 lies at 4 + 2 × 1.75 = 7.5 text button heights.
    double buttonY(int pack) const { return list->buttonContainer->y + list->buttons[pack]->y; }
    double centreX() const { return g.stage->stageWidth / 2.0; }

    LevelPacksList* list = nullptr;
};

TEST_F(PackList, SecondInstanceIsAnError) {
    try {
        // makeUi has already built the one allowed list, so this constructor has to throw. FAIL is
        // reached only when it does not.
        LevelPacksList again(g.session);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Call LevelPacksList.INSTANCE instead of creating a new instance!");
    }
}

TEST_F(PackList, BuiltHiddenAndOutOfTheTree) {
    EXPECT_TRUE(list->built());
    EXPECT_EQ(list->parent(), nullptr);
    EXPECT_FALSE(list->visible);
    EXPECT_EQ(list->buttons.size(), 11u);
    EXPECT_DOUBLE_EQ(list->buttonContainer->y, 4 * UiSizes::textButtonHeight);
    for (int i = 0; i < 11; ++i) EXPECT_DOUBLE_EQ(list->buttons[i]->y, 1.75 * UiSizes::textButtonHeight * i);
}

TEST_F(PackList, LabelsCountPassedLevelsOfEachPack) {
    EXPECT_EQ(list->buttons[0]->text(), "TUTORIAL (0/18)");
    EXPECT_EQ(list->buttons[10]->text(), "ECLIPSE (0/11)");
    for (int i : {0, 1, 2}) g.cookies->setPassed(0, i, true);
    g.cookies->setPassed(5, 14, true);
    // The labels are rewritten by this call, made by hand because the list is not shown here.
    // Level index 14 is the last of pack 5's 15 and gives 1/15, while pack 1 stays at 0/20: a pass
    // counts for its own pack alone.
    list->updateLevelPackTitles();
    EXPECT_EQ(list->buttons[0]->text(), "TUTORIAL (3/18)");
    EXPECT_EQ(list->buttons[5]->text(), "THE FORCE IS WITH YOU (1/15)");
    EXPECT_EQ(list->buttons[1]->text(), "LASER LOVER (0/20)");
}

TEST_F(PackList, ShowPopsButtonsInTurnThenBackButton) {
    list->show();
    EXPECT_EQ(list->parent(), ui.get());
    EXPECT_TRUE(list->visible);
    EXPECT_TRUE(list->touchable);
    EXPECT_TRUE(list->listensForBack());
    // The checks fall at 1, 101 and 501 ms after show. The first button is there at 1 ms, the
    // second by 101 ms, and the back button comes some time between 101 and 501 ms.
    g.advanceMs(1);
    EXPECT_TRUE(list->buttons[0]->visible);
    EXPECT_FALSE(list->buttons[1]->visible);
    g.advanceMs(100);
    EXPECT_TRUE(list->buttons[1]->visible);
    EXPECT_FALSE(list->buttons[2]->visible);
    EXPECT_FALSE(list->backButton->visible);
    g.advanceMs(400);
    EXPECT_TRUE(list->backButton->visible);
}

TEST_F(PackList, FadingByPosition) {
    // H = 600 - 36 = 564: fully opaque in the middle, gone far from it.
    struct Case {
        // With d as the distance from the middle in units of 282, y = 282 + 0.3 × 282 gives d ≈
        // 0.3 and 1.5 × √0.61 ≈ 1.17, which is capped at 1. At y = 0, d is 1 and the term under
        // the root is negative, so the result has to be 0 and not NaN.
        double y, alpha;
    } cases[] = {{282, 1}, {282 + 0.3 * 282, 1}, {0, 0}, {600, 0}, {564, 0}};
    for (const Case& c : cases) EXPECT_NEAR(LevelPacksList::alphaAt(c.y, 600, 36), c.alpha, 1e-9) << c.y;
    // Between: 1.5 × √(1 − 1.3 × d), d = |y − H/2| / H × 2, pixels truncated.
    const double d = std::abs(100 - 282) / 564.0 * 2;
    // 100.7 is cut to 100, so d = 182 / 282 ≈ 0.645 and alpha ≈ 0.60. Without the truncation it
    // would be about 0.61, far outside the tolerance.
    EXPECT_NEAR(LevelPacksList::alphaAt(100.7, 600, 36), std::min(1.0, 1.5 * std::sqrt(1 - 1.3 * d)), 1e-9);
    showList();
    for (int i = 0; i < 11; ++i)
        EXPECT_DOUBLE_EQ(list->buttons[i]->alpha, LevelPacksList::alphaAt(buttonY(i), 600, UiSizes::textButtonHeight));
}

TEST_F(PackList, TapSelectsThePack700msLater) {
    showList();
    tap(centreX(), buttonY(1));
    // The list goes dead at the tap and not when the pack opens, so neither a second tap nor the
    // back key can interfere during the 700 ms wait.
    EXPECT_FALSE(list->touchable);
    EXPECT_FALSE(list->listensForBack());
    g.advanceMs(699);
    // -1 means that no pack has been shown yet. The checks at 699 and 700 ms pin the delay to the
    // millisecond.
    EXPECT_EQ(g.session.levelSelect->shownCount, -1);
    g.advanceMs(1);
    EXPECT_EQ(g.levels->currentLevelPackID, 1);
    EXPECT_EQ(g.session.levelSelect->shownCount, 20);
    // Level numbers run on through the packs: pack 0 holds levels 0 to 17, so pack 1 starts at 18
    // and has 20 levels. The name handed over is a text key, not the translated title.
    EXPECT_EQ(g.session.levelSelect->shownFirst, 18);
    EXPECT_EQ(g.session.levelSelect->shownName, "LEVELPACK_1");
    // The list leaves the tree 1.1 s after the tap.
    g.advanceMs(399);
    EXPECT_EQ(list->parent(), ui.get());
    g.advanceMs(1);
    EXPECT_EQ(list->parent(), nullptr);
}

TEST_F(PackList, SmallWobbleStillTaps) {
    showList();
    const double y = buttonY(2);
    touch(TouchPhase::Began, centreX(), y);
    touch(TouchPhase::Moved, centreX() + 12, y + 16);  // 20 px away: still a tap
    touch(TouchPhase::Ended, centreX() + 12, y + 16);
    // moved decides at the release whether the touch was a tap. It has to stay false here, or the
    // pack would not open.
    EXPECT_FALSE(list->moved);
    g.advanceMs(700);
    EXPECT_EQ(g.levels->currentLevelPackID, 2);
}

TEST_F(PackList, DragScrollsAndDoesNotOpen) {
    showList();
    const double start = list->buttonContainer->y;
    const double y = buttonY(2);
    touch(TouchPhase::Began, centreX(), y);
    touch(TouchPhase::Moved, centreX(), y - 15);  // within the threshold: no scroll yet
    EXPECT_DOUBLE_EQ(list->buttonContainer->y, start);
    touch(TouchPhase::Moved, centreX(), y - 30);  // beyond: this step's movement counts
    EXPECT_TRUE(list->moved);
    // The finger is 30 px from its start, but the list follows just the last step, from y - 15 to
    // y - 30. Applying the whole distance would make the list jump as the threshold is crossed.
    EXPECT_DOUBLE_EQ(list->buttonContainer->y, start - 15);
    touch(TouchPhase::Ended, centreX(), y - 30);
    // Longer than the 700 ms opening delay, so a pack opened by mistake would show up in the next
    // check.
    g.advanceMs(1000);
    EXPECT_EQ(g.session.levelSelect->shownCount, -1);
    EXPECT_TRUE(list->touchable);
    // The next touch starts clean: a plain tap opens.
    tap(centreX(), buttonY(3));
    g.advanceMs(700);
    EXPECT_EQ(g.levels->currentLevelPackID, 3);
}

TEST_F(PackList, DragStopsAtBothEndsAndRefades) {
    showList();
    const double x = centreX();
    touch(TouchPhase::Began, x, 300);
    // The finger travels 1000 px up, further than the list can scroll, so the position has to stop
    // exactly at lowerBound. The touch keeps working after it has left the stage at y < 0.
    for (int i = 1; i <= 100; ++i) touch(TouchPhase::Moved, x, 300 - 10.0 * i);
    EXPECT_DOUBLE_EQ(list->buttonContainer->y, list->lowerBound());
    EXPECT_FALSE(list->downScrollIndicator->visible);
    EXPECT_TRUE(list->upScrollIndicator->visible);
    for (int i = 0; i < 11; ++i)
        EXPECT_DOUBLE_EQ(list->buttons[i]->alpha, LevelPacksList::alphaAt(buttonY(i), 600, UiSizes::textButtonHeight));
    EXPECT_GT(list->buttons[10]->alpha, 0.9);  // the last pack came into the middle
    // The same touch now goes 2000 px down, from -700 to 1300, and the list stops at its resting
    // place. The indicator on the side that has no more packs is hidden.
    for (int i = 1; i <= 200; ++i) touch(TouchPhase::Moved, x, -700 + 10.0 * i);
    EXPECT_DOUBLE_EQ(list->buttonContainer->y, 4 * UiSizes::textButtonHeight);
    EXPECT_TRUE(list->downScrollIndicator->visible);
    EXPECT_FALSE(list->upScrollIndicator->visible);
    touch(TouchPhase::Ended, x, 1300);
}

TEST_F(PackList, TheWheelScrollsAsADragOfTheSameLength) {
    showList();
    const double x = centreX(), notch = 0.1 * 600;  // a tenth of the shorter side
    // Everything a scroll changes, copied by value so that the wheel's result can be compared
    // after the list has been moved back for the drag.
    struct State {
        double y;
        bool down, up;
        std::vector<double> alphas;
    };
    auto state = [&] {
        State st{list->buttonContainer->y, list->downScrollIndicator->visible, list->upScrollIndicator->visible, {}};
        for (const auto& b : list->buttons) st.alphas.push_back(b->alpha);
        return st;
    };
    const double top = list->upperBound();
    // Notches > 0 turn the wheel away: the list moves down, as under a finger moving down.
    for (double notches : {-1.0, -2.5, -40.0, 1.0, 0.25}) {
        list->scrollBy(top - list->buttonContainer->y);  // back at the top
        // Starts 120 px below the top, since positive notches move the list back up towards its
        // upper bound. Started at the bound itself, they would change nothing and the inequality
        // check would fail.
        list->scrollBy(-2 * notch);                      // from a little way down
        const State from = state();
        g.stage->processWheel(WheelInput{float(x), 300, float(notches)});
        const State wheeled = state();
        EXPECT_NE(wheeled.y, from.y) << notches;
        // The same movement by a drag, from the same place.
        list->scrollBy(from.y - list->buttonContainer->y);
        touch(TouchPhase::Began, x, 300);
        // A single move carries the whole length. The step that crosses the threshold counts in
        // full, so the drag covers exactly the wheel's distance; split into small steps it would
        // lose the first ones.
        touch(TouchPhase::Moved, x, 300 + notches * notch);
        // 0.25 notches are 15 px, too short for a drag, so the expected place is calculated
        // instead. At -40 notches, 2400 px, both ways have to stop at the same bound.
        if (std::abs(notches * notch) > LevelPacksList::DRAG_THRESHOLD) {
            const State dragged = state();
            EXPECT_DOUBLE_EQ(wheeled.y, dragged.y) << notches;
            EXPECT_EQ(wheeled.down, dragged.down) << notches;
            EXPECT_EQ(wheeled.up, dragged.up) << notches;
            EXPECT_EQ(wheeled.alphas, dragged.alphas) << notches;
        } else {
            EXPECT_DOUBLE_EQ(wheeled.y, from.y + notches * notch) << notches;  // a drag this short would not move
        }
        touch(TouchPhase::Ended, x, 300 + notches * notch);
    }
    g.advanceMs(1000);
    EXPECT_EQ(g.session.levelSelect->shownCount, -1) << "wheel turns open nothing";
    // Over the back button too; not once the list is hidden.
    list->scrollBy(top - list->buttonContainer->y);
    g.stage->processWheel(WheelInput{float(x), float(list->backButton->y), -1});
    EXPECT_DOUBLE_EQ(list->buttonContainer->y, top - notch);
    list->hideImmidiately();
    g.stage->processWheel(WheelInput{float(x), 300, -1});
    EXPECT_DOUBLE_EQ(list->buttonContainer->y, top - notch);
}

TEST_F(PackList, FadedOutPackCannotBeOpened) {
    showList();
    // Both conditions give the test its meaning: the pack is nearly or wholly transparent, yet its
    // place, 14.5 text button heights down, is still on the stage where the tap can land.
    ASSERT_LE(list->buttons[6]->alpha, 0.15);
    const double y = buttonY(6);
    ASSERT_LT(y, 600);
    tap(centreX(), y);
    g.advanceMs(1000);
    EXPECT_EQ(g.session.levelSelect->shownCount, -1);
    EXPECT_TRUE(list->touchable);
}

TEST_F(PackList, TutorialPackBlinksUntilSecondTutorialLevelPassed) {
    EXPECT_TRUE(list->buttons[0]->blinking());
    // Index 1 is the second tutorial level. The blinking is looked at after the list has been
    // shown, so stopping at the moment of the pass is not required.
    g.cookies->setPassed(0, 1, true);
    showList();
    EXPECT_FALSE(list->buttons[0]->blinking());
}

TEST_F(PackList, BackButtonReturnsToTitle650msLater) {
    // The title has to be hidden first. Were it still touchable, the last check would hold without
    // the back button doing anything.
    g.session.titleMenu->hide();
    g.frame(60);
    showList();
    ASSERT_FALSE(g.session.titleMenu->touchable);
    tap(centreX(), list->backButton->y);
    EXPECT_FALSE(list->touchable);
    g.advanceMs(649);
    EXPECT_FALSE(g.session.titleMenu->touchable);
    g.advanceMs(1);
    EXPECT_TRUE(g.session.titleMenu->touchable);
}

TEST_F(PackList, BackKeyWhileShownOnly) {
    int backs = 0;
    ui->addEventListener(BackEvent::BACK, [&](Event&) { ++backs; });
    KeyEvent k;
    k.keyCode = UI::ANDR_BACK;
    k.down = false;
    // The UI sends BACK on the key's release even with the list hidden, so the counter goes to 1
    // while the list does nothing.
    ui->onKey(k);  // hidden: nothing listens
    g.advanceMs(1000);
    EXPECT_FALSE(list->shown());
    showList();
    ui->onKey(k);
    EXPECT_FALSE(list->shown());
    EXPECT_FALSE(list->listensForBack());
    g.frame(120);
    EXPECT_EQ(list->parent(), nullptr);
    // The handler removed itself: a second key does not hide anything again.
    showList();
    list->hide();
    ui->onKey(k);
    // The counter belongs to the test's own listener: one key while hidden, one while shown, one
    // after hide. The list reacted just to the second.
    EXPECT_EQ(backs, 3);
    EXPECT_FALSE(list->listensForBack());
}

class TallPackList : public PackList {
protected:
    // The order matters: make builds the UI on the stage that resize has put in place.
    void SetUp() override {
        resize(600, 2400);
        make();
    }
};

TEST_F(TallPackList, ShortListStaysPutWhateverTheDrag) {
    showList();
    const double top = 4 * UiSizes::textButtonHeight;
    touch(TouchPhase::Began, 300, 1200);
    // 1000 px up and then 2000 px down, both far beyond the drag threshold. The whole list fits on
    // this stage, so there is no range to scroll in either direction.
    for (int i = 1; i <= 50; ++i) touch(TouchPhase::Moved, 300, 1200 - 20.0 * i);
    EXPECT_DOUBLE_EQ(list->buttonContainer->y, top);
    for (int i = 1; i <= 100; ++i) touch(TouchPhase::Moved, 300, 200 + 20.0 * i);
    EXPECT_DOUBLE_EQ(list->buttonContainer->y, top);
    touch(TouchPhase::Ended, 300, 2200);
}

class PortraitPackList : public PackList {
protected:
    void SetUp() override {
        resize(720, 1280);
        make();
    }
    void TearDown() override {
        // Runs before the base class's teardown, so that the language is English again whatever
        // the test set last.
        g.language->setLang(Language::LANG_EN);
        PackList::TearDown();
    }
};

TEST_F(PortraitPackList, LongNamesFitInEveryLanguage) {
    for (const std::string& lang : {Language::LANG_RU, Language::LANG_DE, Language::LANG_FR, Language::LANG_PL,
                             Language::LANG_NL, Language::LANG_EN}) {
        SCOPED_TRACE(lang);
        g.language->setLang(lang);
        list->updateLevelPackTitles();
        for (auto& b : list->buttons) {
            // The box is measured unscaled, so targetScale turns it into the size on the stage.
            // The limit is 0.7 × 720 = 504 px, with a tiny allowance for rounding.
            EXPECT_LE(b->targetScale * b->tf->boxWidth(), 0.7 * 720 + 1e-6) << b->text();
            EXPECT_LE(b->targetScale * b->tf->boxHeight(), UiSizes::textButtonHeight + 1e-6) << b->text();
        }
    }
}

}  // namespace
}  // namespace lumora::test
