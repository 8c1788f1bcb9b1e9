// The level catalogue and flow: pack ids, loading (tutorial, scramble),
// moving on across packs with the banner, the end of the game, awards.
#include <gtest/gtest.h>

#include <stdexcept>

#include "fixture.h"
#include "ui/screens.h"
#include "view/ui_sizes.h"

namespace lumora::test {
namespace {

// Member order matters: g is declared first, so the session exists before the four screens are
// built on it and is destroyed only after them.
class LevelFlow : public ::testing::Test {
protected:
    HeadlessGame g;
    Tutorial tutorial{g.session};
    LevelSelectMenu select{g.session};
    Credits credits{g.session};
    TitleMenu title{g.session};
};

TEST_F(LevelFlow, CatalogueHoldsElevenPacksOf160Levels) {
    EXPECT_EQ(g.levels->totalLevels, 160);
    ASSERT_EQ(g.levels->levelpacks.size(), 11u);
    EXPECT_EQ(g.levels->levelpacks[1].front(), "level18");
    EXPECT_EQ(g.levels->levelpacks[10].back(), "level159");
    g.levels->init();  // a second call changes nothing
    EXPECT_EQ(g.levels->levelpacks.size(), 11u);
}

TEST_F(LevelFlow, InnerIdIsRelativeToTheSelectedPack) {
    // Pack 0 starts at level 0, so the inner id equals the global one. Pack 1 starts at level 18,
    // which makes global 20 the inner id 20 - 18 = 2.
    EXPECT_EQ(g.levels->globalLevelID2LevelPackInnerID(20), 20);
    g.levels->setLevelPackID(1);
    EXPECT_EQ(g.levels->globalLevelID2LevelPackInnerID(20), 2);
    // Choosing a pack also fills the level select screen: 20 levels from 18 on, so 18 to 37.
    EXPECT_EQ(select.shownCount, 20);
    EXPECT_EQ(select.shownFirst, 18);
    EXPECT_EQ(select.shownName, "LEVELPACK_1");
}

TEST_F(LevelFlow, BadPackAndMissingLevelAreErrors) {
    // The valid packs are 0 to 10; these are the two values just outside.
    for (int p : {-1, 11}) {
        try {
            g.levels->setLevelPackID(p);
            FAIL();
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), "Level pack selection error:" + std::to_string(p));
        }
    }
    // A refused pack leaves the earlier selection in place.
    EXPECT_EQ(g.levels->levelPackID(), 0);
    try {
        g.levels->loadLevel(160);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "CAN'T FIND LEVEL WITH ID 160");
    }
    EXPECT_TRUE(g.space->optics.empty());  // reset before the error
}

TEST_F(LevelFlow, ALevelThatCannotBeLoadedLeadsBackToTheTitle) {
    // Level 6 is refused (a parameter an emitter lacks), level 7 is missing.
    g.levels.reset();
    // The old manager is reset before this line because a plain assignment would construct the new
    // one while the old one still lives. The lambda stands in for the level files, and nullopt
    // means that there is no such file.
    g.levels = std::make_unique<LevelMan>(g.session, g.timers, [](const std::string& name) -> std::optional<std::string> {
        if (name == "level7") return std::nullopt;
        // Every other name gives a minimal level with one part, so level 5 loads and leaves
        // something in the space to be cleared.
        if (name != "level6") return std::string(R"({"optics": [{"partClassName": "RoundBlackBody", "x": 0.5, "y": 0.5, "radius": 0.05}]})");
        return std::string(R"({"optics": [{"partClassName": "Emitter", "x": 0.5, "y": 0.5, "radius": 0.01, "angle": 0,
            "spread": 0, "speed": 3, "color": 16777215, "flux": 1, "lockedParameterType": "flux"}]})");
    });
    for (int id : {6, 7}) {
        title.hide();
        // Filling the space first gives the emptiness checks below their meaning: the failed load
        // must have removed these parts.
        EXPECT_TRUE(g.levels->playLevel(5));
        EXPECT_FALSE(g.space->optics.empty());
        // loadLevel lets the error out to its caller, while playLevel below turns the same error
        // into false and shows the title.
        EXPECT_THROW(g.levels->loadLevel(id), std::exception) << id;
        EXPECT_TRUE(g.space->optics.empty()) << id;
        EXPECT_FALSE(g.levels->playLevel(id)) << id;
        EXPECT_TRUE(title.shown) << id;
        EXPECT_TRUE(title.logoVisible()) << id << ": the title form, no BACK";
        // The next-level button on level 5 (6) and 6 (7) ends the same way.
        title.hide();
        // loadNextLevel goes to the current id plus one, so id - 1 makes it run into the bad
        // level: 5 leads to 6, and 6 to 7.
        g.levels->currentLevelIDAbs = id - 1;
        EXPECT_NO_THROW(g.levels->loadNextLevel()) << id;
        EXPECT_TRUE(title.shown) << id;
        EXPECT_TRUE(g.space->optics.empty()) << id;
    }
}

