// The tutorial overlay: the first level's guided sequence, one text per
// pack-0 level, the broken-receiver hint, skipping, hiding, the presenters'
// places and movements, touches, and every language's texts in their boxes.
#include <gtest/gtest.h>

#include "game/reach.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <nlohmann/json.hpp>

#include "../fixture.h"
#include "managers/language.h"
#include "ui/strings.h"
#include "ui/top_menu_gameplay.h"
#include "ui/tutorial.h"
#include "view/controllers.h"
#include "view/ui_sizes.h"

namespace lumora::test {
namespace {

// Midpoint in the rectangle's own coordinate space. Callers pass stage bounds from
// getBounds(nullptr), so the result can go straight to stage->hitTest. A 100 by 40 rectangle at
// (10, 20) gives (60, 40).
Point centre(const Rectangle& r) { return {float(r.x + r.width / 2), float(r.y + r.height / 2)}; }

// Binary mode keeps the bytes as stored. A file that cannot be opened yields an empty string, not
// an exception, so the caller has to test for emptiness.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The art's frame sizes and both fonts, so sizes and text layouts are real.
struct TutorialArt : ArtWithoutTextures {
    TutorialArt() {
        const std::string ch = readFile(std::string(LUMORA_TEST_DATA_DIR) + "/fonts/gothic_ch.json");
        // The flag inherited from the base stands last in the chain, so the font is still
        // registered when the base art has failed, and that failure is kept. An empty file skips
        // registration and clears ok.
        ok = !ch.empty() && root->registerFont("gothic_ch", ch) && ok;
    }
};

// Puts the overlay and the gameplay bar on one layer of a headless game, the bar above the
// overlay. Tests drive it by loading levels, running frames and sending touches, then read the
// public state of both objects.
class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        layer = std::make_shared<Sprite>();
        g.stage->addChild(layer);
        // The constructor enters the overlay in the session, which is where level loading and the
        // bar's world can find it. It must therefore exist before a test loads a level.
        tutorial = std::make_shared<Tutorial>(g.session);
        layer->addChild(tutorial);
        bar = std::make_shared<TopMenuGameplay>(g.session, g.timers);
        layer->addChild(bar);
    }
    // Back to English: the screens still listen and redraw.
    void TearDown() override { g.language->setLang(Language::LANG_EN); }
    // Runs whole frames at 60 per second. Adding 0.5 rounds to the nearest frame, so a product
    // that lands a hair under a whole number does not lose one: 0.35 s is 21 frames, 0.05 s is 3.
    void seconds(double s) { g.frame(int(s * 60 + 0.5)); }
    // Changes just the two stage fields. Tests load a level or build a new panel afterwards,
    // before they measure places, so that the layout is worked out for the new size.
    void resize(int w, int h) {
        g.stage->stageWidth = w;
        g.stage->stageHeight = h;
    }
    // A finger that goes down and up at the centre of the object.
    void tap(const DisplayObject& o) {
        // The bounds are read at the moment of the tap, so an object still in motion is hit where
        // it stands now. Both phases carry touch id 1, which makes them one finger, and no frame
        // runs between them.
        const Rectangle r = o.getBounds(nullptr);
        const float x = float(r.x + r.width / 2), y = float(r.y + r.height / 2);
        g.stage->processTouch(TouchPoint{1, TouchPhase::Began, x, y, false});
        g.stage->processTouch(TouchPoint{1, TouchPhase::Ended, x, y, false});
    }
    // One enabled emitter is enough for true. The optics list holds base pointers of mixed parts,
    // so the cast picks out the emitters and skips the rest.
    bool emittersOn() const {
        for (AbstractOpt* p : g.space->optics)
            if (auto* e = dynamic_cast<Emitter*>(p); e && e->enabled) return true;
        return false;
    }
    // Null, as from a hit test that finds nothing, counts as outside. The overlay itself is
    // excluded too: what matters is whether one of its children caught the touch.
    bool inTutorial(const DisplayObject* o) const { return o && tutorial->contains(o) && o != tutorial.get(); }
    // Plays the solved level until every receiver is lit (or gives up).
    bool lightLevel(int maxFrames = 600) {
        // Moves the parts to their solution first; the light then needs frames to travel. The
        // default limit of 600 frames is ten seconds of play.
        g.space->solve();
        for (int i = 0; i < maxFrames; ++i) {
            g.frame();
            // Starting from "not empty" stops a level without receivers from counting as lit,
            // which the loop below would otherwise report at once.
            bool all = !g.space->receivers.empty();
            for (const Receiver* r : g.space->receivers) all = all && r->ready && !r->broken;
            if (all) return true;
        }
        return false;
    }

    // Members are built in this order and destroyed in reverse. The art has to precede the game so
    // that frame sizes and fonts are registered before anything is laid out, and the display
    // objects go before the game whose session they use.
    TutorialArt art;
    HeadlessGame g;
    std::shared_ptr<Sprite> layer;
    std::shared_ptr<Tutorial> tutorial;
    std::shared_ptr<TopMenuGameplay> bar;
};

TEST_F(TutorialTest, OneInstanceWithItsFixedErrorAndHiddenPresenters) {
    ASSERT_TRUE(art.ok);
    EXPECT_EQ(g.session.tutorial, tutorial.get());
    try {
        // The constructor has to throw here; FAIL is reached if it returns. A different exception
        // type is not caught below and fails the test as well.
        Tutorial second(g.session);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Call Tutorial.INSTANCE instead of creating a new instance!");
    }
    // The failed second construction must neither replace nor clear the session's pointer to the
    // first overlay.
    EXPECT_EQ(g.session.tutorial, tutorial.get());
    EXPECT_FALSE(tutorial->touchable);
    EXPECT_FALSE(tutorial->rightCharacter->visible);
    EXPECT_FALSE(tutorial->leftCharacter->visible);
    EXPECT_FALSE(tutorial->tutTextField->visible);
    EXPECT_FALSE(tutorial->continueButton->visible);
    EXPECT_FALSE(tutorial->skipTutorialButton->visible);
    // Bottom to top: the buttons, Rizav, the professor, the panel.
    EXPECT_EQ(tutorial->getChildIndex(tutorial->continueButton.get()), 0);
    EXPECT_EQ(tutorial->getChildIndex(tutorial->skipTutorialButton.get()), 1);
    EXPECT_EQ(tutorial->getChildIndex(tutorial->leftCharacter.get()), 2);
    EXPECT_EQ(tutorial->getChildIndex(tutorial->rightCharacter.get()), 3);
    EXPECT_EQ(tutorial->getChildIndex(tutorial->tutTextField.get()), 4);
    // The panel's characterID() uses the same numbers, so 1 stands for the professor and 2 for
    // Rizav in the tests below.
    EXPECT_EQ(tutorial->rightCharacter->id, 1);
    EXPECT_EQ(tutorial->leftCharacter->id, 2);
    EXPECT_EQ(tutorial->continueButton->text(), "PROCEED");
    // The key that skips it, shown on the button.
    EXPECT_EQ(tutorial->skipTutorialButton->text(), "SKIP TUTORIAL [S]");
}

