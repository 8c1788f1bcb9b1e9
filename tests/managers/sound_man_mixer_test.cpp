// The sound manager on the real SDL2_mixer backend with the dummy audio
// driver: the game's calls must run, silently, whether or not the sound
// files have been built.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/random.h"
#include "managers/sound_man.h"
#include "platform/mixer_audio.h"

namespace lumora {
namespace {

// Takes SoundMan through init, music, effects, pause and volume on a MixerAudio, once with the
// configured sounds directory and once with a directory that is not there. The driver is set in
// the environment before the MixerAudio is built, and the clocks move only when a test advances
// them.
TEST(SoundManOnMixer, RunsSilentlyOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string dir = LUMORA_TEST_SOUNDS_DIR;
    const bool built = std::filesystem::exists(dir + "/click.wav") && std::filesystem::exists(dir + "/music_1.ogg");
    MixerAudio audio(dir);
    ManualClock timers, frames;
    Xoshiro256 random(3);
    SoundMan sound(audio, timers, frames, random);
    sound.init();
    // Sound is on only if the files exist and the mixer is available. With either one missing the
    // calls below must still run through.
    EXPECT_EQ(sound.soundCardEnabled, built && audio.available());
    timers.advance(1000);
    sound.playMusic();
    for (const char* name : {"click", "powerup", "crash", "powerdown"}) {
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
    MixerAudio audio("no/such/sounds");
    ManualClock timers, frames;
    Xoshiro256 random(3);
    SoundMan sound(audio, timers, frames, random);
    sound.init();
    EXPECT_FALSE(sound.soundCardEnabled);
    // Both calls are made with sound off and must return without taking a channel.
    sound.playMusic();
    sound.playSound("click");
    EXPECT_EQ(sound.musicCh, -1);
}

}  // namespace
}  // namespace lumora
