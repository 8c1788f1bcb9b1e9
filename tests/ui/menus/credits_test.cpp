// The credits page: its layout with and without RATE, sliding in and out,
// BACK and the back key, RATE, and the language switch.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../fixture.h"
#include "screen_test.h"
#include "managers/language.h"
#include "managers/metrics.h"
#include "platform/store.h"
#include "ui/back_event.h"
#include "ui/screens.h"
#include "ui/strings.h"
#include "ui/ui.h"
#include "view/controllers.h"
#include "view/optics.h"
#include "view/ui_sizes.h"

namespace lumora::test {
namespace {

// SetUp installs the fake store and the event sink but leaves the UI unbuilt. Each test calls
// make() itself, after setting the flags or store pages that the page should find when it is
// built.
class CreditsPage : public ScreenTest {
protected:
    void SetUp() override {
        auto sink = std::make_unique<RecordingSink>();
        // The sink writes into the fixture's own vector through a plain pointer, so the vector
        // must outlive its use.
        sink->events = &events;
        g.metrics.setEventLog(std::move(sink));
        g.services.store = &store;
    }
    void TearDown() override {
        ScreenTest::TearDown();
        // Shut down here, while the events vector still exists: members of this class are
        // destroyed before the inherited game.
        g.metrics.shutdown();
        g.language->setLang(Language::LANG_EN);
    }
    void make() {
        makeUi();
        credits = ui->credits.get();
    }
    // Later children are drawn over earlier ones, so the last index is the top.
    bool onTop() const { return ui->getChildIndex(credits) == int(ui->numChildren()) - 1; }