// Loads the levels in rising order without a reset between them, so each row also checks the
// change from the previous speaker, pose and text.
TEST_F(TutorialTest, EveryLaterPackZeroLevelShowsItsOwnTextBesideItsSpeaker) {
    // The pose matters for the professor's rows; Rizav has no hand poses, so her rows carry 0 and
    // are not compared.
    struct Row {
        int level;
        bool rizav;
        const char* text;
        int pose;
    };
    // Level n shows TUT_BASICS_(n+1), because level 0 uses up both TUT_BASICS_0 for its task and
    // TUT_BASICS_1 for its praise.
    const Row script[] = {{1, false, "TUT_BASICS_2", 0},   {2, true, "TUT_BASICS_3", 0},
                          {3, false, "TUT_BASICS_4", 0},   {4, true, "TUT_BASICS_5", 0},
                          {5, false, "TUT_BASICS_6", 4},   {6, false, "TUT_BASICS_7", 3},
                          {7, true, "TUT_BASICS_8", 0},    {8, false, "TUT_BASICS_9", 0},
                          {9, true, "TUT_BASICS_10", 0},   {10, false, "TUT_BASICS_11", 0},
                          {11, false, "TUT_BASICS_12", 0}, {12, true, "TUT_BASICS_13", 0},
                          {13, false, "TUT_BASICS_14", 0}, {14, true, "TUT_BASICS_15", 0},
                          {15, false, "TUT_BASICS_16", 0}, {16, true, "TUT_BASICS_17", 0},
                          {17, false, "TUT_BASICS_18", 0}};
    const double H = g.stage->stageHeight;
    for (const Row& row : script) {
        SCOPED_TRACE(row.level);
        g.levels->loadLevel(row.level);
        EXPECT_EQ(tutorial->shownLevel, row.level);
        EXPECT_EQ(Tutorial::textIDFor(row.level), row.text);
        EXPECT_EQ(tutorial->tutTextField->textID(), row.text);
        EXPECT_EQ(tutorial->tutTextField->text(), stringByID(g.session, row.text));
        // The margin is cut to whole pixels: 0.02 x 600 gives 12 on this stage. Later levels show
        // no buttons, so the panel can sit this low.
        EXPECT_EQ(tutorial->tutTextField->marginBottom(), int(0.02 * H));
        EXPECT_EQ(tutorial->tutTextField->characterID(), row.rizav ? 2 : 1);
        EXPECT_FALSE(tutorial->touchable);
        EXPECT_FALSE(tutorial->continueButton->touchable);
        EXPECT_FALSE(tutorial->skipTutorialButton->touchable);
        // Level 12 is the one level whose text can change when a receiver breaks, so no other row
        // may leave the watch on.
        EXPECT_EQ(tutorial->watchingForBrokenReceiver(), row.level == 12);
        // True for levels 1 to 4 and false from level 5 on. The praise at the end of level 0 turns
        // it on as well.
        EXPECT_EQ(bar->nextLevelBtn->hitThisVisible(), row.level < 5);
        EXPECT_TRUE(emittersOn());
        if (!row.rizav) {
            EXPECT_EQ(tutorial->rightCharacter->handAngle(), row.pose);
        }
        // Long enough for the slides to end, both the new speaker's entrance and the old one's
        // exit, so the exact end positions can be compared.
        seconds(0.8);
        Character& speaker = row.rizav ? *tutorial->leftCharacter : *tutorial->rightCharacter;
        Character& other = row.rizav ? *tutorial->rightCharacter : *tutorial->leftCharacter;
        EXPECT_TRUE(speaker.visible);
        EXPECT_NEAR(speaker.x, speaker.shownX(), 1e-6);
        EXPECT_NEAR(other.x, other.hiddenX(), 1e-6);
        EXPECT_NEAR(tutorial->tutTextField->x, tutorial->tutTextField->shownX(), 1e-6);
        // The panel's y is its bottom edge, so it equals the stage height less the margin: 600 -
        // 12 = 588.
        EXPECT_NEAR(tutorial->tutTextField->y, H - int(0.02 * H), 1e-6);
        // A negative x scale mirrors the bubble for Rizav, who stands on the other side. The scale
        // sits on the background alone, which leaves the letters unmirrored.
        EXPECT_TRUE(tutorial->tutTextField->bg->scaleX == (row.rizav ? -1 : 1));
    }
}

// The speaker must not hide what its text talks about: after a few seconds,
// or at once when the field is touched, it fades back; the next text brings
// it forward again. While PROCEED waits it stays.
TEST_F(TutorialTest, SpeakerStepsBackAfterItsTextAndComesBackWithTheNext) {
    g.levels->loadLevel(0);
    // One second past the usual delay. The greeting has to outlast it, since its text belongs to
    // buttons that still wait for a tap.
    seconds(Tutorial::STEP_BACK_MS / 1000 + 1);
    EXPECT_FALSE(tutorial->steppedBack()) << "the greeting waits for PROCEED";
    EXPECT_EQ(tutorial->rightCharacter->alpha, 1);

    g.levels->loadLevel(2);  // Rizav speaks
    // One second is short of the delay, so the speaker is still forward; the wait that follows
    // carries the total past it.
    seconds(1);
    EXPECT_FALSE(tutorial->steppedBack());
    seconds(Tutorial::STEP_BACK_MS / 1000);
    EXPECT_TRUE(tutorial->steppedBack());
    // steppedBack() turns true when the fade is started, so the alphas are compared after a
    // further second, once they have come to rest.
    seconds(1);
    EXPECT_NEAR(tutorial->leftCharacter->alpha, Tutorial::SPEAKER_BACK_ALPHA, 1e-6);
    EXPECT_NEAR(tutorial->tutTextField->alpha, Tutorial::PANEL_BACK_ALPHA, 1e-6);

    g.levels->loadLevel(3);  // a new text: forward again
    seconds(1);
    EXPECT_FALSE(tutorial->steppedBack());
    EXPECT_NEAR(tutorial->rightCharacter->alpha, 1, 1e-6);
    EXPECT_NEAR(tutorial->tutTextField->alpha, 1, 1e-6);

    // A touch on the field (here a plain backdrop) does it at once.
    layer->addChildAt(std::make_shared<DisplayQuad>(800, 600, 0), 0);
    // Level 3 has been up for one second, too short for the timer, so the change can come from
    // this touch alone. The backdrop at index 0 catches it because the overlay lets touches
    // through on this level.
    g.stage->processTouch(TouchPoint{1, TouchPhase::Began, 300, 200, false});
    g.stage->processTouch(TouchPoint{1, TouchPhase::Ended, 300, 200, false});
    EXPECT_TRUE(tutorial->steppedBack());
}

