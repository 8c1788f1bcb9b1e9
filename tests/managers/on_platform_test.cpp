// The managers on the platform's real backends: the sound manager on
// SDL2_mixer with the dummy audio driver (it must run, silently, whether or
// not the sound files have been built), and the progress store in a file.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/random.h"
#include "base/trace.h"
#include "managers/cookies.h"
#include "managers/language.h"
#include "managers/sound_man.h"
#include "platform/file_storage.h"
#include "platform/mixer_audio.h"

namespace lumora {
namespace {

TEST(SoundManOnMixer, RunsSilentlyOnTheDummyDriver) {
    // SDL reads this when its audio starts, so it has to be set before MixerAudio is built. The 1
    // replaces a value that is already there.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string dir = LUMORA_TEST_SOUNDS_DIR;
    // One effect and one track stand for the whole set of sound files.
    const bool built = std::filesystem::exists(dir + "/click.wav") && std::filesystem::exists(dir + "/music_1.ogg");
    MixerAudio audio(dir);
    ManualClock timers, frames;
    Xoshiro256 random(3);
    SoundMan sound(audio, timers, frames, random);
    sound.init();
    // Holds in both kinds of build: with files and a working mixer sound is on, otherwise it must
    // be off and the calls below must still run.
    EXPECT_EQ(sound.soundCardEnabled, built && audio.available());
    timers.advance(1000);
    sound.playMusic();
    for (const char* name : {"click", "powerup", "crash", "powerdown"}) {
        // Longer than the 250 ms within which a repeated effect is dropped.
        timers.advance(300);
        sound.playSound(name);
    }
    sound.pause();
    sound.unPause();
    sound.musicVolume(0);
    audio.pumpEvents();
    if (sound.soundCardEnabled) {
        EXPECT_EQ(sound.musicCh, MixerAudio::MUSIC_CHANNEL);
        EXPECT_GE(sound.currentMusicID, 1);
        EXPECT_LE(sound.currentMusicID, 10);
    }
}

TEST(SoundManOnMixer, WithoutSoundFilesSoundStaysOff) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver works here, but the click that init tries has no file, so sound is switched off
    // as it is without a device.
    MixerAudio audio("no/such/sounds");
    ManualClock timers, frames;
    Xoshiro256 random(3);
    SoundMan sound(audio, timers, frames, random);
    sound.init();
    EXPECT_FALSE(sound.soundCardEnabled);
    sound.playMusic();
    sound.playSound("click");
    EXPECT_EQ(sound.musicCh, -1);
}

TEST(CookiesOnFile, ProgressSurvivesARestartAndAnInterruptedSave) {
    // The process id keeps two test runs on one machine out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("lumora_cookies_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / (Cookies::STORAGE_NAME + ".json")).string();
    std::vector<std::string> traces;
    setTraceSink([&](const std::string& l) { traces.push_back(l); });
    Language language;
    language.detect({"ru"});
    ManualClock clock;
    {
        FileStorage storage = FileStorage::atPath(path);
        Cookies c(storage, clock, language);
        c.setPassed(2, 3, true);
        c.mvolume = 0.4;
        ASSERT_TRUE(c.saveCookies());
        // A save cut off before the file is replaced leaves the last one.
        c.setPassed(2, 4, true);
        // The level set just before exists in memory only, and the save has to report that it did
        // not reach the file.
        storage.beforeRename = [] { return false; };
        EXPECT_FALSE(c.saveCookies());
    }
    // Only what the second session traces counts; the first one started without a file.
    traces.clear();
    {
        // A new storage object reads the file from disk, so nothing can come from the first
        // session's memory.
        FileStorage storage = FileStorage::atPath(path);
        ASSERT_TRUE(storage.loaded());
        Cookies c(storage, clock, language);
        EXPECT_TRUE(c.isPassed(2, 3));
        EXPECT_FALSE(c.isPassed(2, 4));
        EXPECT_DOUBLE_EQ(c.mvolume, 0.4);
        EXPECT_EQ(c.language(), "_ru");
        for (const auto& l : traces) EXPECT_EQ(l.find("DAMAGED"), std::string::npos) << l;
        EXPECT_EQ(std::find(traces.begin(), traces.end(), "FIRST RUN!"), traces.end());
    }
    // The sink writes into the local vector, so it must be removed before that vector goes away.
    setTraceSink(nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lumora
