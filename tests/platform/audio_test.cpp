// SDL2_mixer on SDL's dummy audio driver: channels, end-of-sound events on
// the main thread, and silence without a device.
#include "platform/mixer_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "ogg_writer.h"
#include "platform/app.h"
#include "test_assets.h"

namespace lumora {
namespace {

// Writes a stereo 16-bit sine tone of the given length. For 80 ms that is 44100 * 80 / 1000 = 3528
// frames, or 14112 bytes at 4 bytes a frame.
void writeWav(const std::string& path, double ms) {
    const int rate = 44100, channels = 2;
    const auto frames = std::uint32_t(rate * ms / 1000);
    std::vector<std::int16_t> samples(frames * channels);
    for (std::uint32_t i = 0; i < frames; ++i)
        samples[i * 2] = samples[i * 2 + 1] = std::int16_t(8000 * std::sin(i * 0.06));
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    std::ofstream out(path, std::ios::binary);
    // WAV numbers are little-endian and these helpers write the host's byte order, so they rely on
    // a little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 for WAVE, 24 for the fmt chunk with its header, 8
    // for the data header, then the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // The fmt chunk's 16 bytes: format 1 for plain PCM, channels, sample rate, bytes per second,
    // bytes per frame and bits per sample.
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * channels * 2);
    u16(channels * 2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

// Gives each test an 80 ms and a 5 second sound to play. The dummy driver is set before any mixer
// opens, unless the environment already names one.
class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        writeWav(dir.file("beep.wav"), 80);
        writeWav(dir.file("long.wav"), 5000);
    }
    // Pumps for up to ms, stopping early when done() holds.
    template <class F>
    static void pumpFor(MixerAudio& a, int ms, F done) {
        const Uint64 end = SDL_GetTicks64() + Uint64(ms);
        // done() is checked before each pump, so no further pump follows once it holds. A timeout
        // is not reported here; the caller's own checks have to notice it.
        while (SDL_GetTicks64() < end && !done()) {
            a.pumpEvents();
            SDL_Delay(5);
        }
    }
    test::TempDir dir;
};

TEST_F(Audio, EffectEndsWithAnEventOnTheMainThread) {
    MixerAudio audio(dir.path);
    ASSERT_TRUE(audio.available());
    std::vector<ChannelId> ended;
    const SDL_threadID mainThread = SDL_ThreadID();
    bool onMain = true;
    audio.onEnded([&](ChannelId ch) {
        ended.push_back(ch);
        // Once false it stays false, so a single call on another thread fails the test.
        onMain = onMain && SDL_ThreadID() == mainThread;
    });
    const ChannelId ch = audio.play("beep", 0, 0.5, false);
    ASSERT_GE(ch, 0);
    pumpFor(audio, 3000, [&] { return !ended.empty(); });
    ASSERT_EQ(ended, (std::vector<ChannelId>{ch}));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(audio.position(ch), 0) << "nothing plays there now";
}

TEST_F(Audio, TheAppLoopDeliversTheEnd) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    AppOptions o;
    o.width = o.height = 16;
    App app(o);  // real time
    // Declared after app, so it is destroyed first.
    MixerAudio audio(dir.path);
    ASSERT_TRUE(audio.available());
    std::vector<ChannelId> ended;
    audio.onEnded([&](ChannelId ch) { ended.push_back(ch); });
    const ChannelId ch = audio.play("beep", 0, 1, false);
    // Ends the loop if no end event comes; the interval below normally quits sooner.
    app.timers().setTimeout(3000, [&] { app.quit(); });
    app.timers().setInterval(10, [&] {
        if (!ended.empty()) app.quit();
    });
    app.run(nullptr);
    EXPECT_EQ(ended, (std::vector<ChannelId>{ch}));
}