// Walks through the four phases: 0 the professor's greeting, 1 Rizav's greeting, 2 the task, 3 the
// praise. PROCEED moves from each to the next, but leaving phase 2 also needs every receiver lit.
TEST_F(TutorialTest, FirstLevelRunsGreetingThenTaskThenPraise) {
    const double H = g.stage->stageHeight, W = g.stage->stageWidth;
    g.levels->loadLevel(0);
    // The greeting: the professor alone, no light, both buttons up.
    EXPECT_EQ(tutorial->firstLevelPhase, 0);
    EXPECT_EQ(tutorial->tutTextField->textID(), "GREETINGS_1");
    // A larger margin than on later levels, 45 pixels against 12 at a height of 600, leaves room
    // for the two buttons under the panel.
    EXPECT_EQ(tutorial->tutTextField->marginBottom(), int(0.075 * H));
    EXPECT_EQ(tutorial->tutTextField->characterID(), 1);
    // The overlay accepts touches during the greeting because its buttons must be tappable. On
    // later levels it is off so that the play field gets them.
    EXPECT_TRUE(tutorial->touchable);
    EXPECT_FALSE(emittersOn());
    EXPECT_TRUE(g.space->photons.empty());
    EXPECT_EQ(tutorial->rightCharacter->handAngle(), 4);
    // Checks again after a second of frames: loading the level must not start the light with a
    // delay either.
    seconds(1);
    EXPECT_TRUE(g.space->photons.empty());
    EXPECT_NEAR(tutorial->rightCharacter->x, tutorial->rightCharacter->shownX(), 1e-6);
    EXPECT_FALSE(tutorial->leftCharacter->visible);
    EXPECT_TRUE(tutorial->continueButton->touchable);
    EXPECT_TRUE(tutorial->continueButton->blinking());
    EXPECT_TRUE(tutorial->skipTutorialButton->touchable);
    EXPECT_NEAR(tutorial->skipTutorialButton->x, 0.34 * W, 1e-6);
    EXPECT_NEAR(tutorial->continueButton->x, 0.72 * W, 1e-6);
    // Divides scaleFactor2 out of the height, so its current value does not count against the size
    // limit.
    const double bh = tutorial->continueButton->height() / tutorial->continueButton->scaleFactor2;
    EXPECT_LE(bh, 0.7 * UiSizes::textButtonHeight + 1e-6);
    // The place is worked out from the final scale, not the current one, so it does not shift
    // while the button grows or blinks.
    EXPECT_NEAR(tutorial->continueButton->y, H - 0.7 * tutorial->continueButton->targetScale *
                                                     tutorial->continueButton->tf->boxHeight(), 1e-6);
    // The panel sits above the buttons during the greeting.
    EXPECT_LT(tutorial->tutTextField->getBounds(nullptr).bottom(),
              tutorial->continueButton->getBounds(nullptr).top() + 1);

    tap(*tutorial->continueButton);  // Rizav introduces herself
    EXPECT_EQ(tutorial->firstLevelPhase, 1);
    EXPECT_EQ(tutorial->tutTextField->textID(), "GREETINGS_2");
    EXPECT_EQ(tutorial->tutTextField->characterID(), 2);
    seconds(0.8);
    EXPECT_NEAR(tutorial->leftCharacter->x, tutorial->leftCharacter->shownX(), 1e-6);
    EXPECT_NEAR(tutorial->rightCharacter->x, tutorial->rightCharacter->hiddenX(), 1e-6);

    tap(*tutorial->continueButton);  // the task: light flows, nothing to tap
    EXPECT_EQ(tutorial->firstLevelPhase, 2);
    EXPECT_EQ(tutorial->tutTextField->textID(), "TUT_BASICS_0");
    EXPECT_EQ(tutorial->tutTextField->characterID(), 1);
    EXPECT_EQ(tutorial->rightCharacter->handAngle(), 4);
    // The light starts with the task, not with the level. Until now the emitters have been off.
    EXPECT_TRUE(emittersOn());
    EXPECT_FALSE(tutorial->continueButton->touchable);
    EXPECT_FALSE(tutorial->skipTutorialButton->touchable);
    // With the bar's countdown stopped, a lit level cannot move on by itself before the player has
    // tapped PROCEED and read the praise.
    EXPECT_FALSE(bar->counting());
    EXPECT_TRUE(tutorial->waitingForReceivers());
    // A direct call gets past the button's own touch check, so the phase logic itself has to
    // refuse while the receivers are dark.
    tutorial->onProceed();  // PROCEED is away: no skipping the task
    EXPECT_EQ(tutorial->firstLevelPhase, 2);

    // The wait for the receivers ends inside the frames run here, and PROCEED comes back as a
    // result.
    ASSERT_TRUE(lightLevel());
    EXPECT_FALSE(tutorial->waitingForReceivers());
    EXPECT_TRUE(tutorial->continueButton->touchable);
    EXPECT_TRUE(tutorial->continueButton->blinking());
    // However long the receiver stays lit: no clock, no next-level button.
    seconds(5);
    EXPECT_TRUE(bar->waitBtn->hidden);
    EXPECT_TRUE(bar->nextLevelBtn->hidden);

    tap(*tutorial->continueButton);  // praise; the countdown runs again
    EXPECT_EQ(tutorial->firstLevelPhase, 3);
    EXPECT_EQ(tutorial->tutTextField->textID(), "TUT_BASICS_1");
    EXPECT_EQ(tutorial->tutTextField->characterID(), 2);
    EXPECT_EQ(tutorial->tutTextField->marginBottom(), int(0.02 * H));
    EXPECT_TRUE(bar->counting());
    EXPECT_TRUE(bar->nextLevelBtn->hitThisVisible());
    seconds(0.8);
    // For Rizav the panel stands at 0.65 x 800 = 520, for the professor at 0.34 x 800 = 272. The
    // sideways slide and the margin change start together, and neither may cancel the other.
    EXPECT_NEAR(tutorial->tutTextField->x, 0.65 * W, 1e-6);  // reached Rizav's side despite the new margin
    EXPECT_NEAR(tutorial->tutTextField->y, H - int(0.02 * H), 1e-6);
    EXPECT_FALSE(tutorial->continueButton->touchable);
    seconds(3.5);
    EXPECT_FALSE(bar->nextLevelBtn->hidden);
    EXPECT_EQ(tutorial->tutTextField->textID(), "TUT_BASICS_1");  // stays until the next level
    bar->onNextLevel();
    EXPECT_EQ(g.levels->currentLevelIDAbs, 1);
    EXPECT_EQ(tutorial->tutTextField->textID(), "TUT_BASICS_2");
}

