/*
 * Plays sound effects and one music track through SDL_mixer. Effects use the mixer's channels and
 * music takes one more slot after them. When a sound ends, a mixer hook posts an SDL event holding
 * the slot and its generation number. handleEvent or pumpEvents later takes that event, drops it
 * if a newer play or stop has raised the number, and otherwise passes the end to the ended_
 * callback. If no device could be opened, open_ stays false and the playing calls do nothing or
 * return -1 or 0.
 */
#include "platform/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <atomic>
#include <stdexcept>

#include "base/trace.h"
#include "platform/soft_limiter.h"
#include "platform/web_page.h"

namespace lumora {

namespace {

constexpr int SLOTS = MixerAudio::EFFECT_CHANNELS + 1;  // effects, then music
constexpr int MUSIC_SLOT = MixerAudio::EFFECT_CHANNELS;

// The mixer's hooks are plain functions with one registration per process, so only one object may
// exist. The constructor claims this pointer and the destructor gives it back.
std::atomic<MixerAudio*> g_instance{nullptr};
// 0 until the first construction registers a type, Uint32(-1) if SDL had none left. It outlives
// the object, so a later MixerAudio uses the same type again.
Uint32 g_eventType = 0;
// Written on the main thread, read by the mixer thread's hooks.
std::array<std::atomic<bool>, SLOTS> g_halting{};
// Raised by each started sound and each halt. If a sound started as number 7 ends and the channel
// is reused as 8 before the event is read, the event still says 7 and is dropped.
std::array<std::atomic<unsigned>, SLOTS> g_generation{};

void pushEnded(int slot) {
    // Runs on the audio thread with the mixer locked: only post an event.
    if (g_halting[slot].load()) return;
    SDL_Event e{};
    e.type = g_eventType;
    e.user.code = slot;
    // The number itself travels in the pointer field. Nothing is allocated, so a dropped or
    // flushed event leaks nothing.
    e.user.data1 = reinterpret_cast<void*>(std::uintptr_t(g_generation[slot].load()));
    SDL_PushEvent(&e);
}

void channelFinished(int channel) {
    if (channel >= 0 && channel < MixerAudio::EFFECT_CHANNELS) pushEnded(channel);
}

void musicFinished() { pushEnded(MUSIC_SLOT); }

// The mixer's post-mix hook, on the audio thread: the mix is float, so sums
// past full scale are still intact here and the limiter can bring them back.
void limitMix(void* limiter, Uint8* stream, int bytes) {
    auto* lim = static_cast<SoftLimiter*>(limiter);
    const int channels = 2;
    // A stereo float frame is 2 × 4 = 8 bytes, so a buffer of 8192 bytes holds 1024 frames. The
    // cast holds because the constructor sets this hook only for a float stereo mix.
    lim->process(reinterpret_cast<float*>(stream), std::size_t(bytes) / (sizeof(float) * channels), channels);
}

}  // namespace

struct MixerAudio::Impl {
    std::string dir;
    std::map<std::string, Mix_Chunk*> chunks;
    std::map<std::string, double> lengths;  // ms, or -1 when the sound is missing
    // Such a chunk is only a header pointing into the samples of a chunk in `chunks`. Freeing it
    // leaves those samples alone, and the cached chunk must outlive it.
    std::array<Mix_Chunk*, EFFECT_CHANNELS> partial{};  // a chunk started mid-way, freed after
    std::array<double, SLOTS> startMs{};
    std::array<Uint64, SLOTS> startTick{};
    Mix_Music* music = nullptr;
    std::unique_ptr<SoftLimiter> limiter;
    int frequency = 44100, channels = 2;
    Uint16 format = MIX_DEFAULT_FORMAT;

