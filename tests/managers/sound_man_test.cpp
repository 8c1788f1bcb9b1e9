/*
 * Drives the sound manager with a fake audio backend, scripted random numbers and two clocks moved
 * by hand, so plays, stops and volume changes can be checked to the millisecond. The timers clock
 * runs the effect throttle and the retries for music without a channel; the frames clock runs the
 * gap between tracks. init plays a probe click, and if that gets no channel the manager stays
 * silent, so it has to come before any sound. The fake records calls in plays, stops and
 * volumeSets, which tests clear to leave out earlier ones.
 */
#include "managers/sound_man.h"

#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/storage.h"
#include "fake_audio.h"
#include "managers/cookies.h"
#include "managers/language.h"
#include "managers/sound_volumes.h"

namespace lumora {
namespace {

class SoundManTest : public ::testing::Test {
protected:
    void SetUp() override {
        language.detect({"en"});
        cookies = std::make_unique<Cookies>(storage, timers, language);
        sound = std::make_unique<SoundMan>(audio, timers, frames, random);
        connectVolumes(*sound, *cookies);
    }
    void TearDown() override {
        // The manager goes before the store, because its volumes are read from there.
        sound.reset();
        cookies.reset();
    }
    // Starts the music at t = 1000 ms, as start-up does.
    void startMusic() {
        sound->init();
        timers.advance(1000);
        sound->playMusic();
        // Forgets the probe and the first track, so later counts hold only what the test itself
        // causes. The music goes on playing in musicCh.
        audio.plays.clear();
        audio.stops.clear();
    }

