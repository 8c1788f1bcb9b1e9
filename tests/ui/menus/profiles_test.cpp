// The profiles screen: the three labels with their share of passed levels,
// the glow and pointer on the current profile, switching through the
// progress store (saving, and the new profile's music volume), and back.
#include <gtest/gtest.h>

#include <map>

#include "../fixture.h"
#include "screen_test.h"
#include "base/audio.h"
#include "managers/sound_man.h"
#include "ui/back_event.h"
#include "ui/profiles.h"
#include "ui/title_menu.h"
#include "ui/ui.h"
#include "view/ui_sizes.h"

namespace lumora::test {
namespace {

// Sound that remembers each channel's volume.
class VolumeAudio final : public Audio {
public:
    // Reports a working device, so SoundMan under test has somewhere to play its music.
    bool available() const override { return true; }
    ChannelId play(const std::string&, double, double volume, bool) override {
        // The id is raised before use, so the first channel is 1 and every play gets a fresh
        // entry. The starting volume is stored in the same map setVolume writes to, which lets a
        // test read the latest value whichever call set it.
        volumes[++last] = volume;
        return last;
    }
    void stop(ChannelId) override {}
    double position(ChannelId) const override { return 0; }
    void setVolume(ChannelId ch, double v) override { volumes[ch] = v; }
    void onEnded(std::function<void(ChannelId)>) override {}
    std::map<ChannelId, double> volumes;
    ChannelId last = 0;
};

class ProfilesScreen : public ScreenTest {
protected:
    // Taps land on text whose size comes from the built art, so the fixture fails outright without
    // it. The screen pointer is read from the session only after makeUi has put the screen root
    // together, and it is borrowed, not owned.
    void SetUp() override {
        ASSERT_TRUE(art.ok) << "the art is not built";
        makeUi();
        screen = g.session.profiles;
    }
    // Ninety frames outlast the slide up, which the show test finds finished after 65, so
    // positions read afterwards are resting positions and taps hit where the labels stay.
    void showScreen() {
        screen->show();
        g.frame(90);
    }
    // Marks the first n levels as passed, counting through the packs in order. It changes the live
    // progress of whichever profile is current and saves nothing itself. Flags are only ever set,
    // so passLevels(160) after passLevels(159) adds just one level.
    void passLevels(int n) {
        // The count n is shared by both loops: what one pack does not use up carries over to the
        // next, and once it reaches 0 the remaining packs are left untouched.
        for (auto& pack : g.cookies->levelsPassed)
            for (std::size_t i = 0; i < pack.size() && n > 0; ++i, --n) pack[i] = true;
    }

