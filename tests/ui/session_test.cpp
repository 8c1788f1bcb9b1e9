// Two runs of the game in one process: each session has its own space,
// store, catalogue and screens, and nothing of one reaches the other.
#include <gtest/gtest.h>

#include <memory>

#include "fixture.h"
#include "managers/cookies.h"
#include "managers/language.h"
#include "ui/level_packs_list.h"
#include "ui/level_select_menu.h"
#include "ui/menu_text_button.h"
#include "ui/options.h"
#include "ui/strings.h"
#include "ui/title_menu.h"
#include "ui/ui.h"
#include "view/bodies/receiver_body.h"
#include "view/controllers.h"
#include "view/optics.h"
#include "view/space_renderer.h"

namespace lumora::test {
namespace {

TEST(TwoSessions, LiveSideBySideWithoutSeeingEachOther) {
    HeadlessGame a, b;
    ASSERT_NE(a.session.levels, b.session.levels);
    ASSERT_EQ(a.session.space, a.space.get());
    ASSERT_EQ(b.session.space, b.space.get());

    // A screen of each kind in each session: no second-instance error.
    LevelSelectMenu selectA(a.session), selectB(b.session);
    LevelPacksList packsA(a.session), packsB(b.session);
    TitleMenu titleA(a.session), titleB(b.session);
    EXPECT_EQ(a.session.levelSelect, &selectA);
    EXPECT_EQ(b.session.levelSelect, &selectB);
    EXPECT_EQ(a.session.titleMenu, &titleA);
    EXPECT_EQ(b.session.titleMenu, &titleB);

    // Different levels in the two spaces.
    a.levels->loadLevel(20);
    b.levels->loadLevel(3);
    EXPECT_EQ(a.levels->currentLevelIDAbs, 20);
    EXPECT_EQ(b.levels->currentLevelIDAbs, 3);
    EXPECT_FALSE(a.space->optics.empty());
    EXPECT_FALSE(b.space->optics.empty());
    a.frame(30);
    EXPECT_FALSE(a.space->photons.empty());
    EXPECT_TRUE(b.space->photons.empty()) << "only a's clock ran";

    // Progress in one store shows only in its own session's screens.
    a.cookies->setPassed(0, 0, true);
    EXPECT_EQ(a.levels->levelsClearedInPack(0), 1);
    EXPECT_EQ(b.levels->levelsClearedInPack(0), 0);
    EXPECT_NE(packsA.packLabel(0), packsB.packLabel(0));

    // Choosing a pack opens the level select screen of that session only.
    a.levels->setLevelPackID(1);
    EXPECT_EQ(selectA.shownCount, LevelMan::LEVELPACK_1_TOTAL_LEVELS);
    EXPECT_EQ(selectB.shownCount, -1);
}

TEST(TwoSessions, ScreenDelaysRunOnTheirOwnSessionsTimers) {
    HeadlessGame a, b;
    auto fromA = std::make_shared<MenuTextButton>(a.session, "PLAY", 1);
    auto fromB = std::make_shared<MenuTextButton>(b.session, "PLAY", 1);
    ASSERT_TRUE(fromA->showPending());
    b.advanceMs(600);
    EXPECT_TRUE(fromA->showPending()) << "b's clock moved a's button";
    EXPECT_FALSE(fromB->showPending());
    a.advanceMs(600);
    EXPECT_FALSE(fromA->showPending());
}

// A player who asked for colour symbols gets them in his own session only,
// frame after frame while the two sessions take turns, and a launch option
// forces them in the session it was given to.
TEST(TwoSessions, ColourSymbolsStayInTheSessionThatChoseThem) {
    ArtWithoutTextures art;
    HeadlessGame a, b, forced;
    a.cookies->symbols = true;
    auto rootOf = [](HeadlessGame& g, bool launchOption) {
        UiHost host;
        host.timers = &g.timers;
        host.random = &g.rng;
        host.colourSymbols = launchOption;
        auto ui = std::make_shared<UI>(g.session, host);
        g.stage->addChild(ui);
        return ui;
    };
    auto uiA = rootOf(a, false), uiB = rootOf(b, false), uiF = rootOf(forced, true);
    for (HeadlessGame* g : {&a, &b, &forced}) {
        g->levels->loadLevel(20);
        g->session.ui->focus();
    }
    for (int turn = 0; turn < 3; ++turn) {
        for (UI* ui : {uiA.get(), uiB.get(), uiF.get()}) ui->update();
        SCOPED_TRACE(turn);
        EXPECT_TRUE(uiA->colourSymbols());
        EXPECT_FALSE(uiB->colourSymbols());
        EXPECT_TRUE(uiF->colourSymbols());
        // What each session's layers draw with.
        for (auto [ui, on] : {std::pair{uiA.get(), true}, std::pair{uiB.get(), false}, std::pair{uiF.get(), true}}) {
            EXPECT_EQ(ui->optics->colourSymbols, on);
            EXPECT_EQ(ui->spaceRenderer->colourSymbols, on);
            EXPECT_EQ(ui->controllers->colourSymbols, on);
            EXPECT_EQ(ui->optics->symbolLayer != nullptr, on) << "marks over the bodies";
            int receivers = 0;
            for (const auto& body : ui->optics->optics)
                if (auto* r = dynamic_cast<ReceiverBody*>(body.get())) {
                    ++receivers;
                    EXPECT_EQ(r->cachedSymbols, on ? 1 : 0) << "receiver triangles";
                }
            EXPECT_GT(receivers, 0);
        }
    }
    // Turned off in a's profile: off in a at the next frame, and b unchanged.
    a.cookies->symbols = false;
    uiA->update();
    uiB->update();
    EXPECT_FALSE(uiA->optics->colourSymbols);
    EXPECT_FALSE(uiB->optics->colourSymbols);
    for (auto* ui : {uiA.get(), uiB.get(), uiF.get()}) ui->removeFromParent(true);
}

// A player who picks Russian (then Chinese) in one session changes the texts,
// fonts and change events of that session only.
TEST(TwoSessions, EachKeepsItsOwnLanguage) {
    ArtWithoutTextures art;
    HeadlessGame a, b;
    auto rootOf = [](HeadlessGame& g) {
        UiHost host;
        host.timers = &g.timers;
        host.random = &g.rng;
        auto ui = std::make_shared<UI>(g.session, host);
        g.stage->addChild(ui);
        return ui;
    };
    auto uiA = rootOf(a), uiB = rootOf(b);
    a.advanceMs(3000);
    b.advanceMs(3000);
    ASSERT_TRUE(a.session.titleMenu && a.session.titleMenu->playButton);
    ASSERT_TRUE(b.session.titleMenu && b.session.titleMenu->playButton);
    const MenuTextButton& playA = *a.session.titleMenu->playButton;
    const MenuTextButton& playB = *b.session.titleMenu->playButton;
    int heardInA = 0, heardInB = 0;
    const auto listenA = onLanguageChange(a.session, [&] { ++heardInA; });
    const auto listenB = onLanguageChange(b.session, [&] { ++heardInB; });

    LanguageSelector flagsA(a.session);
    flagsA.choose(1);
    ASSERT_EQ(LANGUAGES[1].suffix, "_ru");
    EXPECT_EQ(heardInA, 1);
    EXPECT_EQ(heardInB, 0) << "a's change reached b";
    EXPECT_EQ(currentLanguage(a.session), "_ru");
    EXPECT_EQ(currentLanguage(b.session), "_en");
    EXPECT_EQ(stringByID(b.session, "PLAY"), "PLAY");
    EXPECT_NE(stringByID(a.session, "PLAY"), "PLAY");
    EXPECT_EQ(stringByID(a.session, "PLAY"), a.language->getStringByID("PLAY"));
    EXPECT_EQ(playA.text(), stringByID(a.session, "PLAY"));
    EXPECT_EQ(playB.text(), "PLAY");

    a.language->setLang(Language::LANG_CH);
    EXPECT_EQ(heardInA, 2);
    EXPECT_EQ(heardInB, 0);
    EXPECT_EQ(textFont(a.session), "gothic_ch");
    EXPECT_EQ(textFont(b.session), "gothic");
    EXPECT_EQ(playA.tf->fontName(), "gothic_ch");
    EXPECT_EQ(playB.tf->fontName(), "gothic");
    EXPECT_EQ(playB.text(), "PLAY");

    // And the other way: b's change leaves a's texts alone.
    b.language->setLang(Language::LANG_DE);
    EXPECT_EQ(heardInA, 2);
    EXPECT_EQ(heardInB, 1);
    EXPECT_EQ(playA.text(), a.language->getStringByID("PLAY"));
    EXPECT_EQ(playB.text(), b.language->getStringByID("PLAY"));
    EXPECT_NE(playA.text(), playB.text());

    removeLanguageListener(a.session, listenA);
    removeLanguageListener(b.session, listenB);
    for (auto* ui : {uiA.get(), uiB.get()}) ui->removeFromParent(true);
}

TEST(TwoSessions, ASecondScreenOfAKindInOneSessionIsAnError) {
    HeadlessGame g;
    TitleMenu first(g.session);
    EXPECT_THROW(TitleMenu(g.session), std::logic_error);
    EXPECT_THROW(LevelMan(g.session, g.timers, LevelMan::fileSource(LUMORA_TEST_LEVELS_DIR, g.services.readFile)), std::logic_error);
    EXPECT_EQ(g.session.titleMenu, &first);
}

TEST(TwoSessions, AScreenLeavesItsSessionWhenItGoes) {
    HeadlessGame g;
    {
        LevelSelectMenu select(g.session);
        EXPECT_EQ(g.session.levelSelect, &select);
    }
    EXPECT_EQ(g.session.levelSelect, nullptr);
    // With no level select screen, choosing a pack only selects it.
    g.levels->setLevelPackID(2);
    EXPECT_EQ(g.levels->currentLevelPackID, 2);
}

}  // namespace
}  // namespace lumora::test