TEST_F(Audio, StopAndStartPositionsDoNotReportAnEnd) {
    MixerAudio audio(dir.path);
    ASSERT_TRUE(audio.available());
    int ended = 0;
    audio.onEnded([&](ChannelId) { ++ended; });
    const ChannelId a = audio.play("long", 0, 1, false);
    const ChannelId b = audio.play("long", 2000, 1, false);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    SDL_Delay(50);
    // The start position counts: b began at 2000, while a, begun at 0, is still below that. Each
    // channel keeps its own position.
    EXPECT_GE(audio.position(b), 2000);
    EXPECT_LT(audio.position(a), 2000);
    audio.setVolume(a, 0.2);
    audio.stop(a);
    audio.stop(b);
    // Nothing is awaited, so this pumps for the full 300 ms to give a wrongly queued end event
    // time to show up.
    pumpFor(audio, 300, [] { return false; });
    EXPECT_EQ(ended, 0) << "a stopped sound did not end by itself";
    EXPECT_EQ(audio.play("long", 6000, 1, false), -1) << "starts past its end";
}

TEST_F(Audio, MissingSoundsAndBadChannelsAreHarmless) {
    MixerAudio audio(dir.path);
    EXPECT_EQ(audio.play("nothing", 0, 1, false), -1);
    EXPECT_EQ(audio.play("nothing", 0, 1, true), -1);
    audio.stop(-1);
    audio.stop(12345);
    audio.setVolume(999, 1);
    EXPECT_EQ(audio.position(-7), 0);
    EXPECT_EQ(audio.position(MixerAudio::MUSIC_CHANNEL), 0);
    EXPECT_THROW(MixerAudio second(dir.path), std::logic_error);
}

TEST_F(Audio, MusicStreamsFromAStartPositionAndReportsItsEnd) {
    ASSERT_TRUE(test::writeOggTone(dir.file("song.ogg"), 4.0));
    ASSERT_TRUE(test::writeOggTone(dir.file("jingle.ogg"), 0.2));
    MixerAudio audio(dir.path);
    ASSERT_TRUE(audio.available());
    std::vector<ChannelId> ended;
    audio.onEnded([&](ChannelId ch) { ended.push_back(ch); });

    EXPECT_EQ(audio.play("song", 2500, 1, true), MixerAudio::MUSIC_CHANNEL);
    SDL_Delay(100);
    const double pos = audio.position(MixerAudio::MUSIC_CHANNEL);
    // At least the start position, with a second of slack for a slow machine.
    EXPECT_GE(pos, 2500);
    EXPECT_LT(pos, 3500);
    // New music replaces the old without reporting the old one's end.
    EXPECT_EQ(audio.play("jingle", 0, 0.5, true), MixerAudio::MUSIC_CHANNEL);
    pumpFor(audio, 3000, [&] { return !ended.empty(); });
    EXPECT_EQ(ended, (std::vector<ChannelId>{MixerAudio::MUSIC_CHANNEL}));

    // Cleared so that the check after stop() does not see the jingle's end.
    ended.clear();
    EXPECT_EQ(audio.play("song", 0, 1, true), MixerAudio::MUSIC_CHANNEL);
    SDL_Delay(50);
    audio.setVolume(MixerAudio::MUSIC_CHANNEL, 0.3);
    audio.stop(MixerAudio::MUSIC_CHANNEL);
    pumpFor(audio, 300, [] { return false; });
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(audio.position(MixerAudio::MUSIC_CHANNEL), 0);
}

TEST_F(Audio, LengthOfMusicAndEffectsInMilliseconds) {
    ASSERT_TRUE(test::writeOggTone(dir.file("song.ogg"), 4.0));
    MixerAudio audio(dir.path);
    ASSERT_TRUE(audio.available());
    EXPECT_NEAR(audio.length("song"), 4000, 50);
    EXPECT_NEAR(audio.length("long"), 5000, 5);
    EXPECT_NEAR(audio.length("beep"), 80, 2);
    EXPECT_EQ(audio.length("nothing"), -1);
}

TEST_F(Audio, NoDeviceMeansSilentNoOps) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv() below may invalidate the pointer from getenv().
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        // The inner block closes this mixer before the driver name is restored. Without a device
        // play and length give -1 and position gives 0.
        MixerAudio audio(dir.path);
        EXPECT_FALSE(audio.available());
        EXPECT_EQ(audio.play("beep", 0, 1, false), -1);
        audio.stop(0);
        audio.setVolume(0, 1);
        EXPECT_EQ(audio.position(0), 0);
        EXPECT_EQ(audio.length("beep"), -1);
        audio.pumpEvents();
    }
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

}  // namespace
}  // namespace lumora