    MemoryStorage storage;
    ManualClock timers, frames;
    FakeAudio audio;
    // A draw becomes a track as int(draw * 10 + 1), which gives 1, 4, 4, 10 and 6. The two equal
    // draws in a row are there to test that no track follows itself.
    ScriptedRandom random{{0.0, 0.35, 0.35, 0.9, 0.5}};
    Language language;
    std::unique_ptr<Cookies> cookies;
    std::unique_ptr<SoundMan> sound;
};

TEST_F(SoundManTest, TheProbePlaysAQuietClickAndStopsIt) {
    sound->init();
    ASSERT_EQ(audio.plays.size(), 1u);
    EXPECT_EQ(audio.plays[0].name, "click");
    EXPECT_DOUBLE_EQ(audio.plays[0].volume, 0.05);
    EXPECT_EQ(audio.stops, std::vector<ChannelId>{audio.plays[0].ch});
    EXPECT_TRUE(sound->soundCardEnabled);
}

TEST_F(SoundManTest, WithoutADeviceEverythingIsSilent) {
    // The first round has no device; the second has one that refuses a single play, the probe.
    // Both must leave sound off.
    for (bool device : {false, true}) {
        audio = FakeAudio();
        sound.reset();
        sound = std::make_unique<SoundMan>(audio, timers, frames, random);
        connectVolumes(*sound, *cookies);
        audio.device = device;
        audio.refuse = device ? 1 : 0;  // a device that gives the probe no channel
        sound->init();
        EXPECT_FALSE(sound->soundCardEnabled);
        // Counted after init, so the check holds whether or not a probe was tried; any play beyond
        // it is wrong.
        const auto probes = audio.plays.size();
        timers.advance(1000);
        sound->playMusic();
        sound->playSound("click");
        sound->pause();
        sound->unPause();
        sound->musicVolume(0.5);
        EXPECT_EQ(audio.plays.size(), probes);
        EXPECT_TRUE(audio.volumeSets.empty());
    }
}

TEST_F(SoundManTest, MusicShufflesWithoutRepeatingATrack) {
    sound->init();
    sound->playMusic();
    ASSERT_EQ(audio.playsOf("music_").size(), 1u);
    EXPECT_EQ(audio.playsOf("music_")[0].name, "music_1");  // int(0 * 10 + 1)
    EXPECT_TRUE(audio.playsOf("music_")[0].music);
    EXPECT_DOUBLE_EQ(audio.playsOf("music_")[0].startMs, 0);

    // 0.35 gives 4; the next draw gives 4 again and is drawn anew.
    std::vector<std::string> tracks;
    for (int i = 0; i < 3; ++i) {
        // Each round ends the running track and lets the full gap pass, so the last recorded play
        // is the next track.
        audio.finish(sound->musicCh);
        frames.advance(SoundMan::TRACK_GAP_MS);
        tracks.push_back(audio.plays.back().name);
    }
    EXPECT_EQ(tracks, (std::vector<std::string>{"music_4", "music_10", "music_6"}));
}

TEST_F(SoundManTest, TheGapBetweenTracksRunsOnTheFrameClock) {
    startMusic();
    // Changed in the store alone, without a call to musicVolume, so the next track has to read the
    // volume when it starts.
    cookies->mvolume = 0.6;
    audio.finish(sound->musicCh);
    timers.advance(60000);  // millisecond timers do not end the gap
    EXPECT_TRUE(audio.playsOf("music_").empty());
    // The gap is 5000 ms: nothing may start at 4999, and the next millisecond starts the track.
    frames.advance(4999);
    EXPECT_TRUE(audio.playsOf("music_").empty());
    frames.advance(1);
    ASSERT_EQ(audio.playsOf("music_").size(), 1u);
    EXPECT_DOUBLE_EQ(audio.plays.back().startMs, 0);
    EXPECT_DOUBLE_EQ(audio.plays.back().volume, 0.6);
    EXPECT_EQ(sound->musicCh, audio.plays.back().ch);
}

TEST_F(SoundManTest, PauseAndResumeKeepThePosition) {
    startMusic();
    const ChannelId ch = sound->musicCh;
    audio.positions[ch] = 200000;
    sound->pause();
    EXPECT_EQ(audio.stops, std::vector<ChannelId>{ch});
    EXPECT_DOUBLE_EQ(sound->musicPausedAt, 200000);
    // Reading the position again from a channel that is already stopped could replace the 200000
    // kept by the first call.
    sound->pause();  // a second deactivation keeps the first position
    EXPECT_DOUBLE_EQ(sound->musicPausedAt, 200000);
    sound->unPause();
    ASSERT_EQ(audio.playsOf("music_").size(), 1u);
    EXPECT_DOUBLE_EQ(audio.plays.back().startMs, 200000);
    // The resumed track may be on another channel, so the volume is set again on the one it got.
    EXPECT_EQ(audio.volumeSets.back(), std::make_pair(sound->musicCh, 1.0));
}

TEST_F(SoundManTest, AStopReportedAsAnEndIsNotTheEndOfTheTrack) {
    startMusic();
    // Makes the fake report a stop as if the track had ended. Taken for a real end, the pause
    // would start the gap and lose the track and its position.
    audio.endOnStop = true;
    const int track = sound->currentMusicID;
    audio.positions[sound->musicCh] = 42000;
    sound->pause();
    EXPECT_EQ(sound->currentMusicID, track);
    EXPECT_EQ(frames.pending(), 0u);  // no gap started
    sound->unPause();
    ASSERT_EQ(audio.playsOf("music_").size(), 1u);
    EXPECT_EQ(audio.plays.back().name, "music_" + std::to_string(track));
    EXPECT_DOUBLE_EQ(audio.plays.back().startMs, 42000);
}

TEST_F(SoundManTest, ResumingPastTheEndOfATrackStartsItAgain) {
    startMusic();
    // The saved position, 200000, lies beyond this length of 150000, so the track must start from
    // 0.
    audio.lengths[sound->musicName()] = 150000;
    audio.positions[sound->musicCh] = 200000;
    sound->pause();
    sound->unPause();
    EXPECT_DOUBLE_EQ(audio.plays.back().startMs, 0);
}

TEST_F(SoundManTest, AResumeWithoutChannelFallsBackAndRetries) {
    startMusic();
    audio.positions[sound->musicCh] = 5000;
    sound->pause();
    audio.refuse = 1;  // from 5000 fails, from 0 works
    sound->unPause();
    // The fake records refused plays too, so both the failed try and the one that worked are
    // counted.
    ASSERT_EQ(audio.playsOf("music_").size(), 2u);
    EXPECT_DOUBLE_EQ(audio.plays[1].startMs, 0);
    EXPECT_GE(audio.plays[1].ch, 0);

    sound->pause();
    audio.plays.clear();
    // Each attempt tries the saved position and then 0, so the four refusals last for unPause (2
    // plays) and the first retry 2000 ms later (4). The second retry gets a channel on its first
    // try, which makes 5.
    audio.refuse = 4;  // no channel at all, twice
    sound->unPause();
    EXPECT_EQ(audio.plays.size(), 2u);
    timers.advance(1999);
    EXPECT_EQ(audio.plays.size(), 2u);
    timers.advance(1);
    EXPECT_EQ(audio.plays.size(), 4u);
    timers.advance(2000);
    ASSERT_EQ(audio.plays.size(), 5u);
    EXPECT_GE(audio.plays.back().ch, 0);
    timers.advance(10000);
    EXPECT_EQ(audio.plays.size(), 5u);  // no more retries once it plays
}

TEST_F(SoundManTest, ATrackStillDownloadingStartsWhenItArrivesButNotWhilePaused) {
    sound->init();
    // Every track is marked, so it doesn't matter which one is drawn.
    for (int n = 1; n <= SoundMan::TOTAL_MUSIC_TRACKS; ++n) audio.late.insert("music_" + std::to_string(n));
    timers.advance(1000);
    sound->playMusic();
    const std::string track = sound->musicName();
    EXPECT_LT(sound->musicCh, 0);
    // A track that is on its way is asked for again after 2000 ms: one play from playMusic and one
    // from the retry.
    timers.advance(2000);
    EXPECT_EQ(audio.playsOf("music_").size(), 2u);  // asked again, still on its way

    // Hidden while it arrives: nothing may start until the game is back.
    sound->pause();
    audio.late.clear();
    // Long enough for three retries of 2000 ms; none may reach the backend while paused.
    timers.advance(6000);
    EXPECT_EQ(audio.playsOf("music_").size(), 2u);
    sound->unPause();
    timers.advance(2000);
    ASSERT_EQ(audio.playsOf("music_").size(), 3u);
    EXPECT_EQ(audio.plays.back().name, track);
    EXPECT_GE(sound->musicCh, 0);
    timers.advance(10000);
    EXPECT_EQ(audio.playsOf("music_").size(), 3u);
}

TEST_F(SoundManTest, AMissingTrackThatIsNotOnItsWayIsNotAskedForAgain) {
    startMusic();
    // The refused track is not in the late set, so no retry is started. That differs from a resume
    // without a channel, which does try again.
    audio.refuse = 1;
    audio.finish(sound->musicCh);
    frames.advance(SoundMan::TRACK_GAP_MS);
    timers.advance(20000);
    EXPECT_EQ(audio.playsOf("music_").size(), 1u);
}

TEST_F(SoundManTest, MusicVolumeZeroKeepsTheTrackRunning) {
    startMusic();
    const ChannelId ch = sound->musicCh;
    // Volume 0 must only turn the channel down. Stopping the track would lose its position, and
    // turning the volume up would have to start it anew.
    cookies->mvolume = 0;
    sound->musicVolume(0);
    cookies->mvolume = 0.3;
    sound->musicVolume(0.3);
    EXPECT_TRUE(audio.plays.empty());
    EXPECT_TRUE(audio.stops.empty());
    ASSERT_EQ(audio.volumeSets.size(), 2u);
    EXPECT_EQ(audio.volumeSets[0], std::make_pair(ch, 0.0));
    EXPECT_EQ(audio.volumeSets[1], std::make_pair(ch, 0.3));
}

TEST_F(SoundManTest, TheGapNeverLeavesTwoTracksPlaying) {
    startMusic();
    audio.finish(sound->musicCh);
    // Deactivated and back in the gap: nothing to pause or resume.
    sound->pause();
    sound->unPause();
    EXPECT_TRUE(audio.plays.empty());
    // Turning the music up in the gap starts the next track at once ...
    sound->musicVolume(0.8);
    // With no track playing, raising the volume acts as a request for music, and the waiting gap
    // has to give way to it.
    ASSERT_EQ(audio.playsOf("music_").size(), 1u);
    EXPECT_DOUBLE_EQ(audio.plays.back().startMs, 0);
    // ... and the end of the gap does not start it a second time.
    frames.advance(SoundMan::TRACK_GAP_MS);
    EXPECT_EQ(audio.playsOf("music_").size(), 1u);
}

TEST_F(SoundManTest, EffectsAreThrottledPerName) {
    sound->init();
    audio.plays.clear();
    struct Step { double at; const char* name; bool heard; };
    // A dropped request moves the reference too. The click at 700 is 300 ms after the last one
    // heard but 200 ms after the one at 500, so it is dropped; 951 is 251 ms after 700 and is
    // heard.
    const Step steps[] = {
        {100, "click", false},    // within the first 250 ms after start-up
        {400, "click", true},
        {500, "click", false},    // 100 ms after the last request
        {700, "click", false},    // 200 ms after the dropped one: the reference moved
        {951, "click", true},
        {960, "powerdown", true}, // another name is not throttled by "click"
        {970, "powerup", true},
        {980, "powerdown", false},
    };
    for (const auto& s : steps) {
        // The table holds absolute times and the clock moves by a difference, so the steps must
        // stay in rising order.
        timers.advance(s.at - timers.now());
        const auto before = audio.plays.size();
        sound->playSound(s.name);
        EXPECT_EQ(audio.plays.size() > before, s.heard) << s.name << " at " << s.at;
    }
}

TEST_F(SoundManTest, EffectVariantsAndVolume) {
    sound->init();
    cookies->svolume = 0.5;
    // The draws go to the effects in the order they are played: 0.99 picks crash_4, 0.0 power_up_0
    // and 0.5 power_down_1.
    random.values = {0.99, 0.0, 0.5, 0.7};
    random.next = 0;
    timers.advance(1000);
    sound->playSound("crash");
    sound->playSound("powerup");
    sound->playSound("powerdown");
    sound->playSound("click");
    const std::vector<std::string> want = {"crash_4", "power_up_0", "power_down_1", "click"};
    ASSERT_EQ(audio.plays.size(), 5u);
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(audio.plays[i + 1].name, want[i]);
        // An ordinary effect plays at 0.8 of the effect volume, here 0.5 * 0.8 = 0.4. Index 0 is
        // the probe, hence the i + 1.
        EXPECT_DOUBLE_EQ(audio.plays[i + 1].volume, 0.4);
        EXPECT_FALSE(audio.plays[i + 1].music);
    }
    timers.advance(1000);
    sound->playSound("click", 250, true);  // overlap: full volume, not remembered
    EXPECT_DOUBLE_EQ(audio.plays.back().volume, 0.5);
    // sfxChans keeps the channel of the earlier click, so a later click will not cut off the
    // overlapping one.
    EXPECT_NE(sound->sfxChans["click"], audio.plays.back().ch);
}

TEST_F(SoundManTest, CrashCutsOffThePowerUpSound) {
    sound->init();
    timers.advance(1000);
    sound->playSound("powerup");
    const ChannelId up = audio.plays.back().ch;
    // The throttle goes by name, so a crash 50 ms after a power-up is still played.
    timers.advance(50);
    sound->playSound("crash");
    EXPECT_EQ(audio.plays.back().name.rfind("crash_", 0), 0u);
    EXPECT_EQ(audio.stops.back(), up);
    // The entry goes along with the channel; a stale one could later stop a different sound that
    // was given the same channel.
    EXPECT_FALSE(sound->sfxChans.count("powerup"));
    // A throttled crash still silences a new power-up.
    timers.advance(300);
    sound->playSound("powerup");
    const ChannelId up2 = audio.plays.back().ch;
    timers.advance(10);
    sound->playSound("crash");
    EXPECT_EQ(audio.stops.back(), up2);
}

TEST_F(SoundManTest, AnEffectCutsOffOnlyItsOwnEarlierPlaying) {
    sound->init();
    timers.advance(1000);
    sound->playSound("click");
    const ChannelId first = audio.plays.back().ch;
    sound->playSound("powerup");
    // Past the 250 ms throttle, so the second click is really played and has an earlier one to cut
    // off.
    timers.advance(300);
    sound->playSound("click");
    EXPECT_EQ(audio.stops.back(), first);
    EXPECT_TRUE(sound->sfxChans.count("powerup"));

    // A finished click's channel may go to another sound; the next click must
    // not stop that one.
    const ChannelId second = sound->sfxChans["click"];
    audio.finish(second);
    // The fake hands this channel to the next sound. If the manager still held it for "click", the
    // last click would stop the power-down sound.
    audio.reuse = second;
    timers.advance(300);
    sound->playSound("powerdown");
    ASSERT_EQ(audio.plays.back().ch, second);
    audio.stops.clear();
    timers.advance(300);
    sound->playSound("click");
    EXPECT_TRUE(audio.stops.empty());
}

TEST_F(SoundManTest, WithoutVolumesEverythingPlaysAtFullVolume) {
    // A second manager lives beside the first and reads no store.
    FakeAudio other;
    // Shares the clocks and the random source but has its own backend, and connectVolumes is not
    // called for it.
    SoundMan plain(other, timers, frames, random);
    // Would be heard as 0.2 if this manager read the store.
    cookies->svolume = 0.2;
    plain.init();
    timers.advance(1000);
    // The overlap flag leaves out the 0.8 factor, so the full volume shows as exactly 1.0.
    plain.playSound("click", 250, true);
    ASSERT_EQ(other.plays.size(), 2u);
    EXPECT_DOUBLE_EQ(other.plays.back().volume, 1.0);
}

}  // namespace
}  // namespace lumora
