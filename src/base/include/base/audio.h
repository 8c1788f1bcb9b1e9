#pragma once
// Sound playback as the sound manager needs it: named sounds on channels.
// The platform backs it with SDL2_mixer; with no device every call is a no-op.
#include <functional>
#include <string>

namespace lumora {

using ChannelId = int;  // < 0 means "no channel"

class Audio {
public:
    virtual ~Audio() = default;
    virtual bool available() const = 0;
    // Starts the named sound (an effect, or music streamed when isMusic) at
    // startMs into it with volume 0..1; returns its channel or -1.
    virtual ChannelId play(const std::string& name, double startMs, double volume, bool isMusic) = 0;
    virtual void stop(ChannelId ch) = 0;
    // Milliseconds played so far on the channel (0 when unknown).
    virtual double position(ChannelId ch) const = 0;
    virtual void setVolume(ChannelId ch, double volume) = 0;
    // Length of the named sound in milliseconds, or -1 when unknown.
    virtual double length(const std::string& name) const { (void)name; return -1; }
    // True while the named sound is still on its way (a browser page fetches
    // its music after the title shows): a play that got no channel may work
    // a little later.
    virtual bool pending(const std::string& name) const { (void)name; return false; }
    // Gets the named effect ready to play, so its first play loads nothing.
    virtual void preload(const std::string& name) { (void)name; }
    // Called on the main thread when a channel's sound ends by itself.
    virtual void onEnded(std::function<void(ChannelId)> fn) = 0;
};

// A device without sound: every call does nothing.
class SilentAudio final : public Audio {
public:
    bool available() const override { return false; }
    ChannelId play(const std::string&, double, double, bool) override { return -1; }
    void stop(ChannelId) override {}
    double position(ChannelId) const override { return 0; }
    void setVolume(ChannelId, double) override {}
    void onEnded(std::function<void(ChannelId)>) override {}
};

}  // namespace lumora