TEST_F(LevelFlow, UnscrambledTutorialLevelsLoadAsStored) {
    for (int id : {1, 3, 10, 12, 15}) {
        g.levels->loadLevel(id);
        for (AbstractOpt* p : g.space->optics) {
            // Exact comparison is right here, as nothing may be computed on the way from the
            // stored value to the part.
            EXPECT_EQ(p->x, p->originalPosition.x) << "level " << id;
            EXPECT_EQ(p->radius, p->originalDiameter) << "level " << id;
        }
    }
    // Level 0 is scrambled: some locked part moved or changed.
    g.levels->loadLevel(0);
    bool changed = false;
    for (AbstractOpt* p : g.space->optics)
        if (p->positionLocked || p->rotationLocked || p->diameterLocked || p->parameterLocked) changed = true;
    EXPECT_TRUE(changed);
}

TEST_F(LevelFlow, TutorialShownForPackZeroUnlessSkipped) {
    g.levels->loadLevel(2);
    EXPECT_EQ(tutorial.shownLevel, 2);
    tutorial.hide();
    // Level 4 is in pack 0 too, so it is this flag that keeps the tutorial away. A shownLevel of
    // -1 means that none is up.
    g.cookies->skipTutorial = true;
    g.levels->loadLevel(4);
    EXPECT_EQ(tutorial.shownLevel, -1);
}

TEST_F(LevelFlow, PassingLevel17OpensPackOneWithBanner) {
    // Level 17 is the last of pack 0, since pack 1 begins with level18. Moving on must therefore
    // change the pack and restart the inner id at 0.
    g.levels->loadLevel(17);
    EXPECT_EQ(tutorial.shownLevel, 17);
    g.levels->loadNextLevel();
    EXPECT_EQ(g.levels->currentLevelIDAbs, 18);
    EXPECT_EQ(g.levels->levelPackID(), 1);
    EXPECT_EQ(g.levels->currentLevelID, 0);
    EXPECT_EQ(tutorial.shownLevel, -1);  // hidden for other packs
    // The manager's handle is weak. Locking it gives the test its own reference, so the banner can
    // still be asked for its parent after it has left the stage.
    auto banner = g.levels->banner.lock();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->text(), "LEVEL PACK: LASER LOVER");
    EXPECT_FALSE(banner->touchable);
    EXPECT_EQ(select.shownCount, -1);  // playing on does not open the level select screen
    // It slides in, stays 2.5 s, slides out and is gone.
    const double h = banner->height();
    g.frame(40);
    EXPECT_NEAR(banner->y, 1.5 * h, 1e-6);
    // With the 40 frames before and after, 200 frames or 3.33 s pass. The 2.5 s stay takes most of
    // that and leaves 0.83 s for both slides.
    g.frame(120);
    g.frame(40);
    EXPECT_EQ(banner->parent(), nullptr);
}

TEST_F(LevelFlow, WithinAPackNoBanner) {
    // The pack is selected first so that inner ids count from level 18: level 19 is 1 and level 20
    // is 2.
    g.levels->setLevelPackID(1);
    g.levels->loadLevel(19);
    g.levels->loadNextLevel();
    EXPECT_EQ(g.levels->currentLevelIDAbs, 20);
    EXPECT_EQ(g.levels->currentLevelID, 2);
    EXPECT_FALSE(g.levels->banner.lock());
}

TEST_F(LevelFlow, AfterTheLastLevelTheCreditsCome) {
    g.levels->setLevelPackID(10);
    // Only the id is set and no level is loaded. The next id, 160, equals the number of levels,
    // which ends the game.
    g.levels->currentLevelIDAbs = 159;
    const int flushes = g.storage.flushes;
    g.levels->loadNextLevel();
    EXPECT_EQ(g.levels->currentLevelIDAbs, 160);
    EXPECT_TRUE(g.space->optics.empty());
    EXPECT_GT(g.storage.flushes, flushes);
    EXPECT_EQ(credits.showCount, 0);
    // advanceMs moves just the timers, which pins the delay to the millisecond: nothing at 399 ms,
    // the credits at 400 ms.
    g.advanceMs(399);
    EXPECT_EQ(credits.showCount, 0);
    g.advanceMs(1);
    EXPECT_EQ(credits.showCount, 1);
}