    void freePartial(int ch) {
        if (partial[ch]) {
            Mix_FreeChunk(partial[ch]);
            partial[ch] = nullptr;
        }
    }
    Mix_Chunk* chunk(const std::string& name) {
        auto it = chunks.find(name);
        if (it != chunks.end()) return it->second;
        Mix_Chunk* c = nullptr;
        const std::string wav = dir + "/" + name + ".wav", ogg = dir + "/" + name + ".ogg";
        if (SDL_RWops* f = SDL_RWFromFile(wav.c_str(), "rb")) {
            // The 1 makes SDL_mixer close the file, also when decoding fails. The .ogg is tried
            // only if the .wav cannot be opened.
            c = Mix_LoadWAV_RW(f, 1);
        } else if (SDL_RWops* g = SDL_RWFromFile(ogg.c_str(), "rb")) {
            c = Mix_LoadWAV_RW(g, 1);  // the browser's effects are Ogg Vorbis
        }
        if (!c) trace("sound not found: " + name);
        chunks[name] = c;  // a missing sound is remembered too, so it is tried once
        return c;
    }
    void halt(int slot) {
        // Flag first: an end the mixer reports from here on is ours.
        g_halting[slot] = true;
        // The flag silences the hook that runs during the halt below; the new number outdates an
        // end that was already queued before it.
        ++g_generation[slot];
        if (slot == MUSIC_SLOT) Mix_HaltMusic(); else Mix_HaltChannel(slot);
        g_halting[slot] = false;
    }
};

MixerAudio::MixerAudio(std::string soundDir) : impl_(std::make_unique<Impl>()) {
    MixerAudio* expected = nullptr;
    // The throw leaves g_instance with the object that holds it, since no destructor runs for a
    // failed construction.
    if (!g_instance.compare_exchange_strong(expected, this)) throw std::logic_error("A MixerAudio already exists");
    impl_->dir = std::move(soundDir);
    if (!g_eventType) g_eventType = SDL_RegisterEvents(1);
    if (g_eventType == Uint32(-1)) {
        trace("audio: no event slot; sound off");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        trace(std::string("audio: no device (") + SDL_GetError() + "); sound off");
        return;
    }
    // Float mixing: channels add up without clipping until the limiter.
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        trace(std::string("audio: cannot open device (") + Mix_GetError() + "); sound off");
        SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS);
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    // The device may open with another rate or channel count than asked for. Offsets and lengths
    // are worked out from these actual values.
    Mix_QuerySpec(&impl_->frequency, &impl_->format, &impl_->channels);
    Mix_AllocateChannels(EFFECT_CHANNELS);
    Mix_ChannelFinished(channelFinished);
    Mix_HookMusicFinished(musicFinished);
    if (impl_->format == AUDIO_F32SYS && impl_->channels == 2) {
        impl_->limiter = std::make_unique<SoftLimiter>(impl_->frequency);
        Mix_SetPostMix(limitMix, impl_->limiter.get());
    } else {
        trace("audio: mix is not float stereo; no limiter");
    }
    open_ = true;
}

MixerAudio::~MixerAudio() {
    if (open_) {
        // The hooks go first, so the halts below post no events and the mixer no longer calls the
        // limiter when impl_ is destroyed.
        Mix_ChannelFinished(nullptr);
        Mix_HookMusicFinished(nullptr);
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (int ch = 0; ch < EFFECT_CHANNELS; ++ch) impl_->freePartial(ch);
        for (auto& kv : impl_->chunks)
            if (kv.second) Mix_FreeChunk(kv.second);
        if (impl_->music) Mix_FreeMusic(impl_->music);
        Mix_CloseAudio();
        Mix_Quit();
        // Our events still queued have nobody left to take them.
        SDL_FlushEvent(g_eventType);
        SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS);
    }
    // Also done when the sound never opened, because the constructor claims the pointer before it
    // tries the device.
    g_instance = nullptr;
}

namespace {
int mixVolume(double v) { return int(std::clamp(v, 0.0, 1.0) * MIX_MAX_VOLUME + 0.5); }
}  // namespace

ChannelId MixerAudio::play(const std::string& name, double startMs, double volume, bool isMusic) {
    if (!open_) return -1;
    Impl& im = *impl_;
    // Written as a negated test so that NaN becomes 0 as well as negative values.
    if (!(startMs > 0)) startMs = 0;
    if (isMusic) {
        if (im.music) {
            im.halt(MUSIC_SLOT);
            Mix_FreeMusic(im.music);
            im.music = nullptr;
        }
        im.music = Mix_LoadMUS((im.dir + "/" + name + ".ogg").c_str());
        if (!im.music) {
            trace("music not found: " + name);
            return -1;
        }
        ++g_generation[MUSIC_SLOT];
        // Set before the start, so the first samples already have the right volume.
        Mix_VolumeMusic(mixVolume(volume));
        // Seeking works only on playing music: start at the position instead.
        if (Mix_FadeInMusicPos(im.music, 1, 0, startMs / 1000.0) != 0) {
            trace(std::string("music failed: ") + Mix_GetError());
            return -1;
        }
        im.startMs[MUSIC_SLOT] = startMs;
        im.startTick[MUSIC_SLOT] = SDL_GetTicks64();
        return MUSIC_CHANNEL;
    }
    Mix_Chunk* c = im.chunk(name);
    if (!c) return -1;
    const int ch = Mix_GroupAvailable(-1);
    if (ch < 0 || ch >= EFFECT_CHANNELS) return -1;  // all channels busy
    // A sound that ended by itself keeps its partial chunk until its event is delivered. If the
    // channel is reused before that, the chunk is freed here and the late event is stale.
    im.freePartial(ch);
    Mix_Chunk* toPlay = c;
    if (startMs > 0) {
        // A chunk is raw samples: start mid-way by pointing into them.
        const int frameBytes = (SDL_AUDIO_BITSIZE(im.format) / 8) * im.channels;
        // Cutting at whole frames keeps left and right in place. At 44100 Hz in float stereo, 500
        // ms is frame 22050, which is byte 176400.
        const Uint64 frame = Uint64(startMs / 1000.0 * im.frequency);
        const Uint64 offset = frame * Uint64(frameBytes);
        if (offset >= c->alen) return -1;  // starts past its end
        toPlay = Mix_QuickLoad_RAW(c->abuf + offset, Uint32(c->alen - offset));
        if (!toPlay) return -1;
        im.partial[ch] = toPlay;
    }
    // Raised before the start, because a very short sound can end on the audio thread before this
    // method returns, and its event must carry the new number.
    ++g_generation[ch];
    Mix_Volume(ch, mixVolume(volume));
    if (Mix_PlayChannel(ch, toPlay, 0) < 0) {
        im.freePartial(ch);
        return -1;
    }
    im.startMs[ch] = startMs;
    im.startTick[ch] = SDL_GetTicks64();
    return ch;
}

