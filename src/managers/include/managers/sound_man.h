#pragma once
// Background music (a shuffled playlist of ten tracks with a five-second gap)
// and the throttled sound effects. Volumes are asked for when a sound starts
// (the progress store holds them; see sound_volumes.h for the wiring).
//
// Two clocks: `timers` is the platform's millisecond timer (its now() is the
// time since start-up, used for the effect throttling, and it times the
// resume retry); `frameClock` advances only while the display runs and times
// the gap between tracks, so the gap stretches while the game is in the
// background.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/audio.h"
#include "base/clock.h"
#include "base/random.h"

namespace lumora {

class SoundMan {
public:
    static constexpr int TOTAL_MUSIC_TRACKS = 10;
    static constexpr double PROBE_VOLUME = 0.05;
    static constexpr double TRACK_GAP_MS = 5000;
    static constexpr double RESUME_RETRY_MS = 2000;
    static constexpr double EFFECT_VOLUME_SCALE = 0.8;

    SoundMan(Audio& audio, Clock& timers, Clock& frameClock, Random& random);
    ~SoundMan();
    SoundMan(const SoundMan&) = delete;
    SoundMan& operator=(const SoundMan&) = delete;

    // The probe: without a channel for it, sound stays off for the run.
    void init();
    void playMusic();
    void playSound(const std::string& name, double minInterval = 250, bool overlap = false);
    void pause();
    void unPause();
    // Called after the stored music volume changed: the channel takes the
    // stored volume; v only decides whether silent music should start.
    void musicVolume(double v);

    // The music and effect volumes in 0..1; unset, both are 1.
    struct Volumes {
        double music = 1;
        double effects = 1;
    };
    std::function<Volumes()> volumes;

    // State, readable by tests and the options screen.
    bool soundCardEnabled = false;
    int currentMusicID = -1;
    ChannelId musicCh = -1;
    double musicPausedAt = 0;
    std::map<std::string, ChannelId> sfxChans;
    std::map<std::string, double> sfxTimeouts;

    std::string musicName() const { return "music_" + std::to_string(currentMusicID); }

private:
    void chooseTrack();
    void startMusic(double fromMs);
    void retryLateTrack(double fromMs);
    void onEnded(ChannelId ch);
    // Entries of sfxChans come and go with every effect; their nodes are
    // kept and reused so that steady play allocates nothing.
    std::map<std::string, ChannelId>::iterator forgetChannel(std::map<std::string, ChannelId>::iterator it);
    void rememberChannel(const std::string& name, ChannelId ch);
    std::vector<std::map<std::string, ChannelId>::node_type> spareNodes_;
    bool crashReady_ = false, powerDownReady_ = false, powerUpReady_ = false;  // variants preloaded
    double mvolume() const;
    double svolume() const;

    Audio& audio_;
    Clock& timers_;
    Clock& frameClock_;
    Random& random_;
    bool musicStopped_ = false;  // musicCh was stopped by pause()
    bool paused_ = false;        // between pause() and unPause()
    TimerId gapTimer_ = 0;
    TimerId retryTimer_ = 0;
};

}  // namespace lumora
