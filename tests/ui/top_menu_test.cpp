// The gameplay top bar: the readiness countdown on the space's events and
// the next-level tap.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"
#include "managers/metrics.h"
#include "ui/screens.h"
#include "ui/top_menu_gameplay.h"

namespace lumora::test {
namespace {

// Puts the bar on a headless game's stage with a fake receiver whose flags the tests set by hand.
// Running frames carries a changed flag through the space to the bar, which starts, drops or
// finishes its countdown and swaps its two right-hand buttons. The later tests call onNextLevel
// directly and check what it leaves in the cookies, the storage, the metrics events and the level
// manager. The sink handed to Metrics writes into the fixture's own vector, so it must not be used
// once the fixture is gone.
struct RecordingSink : MetricsSink {
    std::vector<std::pair<std::string, std::optional<std::int64_t>>>* events;
    void log(const std::string& name, std::optional<std::int64_t> value) override { events->push_back({name, value}); }
};

class TopBar : public ::testing::Test {
protected:
    void SetUp() override {
        bar = std::make_shared<TopMenuGameplay>(g.session, g.timers);
        g.stage->addChild(bar);
        receiver = g.space->add(std::make_unique<FakeReceiver>());
        auto sink = std::make_unique<RecordingSink>();
        sink->events = &events;
        Metrics::setEventLog(std::move(sink));
    }
    // Runs while events still exists: the sink holds a bare pointer to that member, which is
    // destroyed right after this.
    void TearDown() override { Metrics::shutdown(); }
    // Frames for ms milliseconds of play.
    void play(double ms) { g.frame(int(ms * 60 / 1000 + 0.5)); }