    Credits* credits = nullptr;
    FakeStore store;
    std::vector<std::string> events;
};

TEST_F(CreditsPage, BuiltUnratedWithRateLeftAndBackRightThenOutOfTheTree) {
    if (!art.ok) GTEST_SKIP() << "the fonts are not built";
    make();
    const TextField& tf = *credits->textField;
    EXPECT_EQ(tf.text(), stringByID(g.session, "CREDITS"));
    EXPECT_NE(tf.text().find("MUSIC"), std::string::npos);
    EXPECT_DOUBLE_EQ(tf.boxWidth(), 0.75 * 800);
    EXPECT_DOUBLE_EQ(tf.boxHeight(), 0.66 * 600);
    // The pivot is half the box width, so x = 400 centres the text: 600 wide, from 100 to 700.
    EXPECT_DOUBLE_EQ(tf.pivotX, 0.75 * 800 / 2);
    EXPECT_DOUBLE_EQ(tf.x, 400);
    EXPECT_DOUBLE_EQ(tf.y, 0.15 * 600);
    EXPECT_EQ(tf.fontName(), "gothic");
    EXPECT_DOUBLE_EQ(tf.fontSize(), 50);
    EXPECT_EQ(tf.color, 0xFFFFFFu);
    EXPECT_TRUE(tf.format().autoScale);
    EXPECT_FALSE(tf.touchable);

    ASSERT_TRUE(credits->rateButton);
    EXPECT_EQ(credits->rateButton->text(), "RATE");
    EXPECT_DOUBLE_EQ(credits->rateButton->x, 0.3 * 800);
    EXPECT_DOUBLE_EQ(credits->backButton->x, 0.7 * 800);
    EXPECT_GT(credits->backButton->height(), 0);
    EXPECT_DOUBLE_EQ(credits->backButton->y, 600 - 1.1 * credits->backButton->height());
    EXPECT_DOUBLE_EQ(credits->rateButton->y, 600 - 1.1 * credits->rateButton->height());
    EXPECT_LE(credits->backButton->height(), UiSizes::textButtonHeight + 1e-9);

    EXPECT_EQ(credits->parent(), nullptr);
    EXPECT_FALSE(credits->visible);
    // At rest the page waits at 780, below the 600 high stage, as well as being out of the tree.
    EXPECT_DOUBLE_EQ(credits->y, 1.3 * 600);
}

TEST_F(CreditsPage, RatedAtStartUpHasNoRateAndBackCentred) {
    // Must come before make(), because whether there is a RATE button is decided when the page is
    // built.
    g.cookies->rated = true;
    make();
    EXPECT_FALSE(credits->rateButton);
    EXPECT_DOUBLE_EQ(credits->backButton->x, 400);
    // Rating later in the run does not bring it back, nor take it away.
    g.cookies->rated = false;
    credits->show();
    EXPECT_FALSE(credits->rateButton);
}

TEST_F(CreditsPage, SlidesUpOnTopAndTheBackKeyLeavesForTheTitle) {
    make();
    // Cleared by hand, so that a later true can only come from leaving the credits.
    ui->titleMenu->shown = false;
    credits->show();
    EXPECT_TRUE(onTop());
    EXPECT_TRUE(credits->visible);
    EXPECT_TRUE(credits->touchable);
    // The slide starts at 660, nearer than the resting place at 780, so the page comes into view
    // sooner.
    EXPECT_DOUBLE_EQ(credits->y, 1.1 * 600);
    g.frame(30);
    EXPECT_GT(credits->y, 0);
    // 61 frames in all, just over one second; the extra frame absorbs rounding in the summed frame
    // times.
    g.frame(31);
    EXPECT_NEAR(credits->y, 0, 1e-9);

    back();
    // Touch and the shown state go at once, although the page stays in the tree until its slide of
    // about half a second ends.
    EXPECT_FALSE(credits->touchable);
    EXPECT_FALSE(credits->shown());
    g.frame(15);
    EXPECT_EQ(credits->parent(), ui.get());  // still sliding down
    g.frame(16);
    EXPECT_EQ(credits->parent(), nullptr);
    EXPECT_NEAR(credits->y, 1.3 * 600, 1e-9);
    // The frames also moved the timers, by 31 / 60 s or 517 ms, and the title is still waiting.
    EXPECT_FALSE(ui->titleMenu->shown);
    g.advanceMs(650);
    EXPECT_TRUE(ui->titleMenu->shown);

    // Hidden, the page no longer answers the back key.
    ui->titleMenu->shown = false;
    back();
    g.advanceMs(1000);
    EXPECT_FALSE(ui->titleMenu->shown);
    EXPECT_EQ(credits->showCount, 1);
}

TEST_F(CreditsPage, BackButtonTapDoesWhatTheBackKeyDoes) {
    if (!art.ok) GTEST_SKIP() << "the fonts are not built";
    make();
    ui->titleMenu->shown = false;
    credits->show();
    // Lets the page come to rest, so the tap lands on the button's final place.
    g.frame(61);
    tap(*credits->backButton);
    EXPECT_FALSE(credits->shown());
    g.advanceMs(650);
    EXPECT_TRUE(ui->titleMenu->shown);
}

TEST_F(CreditsPage, ShowingAgainWhileItSlidesAwayKeepsItUp) {
    make();
    credits->show();
    g.frame(61);
    credits->hide();
    g.frame(10);
    credits->show();
    // Two seconds is well past the end of the interrupted slide, so a removal left over from
    // hide() would show here.
    g.frame(120);
    EXPECT_EQ(credits->parent(), ui.get());
    EXPECT_NEAR(credits->y, 0, 1e-9);
    back();  // listening again
    EXPECT_FALSE(credits->shown());
}

TEST_F(CreditsPage, RateOpensTheStorePageSoonAfterAndKeepsTheFlag) {
    if (!art.ok) GTEST_SKIP() << "the fonts are not built";
    g.services.storePages.android = "market://details?id=game.lumora";
    g.services.device.manufacturer = "SDL Android";
    make();
    ui->titleMenu->shown = false;
    credits->show();
    g.frame(61);
    tap(*credits->rateButton);
    EXPECT_FALSE(credits->shown());
    // The event is logged with the tap itself, while the store page opens 50 ms later.
    EXPECT_EQ(events, std::vector<std::string>{"rate_from_credits"});
    EXPECT_TRUE(store.opened.empty());
    g.advanceMs(50);
    EXPECT_EQ(store.opened, std::vector<std::string>{"market://details?id=game.lumora"});
    // 50 + 599 = 649 ms, one short of the title's delay of 650 ms.
    g.advanceMs(599);
    EXPECT_FALSE(ui->titleMenu->shown);
    g.advanceMs(1);
    EXPECT_TRUE(ui->titleMenu->shown);
    // Tapping RATE here does not count as having rated, so the button stays.
    EXPECT_FALSE(g.cookies->rated);
    EXPECT_TRUE(credits->rateButton);
}

TEST_F(CreditsPage, LanguageChangeSwitchesFontAndText) {
    make();
    // The page already exists, so it must follow the switch without being rebuilt. Chinese has its
    // own font; Russian shares the English one.
    g.language->setLang(Language::LANG_CH);
    EXPECT_EQ(credits->textField->fontName(), "gothic_ch");
    EXPECT_EQ(credits->textField->text(), g.language->getStringByID("CREDITS"));
    EXPECT_NE(credits->textField->text().find("ALEX MORROW"), std::string::npos);
    g.language->setLang(Language::LANG_RU);
    EXPECT_EQ(credits->textField->fontName(), "gothic");
    EXPECT_NE(credits->textField->text().find("МУЗЫКА"), std::string::npos);
}

TEST_F(CreditsPage, AfterTheLastLevelTheyComeOverAnEmptyPlayField) {
    make();
    g.levels->setLevelPackID(10);
    g.levels->loadLevel(159);
    g.frame(10);
    // Without handles on the played level, the emptiness checks below would prove nothing.
    ASSERT_FALSE(g.session.controllers->controllers.empty());
    g.levels->loadNextLevel();
    // The parts are gone, and with them every handle and drawing of them.
    EXPECT_TRUE(g.session.controllers->controllers.empty());
    EXPECT_TRUE(g.session.optics->optics.empty());
    g.stage->advanceTime(1 / 60.0);  // the root's frame updates handles and drawings
    g.advanceMs(400);
    EXPECT_TRUE(credits->shown());
    EXPECT_EQ(ui->getChildIndex(credits), int(ui->numChildren()) - 1);
    // Only the stage moves, for 70 frames or 1.17 s, which outlasts the slide; timers and space
    // stand still.
    for (int i = 0; i < 70; ++i) g.stage->advanceTime(1 / 60.0);
    EXPECT_NEAR(credits->y, 0, 1e-9);
}

TEST_F(CreditsPage, SecondInstanceIsAnError) {
    // Stays alive through the try block, so the second construction meets an existing instance.
    // make() is not called, as the UI brings its own credits page.
    Credits first(g.session);
    try {
        Credits again(g.session);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Call Credits.INSTANCE instead of creating a new instance!");
    }
}

}  // namespace
}  // namespace lumora::test