// A stopped sound does not reach the ended_ callback. The halt comes before the free, as the mixer
// may still be reading the partial chunk.
void MixerAudio::stop(ChannelId ch) {
    if (!open_) return;
    if (ch == MUSIC_CHANNEL) {
        impl_->halt(MUSIC_SLOT);
    } else if (ch >= 0 && ch < EFFECT_CHANNELS) {
        impl_->halt(ch);
        impl_->freePartial(ch);
    }
}

void MixerAudio::preload(const std::string& name) {
    if (open_) impl_->chunk(name);
}

double MixerAudio::length(const std::string& name) const {
    if (!open_) return -1;
    Impl& im = *impl_;
    auto known = im.lengths.find(name);
    if (known != im.lengths.end()) return known->second;
    // The .ogg is asked for its duration first; otherwise the decoded bytes are counted. In float
    // stereo at 44100 Hz, 352800 bytes are 44100 frames, or 1000 ms.
    double ms = -1;
    const std::string oggPath = im.dir + "/" + name + ".ogg";
    if (Mix_Music* m = Mix_LoadMUS(oggPath.c_str())) {
        const double s = Mix_MusicDuration(m);
        if (s > 0) ms = s * 1000.0;
        Mix_FreeMusic(m);
    } else if (Mix_Chunk* c = im.chunk(name)) {
        const int bytesPerSample = SDL_AUDIO_BITSIZE(im.format) / 8;
        const double frames = double(c->alen) / double(bytesPerSample * im.channels);
        ms = frames * 1000.0 / double(im.frequency);
    }
    // A track still on its way gets its length once it is there.
    if (ms >= 0 || !lateFilePending(oggPath)) im.lengths[name] = ms;
    return ms;
}

bool MixerAudio::pending(const std::string& name) const {
    return open_ && lateFilePending(impl_->dir + "/" + name + ".ogg");
}

double MixerAudio::position(ChannelId ch) const {
    if (!open_) return 0;
    const Impl& im = *impl_;
    if (ch == MUSIC_CHANNEL) {
        if (!im.music || !Mix_PlayingMusic()) return 0;
        const double pos = Mix_GetMusicPosition(im.music);
        // A negative position means the decoder cannot tell, so the clock is used instead.
        if (pos >= 0) return pos * 1000.0;
        return im.startMs[MUSIC_SLOT] + double(SDL_GetTicks64() - im.startTick[MUSIC_SLOT]);
    }
    if (ch < 0 || ch >= EFFECT_CHANNELS || !Mix_Playing(ch)) return 0;
    // Elapsed time, not samples heard: started at 250 ms on tick 10000, the position on tick 10400
    // is 650 ms.
    return im.startMs[ch] + double(SDL_GetTicks64() - im.startTick[ch]);
}

void MixerAudio::setVolume(ChannelId ch, double volume) {
    if (!open_) return;
    if (ch == MUSIC_CHANNEL) Mix_VolumeMusic(mixVolume(volume));
    else if (ch >= 0 && ch < EFFECT_CHANNELS) Mix_Volume(ch, mixVolume(volume));
}

void MixerAudio::deliver(ChannelId slot) {
    // Freed before the callback, which may play a new sound on this same channel; freeing
    // afterwards would take the new sound's chunk.
    if (slot != MUSIC_SLOT) impl_->freePartial(slot);
    const ChannelId ch = slot == MUSIC_SLOT ? MUSIC_CHANNEL : slot;
    if (ended_) ended_(ch);
}

bool MixerAudio::handleEvent(const void* sdlEvent) {
    const auto* e = static_cast<const SDL_Event*>(sdlEvent);
    if (!g_eventType || g_eventType == Uint32(-1) || e->type != g_eventType) return false;
    MixerAudio* self = g_instance.load();
    const int slot = e->user.code;
    // True means the event was of this type, even when it is dropped, so the caller need not look
    // at it further.
    if (!self || slot < 0 || slot >= SLOTS) return true;
    // An end that a later stop or play overtook is stale.
    if (unsigned(reinterpret_cast<std::uintptr_t>(e->user.data1)) != g_generation[slot].load()) return true;
    self->deliver(slot);
    return true;
}

void MixerAudio::pumpEvents() {
    if (!g_eventType || g_eventType == Uint32(-1)) return;
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, g_eventType, g_eventType) > 0) handleEvent(&e);
}

}  // namespace lumora