TEST_F(TutorialTest, SkipOnTheFirstLevelLightsAtOnceAndSilencesLaterLevels) {
    g.levels->loadLevel(0);
    seconds(1);
    EXPECT_FALSE(g.cookies->skipTutorial);
    tap(*tutorial->skipTutorialButton);
    EXPECT_TRUE(g.cookies->skipTutorial);
    EXPECT_TRUE(emittersOn());
    EXPECT_TRUE(bar->counting());
    // -1 means that no level's help is shown. It has to be reset at once, not when the overlay
    // leaves the layer 600 ms later.
    EXPECT_EQ(tutorial->shownLevel, -1);
    EXPECT_EQ(tutorial->firstLevelPhase, 0);
    EXPECT_FALSE(tutorial->touchable);
    EXPECT_EQ(tutorial->tutTextField->marginBottom(), int(0.02 * g.stage->stageHeight));
    // Everything leaves; the overlay goes 600 ms later.
    seconds(0.55);
    // At 0.55 s, or 33 frames, the overlay must still be on its layer; otherwise the figures would
    // vanish in the middle of their exit.
    EXPECT_EQ(tutorial->parent(), layer.get());
    seconds(0.1);
    EXPECT_EQ(tutorial->parent(), nullptr);
    EXPECT_NEAR(tutorial->rightCharacter->x, tutorial->rightCharacter->hiddenX(), 1e-6);
    // The countdown runs on the lit level.
    ASSERT_TRUE(lightLevel());
    // The wait button shows that the countdown stopped by the greeting is running again and has
    // noticed the lit receivers.
    EXPECT_FALSE(bar->waitBtn->hidden);
    // Later pack-0 levels show nothing while the flag stands.
    const int shown = tutorial->showCount;
    g.levels->loadLevel(3);
    EXPECT_EQ(tutorial->showCount, shown);
    EXPECT_EQ(tutorial->parent(), nullptr);
    // Never saved: the stored object knows nothing of it.
    g.cookies->saveCookies();
    // The first letter is left out of the search so that it finds the key whether it is written
    // with a small or a capital S.
    EXPECT_EQ(g.cookies->savedObject().dump().find("kipTutorial"), std::string::npos);
}

TEST_F(TutorialTest, SkipOnALaterLevelLeavesTheLightAlone) {
    g.levels->loadLevel(0);
    g.levels->loadLevel(1);
    // Turns the emitters off by hand, so that any light after the skip could come from onSkip
    // alone. Skipping starts the light on the first level; elsewhere the level already had its
    // light, and the menu's darkness must stand.
    g.space->extinguish();  // as the menu would
    tutorial->onSkip();
    EXPECT_TRUE(g.cookies->skipTutorial);
    EXPECT_FALSE(emittersOn());
}

TEST_F(TutorialTest, LeavingDuringTheGreetingAndComingBackGreetsAgainInTheDark) {
    g.levels->loadLevel(0);
    // No frame has run since the load, so PROCEED has to take a tap from the first moment.
    tap(*tutorial->continueButton);
    EXPECT_EQ(tutorial->firstLevelPhase, 1);
    // hide() resets the phase at once, while the overlay stays on its layer until the exit has
    // ended. That is why the phase is read before the wait and the parent after it.
    tutorial->hide();  // the menu button
    g.space->extinguish();
    EXPECT_EQ(tutorial->firstLevelPhase, 0);
    seconds(1);
    EXPECT_EQ(tutorial->parent(), nullptr);
    // Asks for the help without loading the level again, so the greeting has to rebuild its whole
    // state here: phase, text, speaker and the dark emitters. The overlay has lost its parent and
    // must find its old layer again.
    tutorial->showHelp(0);  // the title screen resumes level 0
    EXPECT_EQ(tutorial->parent(), layer.get());
    EXPECT_EQ(tutorial->firstLevelPhase, 0);
    EXPECT_EQ(tutorial->tutTextField->textID(), "GREETINGS_1");
    EXPECT_FALSE(tutorial->leftCharacter->visible);
    EXPECT_FALSE(emittersOn());
    seconds(1);
    EXPECT_TRUE(g.space->photons.empty());
}

TEST_F(TutorialTest, LeavingDuringTheTaskRestoresTheCountdownAndForgetsPROCEED) {
    g.levels->loadLevel(0);
    // Two calls in a row go from phase 0 to phase 2 without any animation having finished; the
    // phases do not depend on the slides.
    tutorial->onProceed();
    tutorial->onProceed();
    ASSERT_EQ(tutorial->firstLevelPhase, 2);
    EXPECT_FALSE(bar->counting());
    tutorial->hide();
    // Phase 2 stopped the countdown, so leaving in the middle of it has to start it again. Without
    // that, later levels would light up and not move on.
    EXPECT_TRUE(bar->counting());
    EXPECT_FALSE(tutorial->waitingForReceivers());
    // Another level lit later must not bring a stray PROCEED.
    g.levels->loadLevel(2);
    // Lights every receiver, the same event that brings PROCEED back on level 0. With the wait
    // forgotten, it must pass without effect here.
    ASSERT_TRUE(lightLevel());
    seconds(1);
    EXPECT_FALSE(tutorial->continueButton->touchable);
    // A scale near zero shows that the button is gone from view, not just closed to touches.
    EXPECT_LT(tutorial->continueButton->scaleX, 1e-6);
}

