#pragma once
// lumora::Audio on SDL2_mixer. Effects are chunks on mixer channels, music is
// streamed (Ogg). Sounds are found by name in a folder: <name>.wav (or, in
// the browser's smaller pack, <name>.ogg) for effects, <name>.ogg for music. Without an audio device every call is a
// silent no-op. End-of-sound events come from the mixer thread as SDL events
// and are delivered on the main thread by App's loop (or pumpEvents()).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/audio.h"

namespace lumora {

class MixerAudio final : public Audio {
public:
    static constexpr ChannelId MUSIC_CHANNEL = 1000;
    static constexpr int EFFECT_CHANNELS = 32;

    // Opens the audio device (SDL audio subsystem and the mixer); on failure
    // the object stays silent. Only one may exist at a time.
    explicit MixerAudio(std::string soundDir);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool available() const override { return open_; }
    ChannelId play(const std::string& name, double startMs, double volume, bool isMusic) override;
    void stop(ChannelId ch) override;
    double position(ChannelId ch) const override;
    void setVolume(ChannelId ch, double volume) override;
    void onEnded(std::function<void(ChannelId)> fn) override { ended_ = std::move(fn); }
    // Length of an effect (.wav) or a music track (.ogg) in ms; -1 when unknown.
    double length(const std::string& name) const override;
    // A music track the page is still downloading.
    bool pending(const std::string& name) const override;
    void preload(const std::string& name) override;

    // Delivers end-of-sound events that arrived; App's loop does this. For
    // use without an App (tools, tests).
    void pumpEvents();
    // Used by App's event loop: handles the event if it is ours.
    static bool handleEvent(const void* sdlEvent);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool open_ = false;
    std::function<void(ChannelId)> ended_;
    void deliver(ChannelId ch);
};

}  // namespace lumora
