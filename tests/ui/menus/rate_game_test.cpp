// The rating prompt: shown once after the 25th level while unrated, its two
// answers (each sets and saves the rated flag, reports its event and plays
// on), the back key as LATER, and the store page it opens per device.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <nlohmann/json.hpp>

#include "../fixture.h"
#include "screen_test.h"
#include "managers/metrics.h"
#include "platform/store.h"
#include "ui/back_event.h"
#include "ui/background.h"
#include "ui/screens.h"
#include "ui/top_menu_gameplay.h"
#include "ui/ui.h"

namespace lumora::test {
namespace {

// Plays level 24 to its end in a headless game and answers the rating prompt by tap, back key or
// direct call. SetUp puts a recording event sink and a fake store in place, then builds the
// screens and lets a second pass. The tests move the clock by hand, so a delay is checked 1 ms
// before it ends and again when it does. Outcomes are read from the recorded events, the pages the
// store was asked for, the saved profile and the current level number.
class RatePrompt : public ScreenTest {
protected:
    void SetUp() override {
        // The sink is moved into the metrics but writes through a pointer to the fixture's own
        // vector, so the tests can still read the events.
        auto sink = std::make_unique<RecordingSink>();
        sink->events = &events;
        g.metrics.setEventLog(std::move(sink));
        g.services.store = &store;
        g.services.storePages = {"market://details?id=game.lumora", "itms-apps://itunes.apple.com/app/id100000001"};
        makeUi();
        rate = ui->rateGame.get();
        g.advanceMs(1000);  // the prompt's own delayed appear has passed
    }
    void TearDown() override {
        ScreenTest::TearDown();
        // The events vector belongs to this class and is destroyed before g in the base class, so
        // the metrics are shut down while the sink's pointer is still valid.
        g.metrics.shutdown();
    }
    // Plays level 24 (the 25th) to its next-level tap.
    void finishLevel24() {
        g.levels->setLevelPackID(1);
        g.levels->loadLevel(24);
        ui->topMenu->onNextLevel();
    }
    // Reads the stored object, not the flag in memory, so a flag that was set but not saved gives
    // false. The contains check must come first: indexing a const JSON object with an absent key
    // is undefined. A profile without a "rated" entry counts as unrated.
    bool savedRated() const {
        const auto& saved = g.cookies->savedObject();
        const std::string key = "profile" + std::to_string(g.cookies->profileID());
        return saved.contains(key) && saved[key].value("rated", false);
    }