TEST_F(TutorialTest, ShowingAgainSoonAfterHidingKeepsTheOverlay) {
    g.levels->loadLevel(4);
    tutorial->hide();
    // Half of the 600 ms after which a hidden overlay is removed. showHelp() has to cancel that
    // pending removal, or the overlay would drop off its layer 0.3 s after it came back.
    seconds(0.3);
    tutorial->showHelp(4);
    seconds(1);
    EXPECT_EQ(tutorial->parent(), layer.get());
    EXPECT_FALSE(tutorial->removalPending());
}

TEST_F(TutorialTest, BrokenReceiverSwitchesTheTextOncePerRun) {
    g.levels->loadLevel(12);
    ASSERT_FALSE(g.space->receivers.empty());
    EXPECT_EQ(tutorial->tutTextField->textID(), "TUT_BASICS_13");
    // As stored, both beams overload the breakable receiver.
    bool broke = false;
    // Runs until the text switches, for ten seconds at most. Nothing is solved or set by hand, so
    // the break comes from the game's own light.
    for (int i = 0; i < 600 && !broke; ++i) {
        g.frame();
        broke = tutorial->tutTextField->textID() == "TUT_BASICS_13_2";
    }
    ASSERT_TRUE(broke);
    EXPECT_TRUE(tutorial->receiverBroken);
    // Played again in the same run: the first text stays, broken or not.
    g.levels->loadLevel(12);
    EXPECT_EQ(tutorial->tutTextField->textID(), "TUT_BASICS_13");
    // Breaks the receiver directly, with the overlay on the display and level 12 loaded.
    // receiverBroken, set by the first switch and kept across the reload, is what holds the text
    // back.
    g.space->receivers.front()->broken = true;
    seconds(1);
    EXPECT_EQ(tutorial->tutTextField->textID(), "TUT_BASICS_13");
}

TEST_F(TutorialTest, OnlyTheBreakableLevelWatchesAndOnlyWhileOnTheDisplay) {
    g.levels->loadLevel(11);
    // The same damage that switches the text on level 12, here on its neighbour, where no watch is
    // running.
    g.space->receivers.front()->broken = true;
    g.frame();
    EXPECT_EQ(tutorial->tutTextField->textID(), "TUT_BASICS_12");
    EXPECT_FALSE(tutorial->receiverBroken);
    // Level 12 hidden and off the display: no switch either.
    g.levels->loadLevel(12);
    tutorial->hide();
    // Past the 600 ms removal delay, so the receiver breaks while the overlay has no parent.
    seconds(0.7);
    ASSERT_EQ(tutorial->parent(), nullptr);
    g.space->receivers.front()->broken = true;
    seconds(0.5);
    EXPECT_FALSE(tutorial->receiverBroken);
    EXPECT_FALSE(tutorial->watchingForBrokenReceiver());
}

TEST_F(TutorialTest, SecondProfessorLevelInARowJumpsOutAndSlidesInAgain) {
    g.levels->loadLevel(10);
    seconds(1);
    Character& prof = *tutorial->rightCharacter;
    ASSERT_NEAR(prof.x, prof.shownX(), 1e-6);
    g.levels->loadLevel(11);
    // Read without running a frame: the jump to the hidden place happens inside the load. Both
    // levels have the same speaker, so without the jump he would already be in place and the new
    // text would come with no entrance.
    EXPECT_NEAR(prof.x, prof.hiddenX(), 1e-6);
    EXPECT_NEAR(prof.skewX, 0.3, 1e-9);
    // Halfway through the entrance he must be strictly between both ends, which rules out a jump
    // straight to the shown place.
    seconds(0.35);
    EXPECT_GT(prof.x, prof.shownX());
    EXPECT_LT(prof.x, prof.hiddenX());
    seconds(0.4);
    EXPECT_NEAR(prof.x, prof.shownX(), 1e-6);
    // 1.35 s after the load. The wobble starts at 0.65 s and needs about as long again to settle.
    seconds(0.6);
    EXPECT_NEAR(prof.skewX, 0, 1e-6);  // the wobble has settled
}

TEST_F(TutorialTest, PresentersComeAndGoAsAnimated) {
    const double W = g.stage->stageWidth, H = g.stage->stageHeight;
    Character& rizav = *tutorial->leftCharacter;
    Character& prof = *tutorial->rightCharacter;
    // Sizes: the professor 82%, Rizav 90% of the screen height.
    EXPECT_NEAR(prof.image->localBounds().height * prof.scaleY, 0.82 * H, 1e-6);
    EXPECT_NEAR(rizav.image->localBounds().height * rizav.scaleY, 0.9 * H, 1e-6);
    EXPECT_EQ(prof.pivotX, 160);
    EXPECT_EQ(prof.pivotY, 1075);
    EXPECT_EQ(rizav.pivotX, 275);
    EXPECT_EQ(rizav.pivotY, 1256);
    rizav.shift = 7;
    rizav.show();
    // shift moves the figure down by whole stage pixels on top of its usual place: 0.92 x 600 + 7
    // = 559.
    EXPECT_NEAR(rizav.y, 0.92 * H + 7, 1e-9);
    // Rizav starts more than one figure width left of the screen edge, so no part of her shows
    // before the slide. Her lean of -0.3 mirrors the professor's 0.3.
    EXPECT_NEAR(rizav.x, -1.2 * rizav.figureWidth(), 1e-9);
    EXPECT_NEAR(rizav.skewX, -0.3, 1e-9);
    seconds(0.6);
    EXPECT_NEAR(rizav.skewX, -0.3, 1e-9);  // the wobble waits 0.65 s
    seconds(0.1);
    EXPECT_NEAR(rizav.x, 0.56 * rizav.figureWidth(), 1e-6);  // 800x600 is not wide: no inset
    seconds(0.6);
    EXPECT_NEAR(rizav.skewX, 0, 1e-6);
    rizav.hide();
    // Three frames into the exit she is still upright; the lean of 0.15 builds up on the way out.
    seconds(0.05);
    EXPECT_NEAR(rizav.skewX, 0, 1e-9);
    seconds(0.5);
    EXPECT_NEAR(rizav.x, -1.2 * rizav.figureWidth(), 1e-6);
    EXPECT_NEAR(rizav.skewX, 0.15, 1e-6);
    prof.show();
    seconds(0.1);
    // Called in the middle of the entrance on purpose. It has to stop the running slide and wobble
    // as well as set the end state, or the next frames would pull the figure back in.
    prof.hideImmidiately();
    EXPECT_FALSE(prof.visible);
    EXPECT_EQ(prof.skewX, 0);
    EXPECT_NEAR(prof.x, W + 1.3 * prof.figureWidth(), 1e-9);
    seconds(1);
    EXPECT_NEAR(prof.x, W + 1.3 * prof.figureWidth(), 1e-9);  // nothing moves it any more
    prof.show();
    seconds(0.7);
    EXPECT_NEAR(prof.x, W - 0.67 * prof.figureWidth(), 1e-6);

    // The panel: 65% of the screen wide, bottom edge on its place.
    TutorialTextField& panel = *tutorial->tutTextField;
    EXPECT_NEAR(panel.bg->localBounds().width * panel.scaleX, 0.65 * W, 1e-6);
    // Set before the panel is shown, the margin simply decides where it comes to rest. Set while
    // it is shown, as below, it starts a movement of 0.4 s.
    panel.setMarginBottom(30);
    panel.show();
    seconds(0.7);
    EXPECT_TRUE(panel.visible);
    EXPECT_NEAR(panel.x, 0.34 * W, 1e-6);
    EXPECT_NEAR(panel.getBounds(nullptr).bottom(), H - 30, 1e-6);
    panel.setMarginBottom(60);
    seconds(0.2);
    EXPECT_NEAR(panel.y, H - 45, 1e-6);  // linear, halfway
    seconds(0.2);
    EXPECT_NEAR(panel.y, H - 60, 1e-6);
    panel.hide();
    seconds(0.7);
    // The height on the screen. As y is the bottom edge, hiding at H + 1.2 h puts the top edge 0.2
    // h below the screen.
    const double h = panel.bg->localBounds().height * panel.scaleY;
    EXPECT_NEAR(panel.y, H + 1.2 * h, 1e-6);
    panel.show();
    seconds(0.1);
    panel.hideImmidiately();
    EXPECT_FALSE(panel.visible);
    EXPECT_NEAR(panel.y, H + 1.2 * h, 1e-9);
    seconds(1);
    EXPECT_NEAR(panel.y, H + 1.2 * h, 1e-9);
}