    Profiles* screen = nullptr;
};

TEST_F(ProfilesScreen, SecondInstanceIsAnError) {
    try {
        Profiles again(g.session);
        // Reached only when the constructor did not throw. FAIL records the failure and returns;
        // it throws no logic_error, so the handler below cannot hide it.
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "CAN'T CREATE ANOTHER INSTANCE OF SINGLETON");
    }
}

// Pins rounding down. 1 of 160 is 0.625 percent and gives 0, 158 is 98.75 and gives 98, and 159 is
// 99.375 and gives 99, so 100 appears only when every level is passed.
TEST_F(ProfilesScreen, PercentOfAllLevels) {
    struct Case {
        int passed, percent;
    } cases[] = {{0, 0}, {1, 0}, {40, 25}, {80, 50}, {158, 98}, {159, 99}, {160, 100}};
    for (const Case& c : cases) EXPECT_EQ(Profiles::percentFor(c.passed, 160), c.percent) << c.passed;
}

TEST_F(ProfilesScreen, NewGameLabelsGlowAndPointerOnProfileOne) {
    showScreen();
    ASSERT_EQ(screen->profiles.size(), 3u);
    EXPECT_EQ(screen->profiles[0]->text(), "PROFILE 1 (0%)");
    EXPECT_EQ(screen->profiles[1]->text(), "PROFILE 2 (0%)");
    EXPECT_EQ(screen->profiles[2]->text(), "PROFILE 3 (0%)");
    // Profiles are counted from 0 in code and from 1 in the labels, so index 0 is PROFILE 1.
    EXPECT_EQ(screen->glowingProfile(), 0);
    EXPECT_DOUBLE_EQ(screen->arrow->y, screen->profiles[0]->y);
    EXPECT_DOUBLE_EQ(screen->arrow->x, 800 / 4.0);
    // The drawn arrow (a fifth of its frame) is half a text button wide and points right.
    EXPECT_NEAR(screen->arrow->width() * Profiles::ARROW_ART_SHARE, 0.5 * UiSizes::textButtonHeight, 1e-6);
    EXPECT_DOUBLE_EQ(screen->arrow->rotation, 0);
    // On the 600 high stage the labels sit at 210, 270 and 330.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(screen->profiles[i]->y, (0.35 + 0.1 * i) * 600, 1e-9);
    EXPECT_NEAR(screen->y, 0, 1e-9);
}

TEST_F(ProfilesScreen, LabelsShowLiveProgress) {
    passLevels(159);
    showScreen();
    EXPECT_EQ(screen->profiles[0]->text(), "PROFILE 1 (99%)");
    passLevels(160);
    // Progress made while the screen is open is asked for explicitly here; the label then goes
    // from 99 to 100 percent.
    screen->updateProfilesTitles(true);
    EXPECT_EQ(screen->profiles[0]->text(), "PROFILE 1 (100%)");
}

TEST_F(ProfilesScreen, ProfileButtonsAreAFullTextButtonHighToTouch) {
    showScreen();
    const double tbh = UiSizes::textButtonHeight;
    auto& b = *screen->profiles[2];
    ASSERT_LT(b.targetScale * b.tf->boxHeight(), tbh);  // drawn smaller
    // A full button reaches half its height to each side of its centre, so 0.45 tests just inside
    // both edges.
    for (double dy : {-0.45 * tbh, 0.45 * tbh}) {
        DisplayObject* hit = g.stage->hitTest({400, float(b.y + dy)});
        ASSERT_NE(hit, nullptr) << dy;
        // The hit may be a child of the button, so the check asks whether the button contains it,
        // not whether it is the button.
        EXPECT_TRUE(b.contains(hit)) << dy;
    }
    tap(400, b.y + 0.45 * tbh);
    // Index 2 is the third profile, so a tap near the edge really switches and does not merely
    // hit.
    EXPECT_EQ(g.cookies->profileID(), 2);
}

TEST_F(ProfilesScreen, TappingTheCurrentProfileSavesAndMovesNothing) {
    showScreen();
    // Taken after the screen is up, so only saves caused by the tap can change the count.
    const int flushes = g.storage.flushes;
    const double arrowY = screen->arrow->y;
    tap(400, screen->profiles[0]->y);
    // Long enough for a pointer swing to finish, as the switching test shows, so a move started by
    // mistake would be seen.
    g.frame(60);
    EXPECT_EQ(g.storage.flushes, flushes);
    EXPECT_EQ(g.cookies->profileID(), 0);
    EXPECT_DOUBLE_EQ(screen->arrow->y, arrowY);
    EXPECT_EQ(screen->glowingProfile(), 0);
}

TEST_F(ProfilesScreen, SwitchSavesLoadsAndAppliesTheNewMusicVolume) {
    // Profile 2 was left with quiet music and 40 levels passed.
    g.cookies->setProfileID(1);
    // Volume and levels are written while profile index 1 is current, then the switch back to 0
    // leaves them stored under it. Its label must therefore read 40 of 160, or 25 percent.
    g.cookies->mvolume = 0.25;
    passLevels(40);
    g.cookies->setProfileID(0);
    passLevels(1);  // live, not yet saved

    // The audio and the clock are declared before SoundMan, which is handed both, so they are
    // destroyed after it when the test ends.
    VolumeAudio audio;
    ManualClock frameClock;
    SoundMan sound(audio, g.timers, frameClock, g.rng);
    SessionSound inSession(g, sound);
    sound.init();
    sound.playMusic();
    // Guards the lookups below: reading the map with an unknown channel would quietly create an
    // entry of volume 0.
    ASSERT_GE(sound.musicCh, 0);
    ASSERT_DOUBLE_EQ(audio.volumes[sound.musicCh], 1);

    showScreen();
    EXPECT_EQ(screen->profiles[1]->text(), "PROFILE 2 (25%)");
    const int flushes = g.storage.flushes;
    tap(400, screen->profiles[1]->y);
    EXPECT_EQ(g.cookies->profileID(), 1);
    EXPECT_GE(g.storage.flushes, flushes + 2);  // the old profile saved, the new one saved after loading
    // The music already playing must change volume on its existing channel, from 1 for the old
    // profile to 0.25 for the new one.
    EXPECT_DOUBLE_EQ(audio.volumes[sound.musicCh], 0.25);
    EXPECT_EQ(screen->glowingProfile(), 1);
    // The profile left keeps its live pass.
    EXPECT_EQ(g.cookies->getProgress(0), 1);
    // The pointer swings over in 0.8 s.
    EXPECT_DOUBLE_EQ(screen->arrow->y, screen->profiles[0]->y);
    g.frame(60);
    EXPECT_NEAR(screen->arrow->y, screen->profiles[1]->y, 1e-6);
    // The labels stay as they were.
    EXPECT_EQ(screen->profiles[1]->text(), "PROFILE 2 (25%)");
}

TEST_F(ProfilesScreen, ShowSlidesUpHideSlidesDownAndLeaves) {
    screen->show();
    EXPECT_EQ(screen->parent(), ui.get());
    // Showing starts at 660, just below the 600 high stage. Hiding ends lower, at 780, so the two
    // ends of the movement are not the same value.
    EXPECT_NEAR(screen->y, 1.1 * 600, 1e-9);
    EXPECT_TRUE(screen->arrow->visible);
    g.frame(65);
    EXPECT_NEAR(screen->y, 0, 1e-9);
    EXPECT_FALSE(screen->title->touchable);
    screen->hide();
    // Touch and the pointer go off at once, before the slide has run, so a screen on its way out
    // takes no second answer.
    EXPECT_FALSE(screen->touchable);
    EXPECT_FALSE(screen->arrow->visible);
    g.frame(35);
    EXPECT_EQ(screen->parent(), nullptr);
    EXPECT_NEAR(screen->y, 1.3 * 600, 1e-9);
}

TEST_F(ProfilesScreen, BackButtonAndBackKeyShowTheTitle650msLater) {
    // Both ways out run through the same checks. Each round hides the title first because the
    // round before it ended with the title showing.
    for (bool key : {false, true}) {
        g.session.titleMenu->hide();
        g.frame(60);
        showScreen();
        ASSERT_TRUE(screen->listensForBack());
        if (key) {
            KeyEvent k;
            k.keyCode = UI::ANDR_BACK;
            // The screen root acts on the key's release, so the event is sent as an up event.
            k.down = false;
            ui->onKey(k);
        } else {
            tap(400, screen->backButton->y);
        }
        EXPECT_FALSE(screen->shown());
        EXPECT_FALSE(screen->listensForBack());
        // One millisecond short of the delay the title must still refuse touches; the next
        // millisecond completes 650 and turns it on.
        g.advanceMs(649);
        EXPECT_FALSE(g.session.titleMenu->touchable);
        g.advanceMs(1);
        EXPECT_TRUE(g.session.titleMenu->touchable);
        g.frame(60);
    }
}

TEST_F(ProfilesScreen, AfterASwitchTheTitleHasNoWayBackToThePausedLevel) {
    // Opened from the in-game menu: the title would return to the level.
    g.frame(130);  // the title's buttons exist
    TitleMenu* title = g.session.titleMenu;
    // Puts the title into its in-game form, without the logo and with its back button attached.
    // The order matters: this state is set before the title is hidden and the profiles screen
    // opens over it.
    title->setLogoVisible(false);
    title->hide();
    showScreen();
    tap(400, screen->profiles[0]->y);  // the current one: nothing changes
    EXPECT_FALSE(title->logoVisible());
    EXPECT_EQ(title->backButton->parent(), title);
    tap(400, screen->profiles[1]->y);
    EXPECT_EQ(g.cookies->profileID(), 1);
    // The paused level belonged to the old profile, so the switch brings back the logo and
    // detaches the back button while the title is still hidden.
    EXPECT_TRUE(title->logoVisible());
    EXPECT_EQ(title->backButton->parent(), nullptr);
    tap(400, screen->backButton->y);
    // Passes the 650 ms delay before the title returns.
    g.advanceMs(700);
    g.frame(60);
    EXPECT_TRUE(title->shown);
    // With no level to return to, the title must ignore the back key as well as lack the button.
    EXPECT_FALSE(title->listensForBack());
}

}  // namespace
}  // namespace lumora::test