    // Not owned: the UI holds the prompt, so the pointer is good until TearDown resets ui.
    RateGame* rate = nullptr;
    FakeStore store;
    std::vector<std::string> events;
};

TEST_F(RatePrompt, BuiltWithRateAboveLaterThenOutOfTheTree) {
    EXPECT_EQ(rate->rateBtn->text(), "RATE THE GAME");
    EXPECT_EQ(rate->backButton->text(), "LATER");
    // The exact factor matters: 0.33333 * 600 is 199.998, and a button at 200 would fail this
    // comparison.
    EXPECT_DOUBLE_EQ(rate->rateBtn->y, 0.33333 * 600);
    EXPECT_DOUBLE_EQ(rate->backButton->y, 0.66666 * 600);
    EXPECT_DOUBLE_EQ(rate->rateBtn->x, 400);
    EXPECT_DOUBLE_EQ(rate->backButton->x, 400);
    EXPECT_EQ(rate->parent(), nullptr);
    EXPECT_EQ(RateGame::RATE_GAME_AFTER_LEVEL, 25);
}

TEST_F(RatePrompt, Level24UnratedShowsThePromptInsteadOfTheNextLevel) {
    ui->background->hide();  // as during play
    g.frame(60);
    finishLevel24();
    EXPECT_EQ(rate->showCount, 1);
    EXPECT_TRUE(rate->shown());
    EXPECT_EQ(g.levels->currentLevelIDAbs, 24);
    // The last child index means the prompt lies above the other screens.
    EXPECT_EQ(ui->getChildIndex(rate), int(ui->numChildren()) - 1);
    EXPECT_TRUE(rate->rateBtn->visible);
    EXPECT_TRUE(rate->backButton->touchable);
    EXPECT_TRUE(ui->hasEventListener(BackEvent::BACK));
    EXPECT_TRUE(g.space->photons.empty());
    g.frame(5);
    EXPECT_TRUE(g.space->photons.empty());  // extinguished: the emitters stay off
    g.frame(60);
    EXPECT_EQ(ui->topMenu->parent(), nullptr);  // the bar slid away
    EXPECT_NEAR(ui->background->alpha, 1, 1e-9);
}

TEST_F(RatePrompt, OtherLevelsAndRatedProfilesPlayOnDirectly) {
    // The levels on either side of 24 go straight on: 23 leads to 24, and 25 to 26.
    for (int level : {23, 25}) {
        g.levels->loadLevel(level);
        ui->topMenu->onNextLevel();
        EXPECT_EQ(g.levels->currentLevelIDAbs, level + 1);
    }
    g.cookies->rated = true;
    g.levels->loadLevel(24);
    ui->topMenu->onNextLevel();
    EXPECT_EQ(g.levels->currentLevelIDAbs, 25);
    EXPECT_EQ(rate->showCount, 0);
}

TEST_F(RatePrompt, LaterSetsAndSavesRatedPlaysOnAtOnceAndLogsNo) {
    if (!art.ok) GTEST_SKIP() << "the fonts are not built";
    finishLevel24();
    // Drops what playing the level and showing the prompt logged, so only the answer's event is
    // compared.
    events.clear();
    tap(*rate->backButton);
    EXPECT_TRUE(g.cookies->rated);
    EXPECT_TRUE(savedRated());
    EXPECT_EQ(g.levels->currentLevelIDAbs, 25);
    EXPECT_EQ(events, std::vector<std::string>{"rate_popup_no"});
    EXPECT_TRUE(store.opened.empty());
    // The next level is already loaded, but the prompt stays in the tree for 600 ms while it
    // leaves.
    g.advanceMs(599);
    EXPECT_EQ(rate->parent(), ui.get());
    g.advanceMs(1);
    EXPECT_EQ(rate->parent(), nullptr);
}

TEST_F(RatePrompt, BackKeyIsLaterAndLaterKeysDoNothing) {
    finishLevel24();
    events.clear();
    back();
    EXPECT_TRUE(savedRated());
    EXPECT_EQ(g.levels->currentLevelIDAbs, 25);
    EXPECT_EQ(events, std::vector<std::string>{"rate_popup_no"});
    g.advanceMs(700);
    back();
    rate->rateLater();  // a second answer (a late tap) changes nothing
    EXPECT_EQ(g.levels->currentLevelIDAbs, 25);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(RatePrompt, RateOpensTheStoreMarksRatedAndPlaysOn200msLater) {
    if (!art.ok) GTEST_SKIP() << "the fonts are not built";
    g.services.device.manufacturer = "SDL Android";
    finishLevel24();
    events.clear();
    tap(*rate->rateBtn);
    EXPECT_EQ(store.opened, std::vector<std::string>{"market://details?id=game.lumora"});
    EXPECT_TRUE(savedRated());
    EXPECT_EQ(events, std::vector<std::string>{"rate_popup_yes"});
    EXPECT_EQ(g.levels->currentLevelIDAbs, 24);
    // Unlike LATER, this answer holds level 24 for 200 ms before level 25 loads.
    g.advanceMs(199);
    EXPECT_EQ(g.levels->currentLevelIDAbs, 24);
    g.advanceMs(1);
    EXPECT_EQ(g.levels->currentLevelIDAbs, 25);
    g.frame(60);
    EXPECT_NEAR(ui->background->alpha, Background::PLAY_ALPHA, 1e-9);
}

TEST_F(RatePrompt, OnTheDesktopOrWithoutAnAddressNothingOpensAndPlayGoesOn) {
    struct Case {
        const char* manufacturer;
        const char* androidUrl;
        bool storeWorks;
    };
    for (const Case& c : {Case{"SDL Linux", "market://details?id=game.lumora", true},
                          Case{"SDL Android", "", true}, Case{"SDL Android", "market://x", false}}) {
        SCOPED_TRACE(c.manufacturer);
        g.services.device.manufacturer = c.manufacturer;
        g.services.storePages.android = c.androidUrl;
        store.result = c.storeWorks;
        store.opened.clear();
        // The previous case's answer set the flag; left set, it would make finishLevel24 skip the
        // prompt.
        g.cookies->rated = false;
        finishLevel24();
        ASSERT_TRUE(rate->shown());
        rate->rateYes();
        // Only the third case reaches the store, which then refuses. The answer is still saved and
        // play still goes on.
        EXPECT_EQ(store.opened.size(), c.storeWorks ? 0u : 1u);
        EXPECT_TRUE(savedRated());
        g.advanceMs(200);
        EXPECT_EQ(g.levels->currentLevelIDAbs, 25);
    }
    g.services.store = nullptr;  // no store at all
    g.services.device.manufacturer = "SDL Android";
    rate->rate();
}

TEST_F(RatePrompt, StorePageByManufacturerWithIosWinning) {
    struct Case {
        const char* manufacturer;
        std::string want;
    };
    const StoreAddresses& pages = g.services.storePages;
    // The maker's name is matched in either letter case, and iOS wins when both systems are named.
    for (const Case& c : {Case{"SDL Android", pages.android}, Case{"ANDROID phone", pages.android},
                          Case{"SDL iOS", pages.ios}, Case{"android on iOS", pages.ios},
                          Case{"SDL Linux", ""}, Case{"SDL Windows", ""}, Case{"", ""}})
        EXPECT_EQ(RateGame::storeAddressFor(pages, c.manufacturer), c.want) << c.manufacturer;
}

TEST_F(RatePrompt, AnsweredOnceTheFlagOutlivesTheRunAndAReset) {
    finishLevel24();
    rate->rateLater();
    g.advanceMs(700);
    // A later run on the same storage, then a reset of the progress.
    g.cookies.reset();
    // The old cookies are destroyed first, so the new ones can get the flag only from the storage.
    // The session keeps a plain pointer and must be given the new object.
    g.cookies = std::make_unique<Cookies>(g.storage, g.timers, *g.language);
    g.session.cookies = g.cookies.get();
    EXPECT_TRUE(g.cookies->rated);
    g.cookies->resetProgress();
    g.cookies->saveCookies();
    EXPECT_TRUE(g.cookies->rated);
    finishLevel24();
    // The count is still the 1 from the first showing: the second finish of level 24 went straight
    // to 25.
    EXPECT_EQ(rate->showCount, 1);
    EXPECT_EQ(g.levels->currentLevelIDAbs, 25);
}

TEST_F(RatePrompt, SecondInstanceIsAnError) {
    try {
        RateGame again(g.session);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Call RateGame.INSTANCE instead of creating a new instance!");
    }
}

}  // namespace
}  // namespace lumora::test