TEST_F(LevelFlow, AwardMilestones) {
    // Clears the whole record, then marks the first n levels in catalogue order, with n counting
    // down across the packs. For n = 50 that is the 18 of pack 0, the 20 of pack 1 and 12 more
    // from pack 2 on.
    auto passFirst = [&](int n) {
        for (auto& pack : g.cookies->levelsPassed) std::fill(pack.begin(), pack.end(), false);
        for (int pack = 0; pack < 11 && n > 0; ++pack)
            for (std::size_t i = 0; i < g.cookies->levelsPassed[pack].size() && n > 0; ++i, --n)
                g.cookies->levelsPassed[pack][i] = true;
    };
    using V = std::vector<int>;
    // The counts sit on both sides of a limit: 17 is one short of clearing pack 0 and 18 clears
    // it; 49 is one short of the second award.
    passFirst(17);
    EXPECT_EQ(g.levels->earnedAwards(), V{});
    passFirst(18);
    EXPECT_EQ(g.levels->earnedAwards(), V{1});
    passFirst(49);
    EXPECT_EQ(g.levels->earnedAwards(), V{1});
    passFirst(50);
    EXPECT_EQ(g.levels->earnedAwards(), (V{1, 2}));
    passFirst(100);
    EXPECT_EQ(g.levels->earnedAwards(), (V{1, 2, 3}));
    passFirst(160);
    EXPECT_EQ(g.levels->earnedAwards(), (V{1, 2, 3, 4}));
    // 50 passed outside pack 0: award 2 but not 1.
    passFirst(0);
    // Starts at pack 1, so pack 0 stays uncleared while the total still reaches 50. Awards do not
    // build on one another.
    for (int pack = 1, n = 50; pack < 11 && n > 0; ++pack)
        for (std::size_t i = 0; i < g.cookies->levelsPassed[pack].size() && n > 0; ++i, --n)
            g.cookies->levelsPassed[pack][i] = true;
    // Exactly one million photons is already enough for award 5.
    g.cookies->photonsEmitted = 1000000;
    EXPECT_EQ(g.levels->earnedAwards(), (V{2, 5}));
    // A missing pack list counts nothing.
    g.cookies->levelsPassed.resize(3);
    // After the resize only packs 0 to 2 have a list, so index 5 lies past the end and must give
    // 0.
    EXPECT_EQ(g.levels->levelsClearedInPack(5), 0);
}

}  // namespace
}  // namespace lumora::test

namespace lumora::test {
namespace {

TEST(PackBanner, OneTextButtonHighAndNeverWiderThanTheDisplayAllows) {
    HeadlessGame g;
    ArtWithoutTextures art;
    if (!art.ok) GTEST_SKIP() << "the fonts are not built";
    // The sizes are static and the titles are measured against them, so they are computed before
    // the first title is made.
    UiSizes::compute(800, 600, 96);
    auto shortName = std::make_shared<UnlockedLevelPackTitle>(g.session, 10);  // ECLIPSE
    g.stage->addChild(shortName);
    EXPECT_NEAR(shortName->height(), UiSizes::textButtonHeight, 1e-6);
    EXPECT_EQ(shortName->x, 400);
    EXPECT_NEAR(shortName->y, -shortName->height(), 1e-9);  // starts just above the screen
    auto longName = std::make_shared<UnlockedLevelPackTitle>(g.session, 6);  // THROUGH THE LOOKING GLASS
    // Measured before the title joins the stage, because addChild is what brings it to 0.7 * 800 =
    // 560.
    ASSERT_GT(longName->width(), 0.6 * 800);  // too wide at one text-button height
    g.stage->addChild(longName);
    EXPECT_NEAR(longName->width(), 0.7 * 800, 1e-6);
}

}  // namespace
}  // namespace lumora::test

namespace lumora::test {
namespace {

// Levels from outside the catalogue: a file, the editor, a share link.
const char* OWN_LEVEL = R"({"optics": [
 {"partClassName": "Emitter", "x": 0.2, "y": 0.5, "radius": 0.05, "angle": 0, "spread": 0, "speed": 3,
  "color": 16777215, "flux": 1},
 {"partClassName": "Mirror", "x": 0.5, "y": 0.5, "radius": 0.05, "angle": 1, "backState": 1,
  "rotationLocked": true, "maxDeltaRotation": "1.0"},
 {"partClassName": "Receiver", "x": 0.5, "y": 0.2, "radius": 0.05, "color": 16777215}]})";