// The level checker keeps the tutorial levels out of the boxes the speaker
// and the panel stand in: the overlay must stand exactly there, on every
// screen the checker looks at.
TEST_F(TutorialTest, SpeakerAndPanelStandInTheBoxesTheCheckerKeepsFree) {
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{800, 600}, Size{1024, 768}, Size{1920, 1080}, Size{720, 1280}})
        for (int level : {1, 2}) {
            // Levels 1 and 2 are enough for both layouts: the professor speaks on the first, Rizav
            // on the second.
            const bool rizav = tutorial::RIZAV_SPEAKS[level];
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + (rizav ? " Rizav" : " professor"));
            resize(s.w, s.h);
            g.levels->loadLevel(level);
            // Outlasts the wobble too, since a figure that still leans would have wider bounds
            // than the box it is compared with.
            seconds(1.5);
            const Character& speaker = rizav ? *tutorial->leftCharacter : *tutorial->rightCharacter;
            // Two boxes in stage pixels: first the speaker's figure, then the panel. They are
            // paired below in that order.
            const auto want = tutorial::cover(s.w, s.h, rizav);
            const Rectangle fig = speaker.image->getBounds(nullptr);
            const Rectangle panel = tutorial->tutTextField->bg->getBounds(nullptr);
            const std::pair<Rectangle, tutorial::Box> pairs[] = {{fig, want[0]}, {panel, want[1]}};
            for (const auto& [got, box] : pairs) {
                // Two pixels of tolerance for rounding, for example of the margin, which is cut to
                // whole pixels.
                EXPECT_NEAR(got.x, box.x0, 2);
                EXPECT_NEAR(got.y, box.y0, 2);
                EXPECT_NEAR(got.x + got.width, box.x1, 2);
                EXPECT_NEAR(got.y + got.height, box.y1, 2);
            }
        }
}

// Every shipped tutorial level, solved, with its help up: no part lies
// under the figure or the panel that the player sees on that screen.
TEST_F(TutorialTest, NoTutorialLevelHidesAPartUnderItsSpeakerOrPanel) {
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{800, 600}, Size{1024, 768}, Size{1920, 1080}, Size{720, 1280}}) {
        resize(s.w, s.h);
        // The play space has its own units, f of them to one screen pixel. Lengths are multiplied
        // by f on the way in and divided by f when a part is compared with the overlay.
        const double f = reach::stageScaleFactor(s.w);
        const auto [sw, sh] = std::pair{std::uint32_t(s.w * f), std::uint32_t(s.h * f)};
        // Must come before the level is loaded, so that the parts are placed for this screen and
        // not for the previous one.
        g.space->init(sw, sh);
        for (int level = 0; level < Tutorial::LEVELS; ++level) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " level " + std::to_string(level));
            g.levels->loadLevel(level);
            // Checks the solved positions, where the parts have to end up, not the ones the level
            // starts with.
            g.space->solve();
            seconds(1.5);
            const bool rizav = Tutorial::levelID2charID[std::size_t(level)];
            const Character& speaker = rizav ? *tutorial->leftCharacter : *tutorial->rightCharacter;
            const Rectangle covers[] = {speaker.image->getBounds(nullptr), tutorial->tutTextField->bg->getBounds(nullptr)};
            for (std::size_t i = 0; i < g.space->optics.size(); ++i) {
                const AbstractOpt& p = *g.space->optics[i];
                // For a round part the box reaches one radius to each side of its centre.
                double x0 = p.x - p.radius, x1 = p.x + p.radius, y0 = p.y - p.radius, y1 = p.y + p.radius;
                if (const AbstractSegmOpt* seg = p.asSegment()) {
                    // A segment is a line with the radius as its half length, so its box shrinks
                    // with the angle. Radius 50 at 60 degrees reaches 25 across and 43.3 down; the
                    // round box of 50 by 50 would report overlaps that are not there.
                    const double dx = std::cos(seg->angle) * p.radius, dy = std::sin(seg->angle) * p.radius;
                    x0 = p.x - std::fabs(dx), x1 = p.x + std::fabs(dx), y0 = p.y - std::fabs(dy), y1 = p.y + std::fabs(dy);
                }
                // Back to stage pixels, the units of the two cover rectangles.
                const Rectangle part{x0 / f, y0 / f, (x1 - x0) / f, (y1 - y0) / f};
                // Two boxes overlap when they do so on both axes. The comparisons are strict, so a
                // part that just touches an edge passes.
                for (const Rectangle& c : covers)
                    EXPECT_FALSE(part.x < c.x + c.width && c.x < part.x + part.width && part.y < c.y + c.height &&
                                 c.y < part.y + part.height)
                        << p.toString() << " (part " << i << ") under the tutorial";
            }
        }
    }
}