    // Declared first because the tutorial, the rating prompt and the bar are all built from its
    // session and must go before it.
    HeadlessGame g;
    Tutorial tutorial{g.session};
    RateGame rate{g.session};
    std::shared_ptr<TopMenuGameplay> bar;
    FakeReceiver* receiver = nullptr;
    std::vector<std::pair<std::string, std::optional<std::int64_t>>> events;
};

TEST_F(TopBar, StartsHiddenWithBothRightButtonsHidden) {
    EXPECT_EQ(bar->parent(), nullptr);
    EXPECT_TRUE(bar->nextLevelBtn->hidden);
    EXPECT_TRUE(bar->waitBtn->hidden);
    EXPECT_TRUE(bar->counting());
}

TEST_F(TopBar, ThreeSecondsLitShowsNextLevelButton) {
    receiver->lit = true;
    g.frame();
    EXPECT_FALSE(bar->waitBtn->hidden);
    EXPECT_TRUE(bar->nextLevelBtn->hidden);
    // play rounds to whole frames at 60 a second: 2900 ms is 174 frames, so with the one above 175
    // have run, about 2.92 s. The 9 frames of play(150) bring it to 184, about 3.07 s, just past
    // the three seconds.
    play(2900);
    EXPECT_TRUE(bar->nextLevelBtn->hidden);
    play(150);
    EXPECT_TRUE(bar->waitBtn->hidden);
    EXPECT_FALSE(bar->nextLevelBtn->hidden);
    EXPECT_TRUE(bar->nextLevelBtn->blinking());
    EXPECT_FALSE(bar->timerRunning());
    play(5000);  // stays while lit
    EXPECT_FALSE(bar->nextLevelBtn->hidden);
    receiver->lit = false;
    g.frame();
    EXPECT_TRUE(bar->nextLevelBtn->hidden);
}

TEST_F(TopBar, DarkAt2900msRestartsTheCountdownFromZero) {
    receiver->lit = true;
    play(2900);
    receiver->lit = false;
    g.frame();
    EXPECT_TRUE(bar->waitBtn->hidden);
    EXPECT_TRUE(bar->nextLevelBtn->hidden);
    EXPECT_FALSE(bar->timerRunning());
    receiver->lit = true;
    // Both lit stretches together make 5.8 s, so a countdown that merely paused in the dark would
    // show the button here.
    play(2900);
    EXPECT_TRUE(bar->nextLevelBtn->hidden);  // not 3 s since the relight yet
    play(150);
    EXPECT_FALSE(bar->nextLevelBtn->hidden);
}

TEST_F(TopBar, ABreakStopsTheCountdownAtOnce) {
    receiver->lit = true;
    play(1000);
    // lit stays true, so it is the break alone that ends the countdown and keeps it from starting
    // again in the next five seconds.
    receiver->breaks = true;
    g.frame();
    EXPECT_FALSE(bar->timerRunning());
    EXPECT_TRUE(bar->waitBtn->hidden);
    play(5000);
    EXPECT_TRUE(bar->nextLevelBtn->hidden);
}

TEST_F(TopBar, UnsubscribedCountdownShowsNothing) {
    bar->toggleCounting(false);
    bar->toggleCounting(false);
    receiver->lit = true;
    play(4000);
    EXPECT_TRUE(bar->waitBtn->hidden);
    EXPECT_TRUE(bar->nextLevelBtn->hidden);
    bar->toggleCounting(true);
    bar->toggleCounting(true);  // twice is once
    // The receiver was lit before counting came back, so the countdown has to start without it
    // going dark first.
    play(3100);
    EXPECT_FALSE(bar->nextLevelBtn->hidden);
}

TEST_F(TopBar, NextLevelRecordsSavesReportsAndMovesOn) {
    g.levels->loadLevel(5);
    const int flushes = g.storage.flushes;
    bar->onNextLevel();
    EXPECT_TRUE(g.cookies->isPassed(0, 5));
    EXPECT_TRUE(g.cookies->isUnlocked(0, 5));
    EXPECT_TRUE(g.cookies->isUnlocked(0, 6));
    // A lower bound, so further saves on the way do not fail the test.
    EXPECT_GE(g.storage.flushes, flushes + 2);  // the tap's save and the advance's
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().first, "level_fin");
    EXPECT_EQ(events.front().second, 5);
    EXPECT_EQ(g.levels->currentLevelIDAbs, 6);
}

TEST_F(TopBar, ALoadedLevelIsPassedUnderItsOwnKeyOnly) {
    TitleMenu title{g.session};
    const std::string text = R"({"optics": [{"partClassName": "RoundBlackBody", "x": 0.5, "y": 0.5, "radius": 0.05}]})";
    g.levels->loadLevel(5);
    // Copies, not references, so they still hold the old progress after the tap.
    const auto passedBefore = g.cookies->levelsPassed;
    const auto unlockedBefore = g.cookies->levelsUnlocked;
    // Passed with a hint, then back to the title screen.
    g.levels->startLoadedLevel(loadedLevel(text, "own.json"));
    g.levels->hintUsed = true;
    // Hidden first, so that title.shown below proves the tap brought the title back.
    title.hide();
    const int flushes = g.storage.flushes;
    bar->onNextLevel();
    // The key is made from the level's text alone; the name own.json has no part in it.
    const std::string key = LevelMan::progressKey(text);
    EXPECT_TRUE(g.cookies->isPassed(key));
    EXPECT_TRUE(g.cookies->levelsByKey.at(key).hinted);
    EXPECT_GT(g.storage.flushes, flushes);
    EXPECT_EQ(g.cookies->levelsPassed, passedBefore) << "no shipped level's progress changes";
    EXPECT_EQ(g.cookies->levelsUnlocked, unlockedBefore);
    EXPECT_TRUE(events.empty()) << "no level_fin: it has no level number";
    EXPECT_TRUE(title.shown);
    EXPECT_TRUE(g.space->optics.empty());
    EXPECT_EQ(g.levels->loadedLevel(), nullptr);
    EXPECT_EQ(g.levels->currentLevelIDAbs, 5);
    // With somewhere to go back to (the editor), that is where it goes.
    int backs = 0;
    g.levels->startLoadedLevel(loadedLevel(text, "editor", true, [&] { ++backs; }));
    bar->onNextLevel();
    EXPECT_EQ(backs, 1);
}

TEST_F(TopBar, LastLevelOfAPackSetsOnlyItsPassedFlag) {
    g.levels->loadLevel(17);
    const auto unlockedBefore = g.cookies->levelsUnlocked;
    bar->onNextLevel();
    EXPECT_TRUE(g.cookies->isPassed(0, 17));
    EXPECT_TRUE(g.cookies->isUnlocked(0, 17));
    // The pack's levels are 0 to 17, so its list keeps 18 entries and gains none for level 18,
    // which opens the next pack.
    EXPECT_EQ(g.cookies->levelsUnlocked[0].size(), 18u);
    EXPECT_EQ(g.cookies->levelsUnlocked[1], unlockedBefore[1]);  // the next pack's list is not touched
    EXPECT_EQ(g.levels->currentLevelIDAbs, 18);
}

TEST_F(TopBar, Level24OpensTheRatePromptOnceUnrated) {
    g.levels->setLevelPackID(1);
    g.levels->loadLevel(24);
    g.cookies->rated = false;
    bar->onNextLevel();
    EXPECT_EQ(rate.showCount, 1);
    // With the prompt open the tap does not advance; the second tap, now rated, moves on to 25 and
    // leaves showCount at 1.
    EXPECT_EQ(g.levels->currentLevelIDAbs, 24);
    g.cookies->rated = true;
    bar->onNextLevel();
    EXPECT_EQ(rate.showCount, 1);
    EXPECT_EQ(g.levels->currentLevelIDAbs, 25);
}

TEST_F(TopBar, HintMarkerOnlyBelowLevelFive) {
    g.levels->loadLevel(3);
    g.levels->loadNextLevel();
    // The first advance loads level 4, the last with the marker; the second loads 5.
    EXPECT_TRUE(bar->nextLevelBtn->hitThisVisible());
    g.levels->loadNextLevel();
    EXPECT_FALSE(bar->nextLevelBtn->hitThisVisible());
}

}  // namespace
}  // namespace lumora::test
