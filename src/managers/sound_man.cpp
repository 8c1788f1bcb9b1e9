#include "managers/sound_man.h"

namespace lumora {

SoundMan::SoundMan(Audio& audio, Clock& timers, Clock& frameClock, Random& random)
    : audio_(audio), timers_(timers), frameClock_(frameClock), random_(random) {
    audio_.onEnded([this](ChannelId ch) { onEnded(ch); });
    spareNodes_.reserve(16);
}

std::map<std::string, ChannelId>::iterator SoundMan::forgetChannel(std::map<std::string, ChannelId>::iterator it) {
    const auto next = std::next(it);
    if (spareNodes_.size() < spareNodes_.capacity()) spareNodes_.push_back(sfxChans.extract(it));
    else sfxChans.erase(it);
    return next;
}

void SoundMan::rememberChannel(const std::string& name, ChannelId ch) {
    if (auto it = sfxChans.find(name); it != sfxChans.end()) {
        it->second = ch;
        return;
    }
    if (spareNodes_.empty()) {
        sfxChans.emplace(name, ch);
        return;
    }
    auto node = std::move(spareNodes_.back());
    spareNodes_.pop_back();
    node.key() = name;  // effect names are short: no allocation
    node.mapped() = ch;
    sfxChans.insert(std::move(node));
}

SoundMan::~SoundMan() {
    audio_.onEnded(nullptr);
    frameClock_.clearTimer(gapTimer_);
    timers_.clearTimer(retryTimer_);
}

double SoundMan::mvolume() const { return volumes ? volumes().music : 1.0; }
double SoundMan::svolume() const { return volumes ? volumes().effects : 1.0; }

void SoundMan::init() {
    if (!audio_.available()) return;
    const ChannelId ch = audio_.play("click", 0, PROBE_VOLUME, false);
    if (ch < 0) return;
    audio_.stop(ch);
    soundCardEnabled = true;
}

void SoundMan::chooseTrack() {
    int n;
    do {
        n = int(random_.uniform() * TOTAL_MUSIC_TRACKS + 1);
    } while (n == currentMusicID);
    currentMusicID = n;
}

void SoundMan::startMusic(double fromMs) {
    musicCh = audio_.play(musicName(), fromMs, mvolume(), true);
    musicStopped_ = false;
    // A track still downloading starts once it is there; never while paused.
    if (musicCh < 0 && audio_.pending(musicName())) retryLateTrack(fromMs);
}

void SoundMan::retryLateTrack(double fromMs) {
    timers_.clearTimer(retryTimer_);
    retryTimer_ = timers_.setTimeout(RESUME_RETRY_MS, [this, fromMs] {
        retryTimer_ = 0;
        if (musicCh >= 0) return;
        if (paused_) retryLateTrack(fromMs);
        else startMusic(fromMs);
    });
}

void SoundMan::playMusic() {
    if (!soundCardEnabled) return;
    if (currentMusicID < 0) chooseTrack();
    // A second call must not leave a track playing that nobody controls.
    if (musicCh >= 0 && !musicStopped_) {
        musicStopped_ = true;
        audio_.stop(musicCh);
    }
    startMusic(musicPausedAt);
}

void SoundMan::onEnded(ChannelId ch) {
    // A finished effect's channel may be handed to another sound later;
    // forgetting it keeps an effect from cutting off a stranger.
    for (auto it = sfxChans.begin(); it != sfxChans.end();)
        it = it->second == ch ? forgetChannel(it) : std::next(it);
    if (ch != musicCh || musicStopped_) return;

    // The gap between tracks has no music channel, so pausing, resuming or a
    // volume change in it cannot start a second track beside the next one.
    musicCh = -1;
    chooseTrack();
    frameClock_.clearTimer(gapTimer_);
    gapTimer_ = frameClock_.setTimeout(TRACK_GAP_MS, [this] {
        gapTimer_ = 0;
        if (musicCh < 0) startMusic(0);
    });
}

void SoundMan::playSound(const std::string& name, double minInterval, bool overlap) {
    if (!soundCardEnabled) return;
    const double now = timers_.now();
    auto last = sfxTimeouts.find(name);
    const double lastTime = last == sfxTimeouts.end() ? 0 : last->second;
    sfxTimeouts[name] = now;  // every request moves the reference time

    if (now - lastTime > minInterval) {
        // The variants of a sound are got ready together on its first
        // request, so the light of a level going on and off never loads one.
        auto variants = [&](bool& done, const char* stem, int count) {
            if (done) return;
            done = true;
            for (int i = 0; i < count; ++i) audio_.preload(stem + std::to_string(i));
        };
        if (name == "crash") variants(crashReady_, "crash_", 5);
        else if (name == "powerdown") variants(powerDownReady_, "power_down_", 3);
        else if (name == "powerup") variants(powerUpReady_, "power_up_", 3);
        std::string asset = name;
        if (name == "crash") asset = "crash_" + std::to_string(int(random_.uniform() * 5));
        else if (name == "powerdown") asset = "power_down_" + std::to_string(int(random_.uniform() * 3));
        else if (name == "powerup") asset = "power_up_" + std::to_string(int(random_.uniform() * 3));

        if (overlap) {
            audio_.play(asset, 0, svolume(), false);
        } else {
            if (auto it = sfxChans.find(name); it != sfxChans.end()) {
                audio_.stop(it->second);
                // Looked up again: the stop may report the channel's end.
                if (auto again = sfxChans.find(name); again != sfxChans.end()) forgetChannel(again);
            }
            const ChannelId ch = audio_.play(asset, 0, EFFECT_VOLUME_SCALE * svolume(), false);
            if (ch >= 0) rememberChannel(name, ch);
        }
    }
    if (name == "crash") {
        if (auto it = sfxChans.find("powerup"); it != sfxChans.end()) {
            audio_.stop(it->second);
            if (auto again = sfxChans.find("powerup"); again != sfxChans.end()) forgetChannel(again);
        }
    }
}

void SoundMan::pause() {
    paused_ = soundCardEnabled;
    if (!soundCardEnabled || musicCh < 0 || musicStopped_) return;  // a second pause keeps the first position
    musicPausedAt = audio_.position(musicCh);
    musicStopped_ = true;  // first, so an end reported by the stop is not taken for the track's end
    audio_.stop(musicCh);
    timers_.clearTimer(retryTimer_);
    retryTimer_ = 0;
}

void SoundMan::unPause() {
    paused_ = false;
    if (!soundCardEnabled || musicCh < 0) return;
    timers_.clearTimer(retryTimer_);
    retryTimer_ = 0;
    if (!musicStopped_) {
        musicStopped_ = true;
        audio_.stop(musicCh);
    }
    const double length = audio_.length(musicName());
    if (length >= 0 && length < musicPausedAt) musicPausedAt = 0;
    ChannelId ch = audio_.play(musicName(), musicPausedAt, mvolume(), true);
    if (ch < 0) ch = audio_.play(musicName(), 0, mvolume(), true);
    if (ch >= 0) {
        musicCh = ch;
        musicStopped_ = false;
        audio_.setVolume(musicCh, mvolume());
    } else {
        retryTimer_ = timers_.setTimeout(RESUME_RETRY_MS, [this] {
            retryTimer_ = 0;
            unPause();
        });
    }
}

void SoundMan::musicVolume(double v) {
    if (!soundCardEnabled) return;
    if (musicCh >= 0) {
        if (!musicStopped_) audio_.setVolume(musicCh, mvolume());
    } else if (v != 0 && currentMusicID >= 0) {
        startMusic(0);
    }
}

}  // namespace lumora