TEST_F(TutorialTest, WideScreensBringBothFiguresSixPercentFurtherIn) {
    // Returns place and width for both figures on one screen size. The widths are read along with
    // the places because they follow the screen height, so the expected values cannot be fixed
    // numbers.
    auto places = [&](int w, int h) {
        resize(w, h);
        g.levels->loadLevel(2);  // Rizav
        seconds(0.8);
        const double rizavX = tutorial->leftCharacter->x, rizavW = tutorial->leftCharacter->figureWidth();
        g.levels->loadLevel(1);  // the professor
        seconds(0.8);
        const double profX = tutorial->rightCharacter->x, profW = tutorial->rightCharacter->figureWidth();
        return std::array<double, 4>{rizavX, rizavW, profX, profW};
    };
    // Height divided by width decides: 0.625 still counts as narrow and 0.5625 as wide, so the
    // limit lies somewhere between the two.
    const auto narrow = places(1280, 800);  // 0.625
    EXPECT_NEAR(narrow[0], 0.56 * narrow[1], 1e-6);
    EXPECT_NEAR(narrow[2], 1280 - 0.67 * narrow[3], 1e-6);
    const auto wide = places(1280, 720);  // 0.5625
    // The extra inset is a share of the screen width, 0.06 x 1280 = 76.8 pixels, added on the left
    // and subtracted on the right.
    EXPECT_NEAR(wide[0], 0.56 * wide[1] + 0.06 * 1280, 1e-6);
    EXPECT_NEAR(wide[2], 1280 - 0.67 * wide[3] - 0.06 * 1280, 1e-6);
}

TEST_F(TutorialTest, HandPosesFollowTheTableAndRizavHasNone) {
    Character& prof = *tutorial->rightCharacter;
    struct Pose {
        int pose;
        double degrees, x, y;
    };
    // Poses 1 to 5 raise the second hand step by step, and each needs its own position because the
    // turn moves the hand away from the shoulder. The table is in degrees, the display object in
    // radians: -45 becomes about -0.785.
    const Pose poses[] = {{1, -45, -275, 544}, {2, -40, -290, 513}, {3, -35, -290, 470},
                          {4, -30, -290, 400}, {5, -20, -285, 350}};
    for (const Pose& p : poses) {
        SCOPED_TRACE(p.pose);
        prof.setHandAngle(p.pose);
        EXPECT_EQ(prof.handAngle(), p.pose);
        EXPECT_FALSE(prof.hand1->visible);
        EXPECT_TRUE(prof.hand2->visible);
        EXPECT_NEAR(prof.hand2->rotation, p.degrees * std::numbers::pi / 180, 1e-12);
        EXPECT_EQ(prof.hand2->x, p.x);
        EXPECT_EQ(prof.hand2->y, p.y);
    }
    // Pose 0 swaps the hands: the first one shows at its resting place and the second is hidden.
    prof.setHandAngle(0);
    EXPECT_TRUE(prof.hand1->visible);
    EXPECT_FALSE(prof.hand2->visible);
    EXPECT_EQ(prof.hand1->x, -44);
    EXPECT_EQ(prof.hand1->y, 488);
    prof.setHandAngle(9);  // no such pose
    EXPECT_EQ(prof.handAngle(), 0);
    // Hands are behind the body.
    EXPECT_LT(prof.getChildIndex(prof.hand2.get()), prof.getChildIndex(prof.image.get()));
    Character& rizav = *tutorial->leftCharacter;
    // Ignored without an error, so callers may set a pose without asking who is speaking. Her hand
    // pointers stay null, so code that touches a hand has to check first.
    rizav.setHandAngle(3);
    EXPECT_EQ(rizav.handAngle(), 0);
    EXPECT_FALSE(rizav.hand1);
}

TEST_F(TutorialTest, TouchesReachTheButtonsOnlyDuringTheFirstLevel) {
    g.levels->loadLevel(0);
    seconds(1);
    // Figures and the panel never catch a touch.
    for (const DisplayObject* o : {static_cast<DisplayObject*>(tutorial->rightCharacter.get()),
                                   static_cast<DisplayObject*>(tutorial->tutTextField.get())}) {
        const Rectangle r = o->getBounds(nullptr);
        // The hit may be null or an object behind the overlay; both are fine as long as it is not
        // one of the overlay's children.
        EXPECT_FALSE(inTutorial(g.stage->hitTest(centre(r))));
    }
    const Rectangle r = tutorial->continueButton->getBounds(nullptr);
    // Kept as a point, because the same spot is tried again on the next level, when the button
    // itself has gone.
    const Point atProceed = centre(r);
    EXPECT_TRUE(inTutorial(g.stage->hitTest(atProceed)));
    // Later levels: the overlay lets every touch through to the play field.
    g.levels->loadLevel(1);
    seconds(1);
    EXPECT_FALSE(inTutorial(g.stage->hitTest(atProceed)));
    const Rectangle p = tutorial->tutTextField->getBounds(nullptr);
    EXPECT_FALSE(inTutorial(g.stage->hitTest(centre(p))));
    // A stray PROCEED on another level does nothing.
    tutorial->onProceed();
    EXPECT_EQ(tutorial->firstLevelPhase, 0);
}

TEST_F(TutorialTest, ComesBackJustUnderTheHandles) {
    auto handles = std::make_shared<Controllers>(g.space.get());
    g.session.controllers = handles.get();
    // Index 0 puts the handles below the bar. The overlay has to slip in right beneath them, so
    // that its figures do not cover the handles the player drags: handles 0, bar 1 becomes overlay
    // 0, handles 1, bar 2.
    layer->addChildAt(handles, 0);
    tutorial->hide();
    seconds(0.7);
    ASSERT_EQ(tutorial->parent(), nullptr);
    tutorial->showHelp(5);
    EXPECT_EQ(layer->getChildIndex(tutorial.get()) + 1, layer->getChildIndex(handles.get()));
    // The session holds a bare pointer and the local owner dies at the end of the test, before
    // TearDown. Both the layer and the session must let go of the handles first.
    handles->removeFromParent();
    g.session.controllers = nullptr;
}