TEST_F(LevelFlow, ALoadedLevelPlaysWithoutTouchingTheCatalogue) {
    g.levels->setLevelPackID(0);
    g.levels->loadLevel(2);
    ASSERT_EQ(tutorial.shownLevel, 2);
    bool scrambledOnce = false;
    // A scramble may happen to leave the angle at its stored value, so up to three loads are tried
    // and one changed angle is enough.
    for (int attempt = 0; attempt < 3 && !scrambledOnce; ++attempt) {
        g.levels->startLoadedLevel(loadedLevel(OWN_LEVEL, "own.json"));
        ASSERT_EQ(g.space->optics.size(), 3u);
        // Index 1 is the mirror: parts keep the order of the level text.
        scrambledOnce = g.space->optics[1]->asSegment()->angle != 1.0;
    }
    EXPECT_TRUE(scrambledOnce) << "its locked angle is scrambled";
    EXPECT_EQ(tutorial.shownLevel, -1) << "no tutorial help on a loaded level, even from pack 0";
    ASSERT_NE(g.levels->loadedLevel(), nullptr);
    EXPECT_EQ(g.levels->loadedLevel()->name, "own.json");
    // The key comes from the level's text, not from its name, so a renamed file keeps its
    // progress.
    EXPECT_EQ(g.levels->loadedLevelKey(), LevelMan::progressKey(OWN_LEVEL));
    // The catalogue's place is kept: the level select screen and the
    // in-game menu go on from there.
    EXPECT_EQ(g.levels->levelPackID(), 0);
    EXPECT_EQ(g.levels->currentLevelIDAbs, 2);
    // Told so, it plays as stored.
    g.levels->startLoadedLevel(loadedLevel(OWN_LEVEL, "own.json", false));
    // Exactly the 1 in the text, as scramble was passed as false.
    EXPECT_EQ(g.space->optics[1]->asSegment()->angle, 1.0);
    // A catalogue level afterwards is a catalogue level again.
    g.levels->loadLevel(4);
    EXPECT_EQ(g.levels->loadedLevel(), nullptr);
    EXPECT_TRUE(g.levels->loadedLevelKey().empty());
}

TEST_F(LevelFlow, ALoadedLevelThatIsRefusedLeadsBackToTheTitle) {
    // Three stages of refusal: no text at all, text that is not JSON, and good JSON naming an
    // unknown part class.
    for (const char* text : {"", "not json", R"({"optics": [{"partClassName": "Nothing"}]})"}) {
        title.hide();
        // A good level is loaded first, so the checks show that the refused one empties the space
        // but leaves the catalogue id at 5.
        g.levels->loadLevel(5);
        EXPECT_THROW(g.levels->startLoadedLevel(loadedLevel(text, "bad.json")), std::exception) << text;
        EXPECT_TRUE(g.space->optics.empty()) << text;
        EXPECT_EQ(g.levels->loadedLevel(), nullptr) << text;
        EXPECT_EQ(g.levels->currentLevelIDAbs, 5) << text;
        EXPECT_FALSE(g.levels->playLoadedLevel(loadedLevel(text, "bad.json"))) << text;
        EXPECT_TRUE(title.shown) << text;
        EXPECT_TRUE(title.logoVisible()) << text << ": the title form, no BACK";
    }
}

TEST(LevelProgressKey, IsTheTextsFnv1aInHex) {
    // The FNV-1a offset basis for no text, and a known value for "a".
    EXPECT_EQ(LevelMan::progressKey(""), "hcbf29ce484222325");
    // One round of the hash: the basis XOR 0x61, times the FNV prime, kept to 64 bits. The key is
    // "h" and 16 hex digits, 17 characters in all.
    EXPECT_EQ(LevelMan::progressKey("a"), "haf63dc4c8601ec8c");
    // The text is hashed byte for byte, so even a trailing space makes it another level with its
    // own progress.
    EXPECT_NE(LevelMan::progressKey(OWN_LEVEL), LevelMan::progressKey(std::string(OWN_LEVEL) + " "));
    EXPECT_LE(LevelMan::progressKey(OWN_LEVEL).size(), Cookies::MAX_LEVEL_KEY);
}

}  // namespace
}  // namespace lumora::test