TEST_F(TutorialTest, ThePanelsBubbleIsSeeThroughItsTextIsNot) {
    // Parts under the bubble (a lit or broken receiver) must show through it.
    TutorialTextField panel(g.session);
    panel.setTextID("TUT_BASICS_13");
    // The transparency belongs to the background alone. Set on the panel, it would multiply into
    // the text as well and make the words hard to read.
    EXPECT_DOUBLE_EQ(panel.bg->alpha, 0.6);
    EXPECT_DOUBLE_EQ(panel.tf->alpha, 1);
    EXPECT_DOUBLE_EQ(panel.alpha, 1);
    panel.show();
    panel.setCharacterID(2);  // mirrored for Rizav: still see-through
    EXPECT_DOUBLE_EQ(panel.bg->alpha, 0.6);
    EXPECT_DOUBLE_EQ(panel.alpha, 1);
}

TEST_F(TutorialTest, LanguageChangeRedrawsThePanelInTheNewFont) {
    // The language is chosen before the panel is built, so its constructor has to pick the Chinese
    // font by itself.
    g.language->detect({"zh"});
    TutorialTextField panel(g.session);
    EXPECT_EQ(panel.tf->fontName(), "gothic_ch");
    panel.setTextID("TUT_BASICS_8");
    EXPECT_EQ(panel.text(), stringByID(g.session, "TUT_BASICS_8"));
    // These are the UTF-8 lead bytes of U+4000 to U+9FFF, where the common Chinese characters lie.
    // A plain English text has none of them, so a silent fallback would be caught.
    EXPECT_NE(panel.text().find_first_of("\xE4\xE5\xE6\xE7\xE8\xE9"), std::string::npos);
    // Nothing is called on the panel after this. It has to hear of the change itself and look its
    // text up again from the id it kept.
    g.language->setLang(Language::LANG_EN);  // a language change
    EXPECT_EQ(panel.tf->fontName(), "gothic");
    EXPECT_EQ(panel.text(), "A Luminophore! With its help, you can change the color of light into another one. Just try!");
    EXPECT_EQ(panel.textID(), "TUT_BASICS_8");
}

// Every tutorial text in every language fits its panel at a readable size on
// the narrowest screen, and the two buttons fit side by side.
TEST_F(TutorialTest, EveryLanguagesTextsFitTheirBoxes) {
    ASSERT_TRUE(art.ok);
    // The texts that textIDFor() does not give for levels 1 and up: the four of the first level
    // and the broken-receiver variant. The loop below adds the rest.
    std::vector<std::string> ids = {"GREETINGS_1", "GREETINGS_2", "TUT_BASICS_0", "TUT_BASICS_1", "TUT_BASICS_13_2"};
    for (int n = 1; n < Tutorial::LEVELS; ++n) ids.push_back(Tutorial::textIDFor(n));
    // These sizes are static and are changed by compute() below. They are put back at the end so
    // that later tests in the same process see the old values.
    const double oldText = UiSizes::textButtonHeight, oldRound = UiSizes::roundButtonHeight;
    for (const char* lang : {"en", "ru", "fr", "de", "nl", "pl", "zh"}) {
        g.language->detect({lang});
        for (auto [w, h] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
            SCOPED_TRACE(std::string(lang) + " " + std::to_string(w) + "x" + std::to_string(h));
            resize(w, h);
            UiSizes::compute(w, h, 96);
            TutorialTextField panel(g.session);
            panel.show();
            // The layout gives its font size in the panel's own units. Times this scale it becomes
            // screen pixels, which is what a reader sees.
            const double textPx = panel.scaleY;
            for (const std::string& id : ids) {
                panel.setTextID(id);
                EXPECT_EQ(panel.text().find("MISSING ID"), std::string::npos) << id;
                // A reference to the layout of the text just set, so it has to be fetched anew for
                // each id.
                const TextLayout& l = panel.tf->layout();
                EXPECT_TRUE(l.fits) << id;
                EXPECT_GE(l.size * textPx, 13) << id << ": glyphs " << l.size * textPx << " px high";
                // Inside the drawn bubble (x 4..1216, y 24..376 of the 1280 x 400
                // frame as drawn, mirrored beside Rizav), clear of the rim.
                for (int side : {1, 2}) {
                    panel.setCharacterID(side);
                    const Rectangle t = panel.tf->textBounds();
                    // Moves the text's bounds from the text field's own coordinates into the
                    // panel's, whose origin is the middle of the bubble's bottom edge.
                    const double left = panel.tf->x - panel.tf->pivotX + t.x, top = panel.tf->y - panel.tf->pivotY + t.y;
                    // The frame's middle is at 640, so the drawn body runs from -636 to 576 beside
                    // the professor and, mirrored, from -576 to 636 beside Rizav. Both are 1212
                    // wide, hence the right limit below.
                    const double bodyLeft = side == 1 ? 4 - 640 : 640 - 1216;
                    EXPECT_GT(left, bodyLeft + 8) << id << " side " << side;
                    EXPECT_LT(left + t.width, bodyLeft + 1212 - 8) << id << " side " << side;
                    // Vertically the origin is the frame's bottom edge at 400, so the body lies
                    // between -376 and -24 on both sides.
                    EXPECT_GT(top, 24 - 400) << id;
                    EXPECT_LT(top + t.height, 376 - 400) << id;
                }
            }
            // The buttons at their places, apart and on the screen.
            MenuTextButton skip(g.session, "SKIPTUTORIAL", 0, 0.7 * UiSizes::textButtonHeight);
            MenuTextButton proceed(g.session, "PROCEED", 0, 0.7 * UiSizes::textButtonHeight);
            // Uses the final scale, since a new button need not have reached it yet. Its x is its
            // centre, so half the width counts to each side.
            const double skipW = skip.tf->boxWidth() * skip.targetScale;
            const double proceedW = proceed.tf->boxWidth() * proceed.targetScale;
            EXPECT_GT(0.34 * w - skipW / 2, 0);
            // The right edge of the skip button must stay left of PROCEED. This is tightest on the
            // 720 pixel screen, where the centres are 273.6 pixels apart.
            EXPECT_LT(0.34 * w + skipW / 2, 0.72 * w - proceedW / 2);
            EXPECT_LT(0.72 * w + proceedW / 2, w);
        }
    }
    UiSizes::textButtonHeight = oldText;
    UiSizes::roundButtonHeight = oldRound;
}

}  // namespace
}  // namespace lumora::test
