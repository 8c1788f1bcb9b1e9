#pragma once
// A headless game for the flow tests, one session: a stage without renderer, the space,
// the progress store on memory storage, English texts, and the level files
// as shipped. Millisecond timers and the frame clock advance by hand.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/audio.h"
#include "base/clock.h"
#include "base/random.h"
#include "base/services.h"
#include "base/storage.h"
#include "display/stage.h"
#include "managers/cookies.h"
#include "managers/metrics.h"
#include "managers/sound_volumes.h"
#include "ui/game_session.h"
#include "ui/level_man.h"
#include "view/game_parts.h"
#include "game/space.h"
#include "view/render_root.h"

namespace lumora {
class Language;
}

namespace lumora::test {

// The shipped string tables, read once for all tests.
std::shared_ptr<const std::unordered_map<std::string, std::string>> testTables();
// A session's language on those tables, showing English.
std::unique_ptr<Language> englishLanguage();

// Services::readFile for tests: a plain read, no cap beyond maxBytes.
std::optional<std::string> readTestFile(const std::string& path, std::size_t maxBytes, std::string& why);

// The services of a run, all fakes: the progress in memory, no sound, no
// store, no sharing, level files read plainly. Tests fill in what they need
// (a fake store, a fake share, the device's facts).
struct FakeServices {
    FakeServices() {
        services.storage = &storage;
        services.audio = &audio;
        services.readFile = readTestFile;
    }
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;
    MemoryStorage storage;
    SilentAudio audio;
    Services services;
};

// A receiver whose state the test sets.
class FakeReceiver : public Receiver {
public:
    FakeReceiver() : Receiver(100, 100, 20, Space::RED) {}
    bool lit = false;
    bool breaks = false;
    void update(Space&) override {
        ready = lit;
        broken = breaks;
    }
};

// The built atlases and fonts, frame sizes only (no GL textures), so buttons
// and texts have their real sizes. ok is false when the art is not built.
struct ArtWithoutTextures {
    ArtWithoutTextures();
    std::shared_ptr<RenderRoot> root;
    bool ok = false;
};

struct HeadlessGame {
    HeadlessGame();
    ~HeadlessGame();
    // One frame of 1000/60 ms: stage time (touches, tweens), the space, timers.
    void frame(int n = 1);
    void advanceMs(double ms);

    ManualClock timers;
    Xoshiro256 rng{7};
    // The session's language, English at first; outlives the screens.
    std::unique_ptr<Language> language;
    FakeServices fakes;
    MemoryStorage& storage = fakes.storage;
    // The session's services (tests set the store, sharing, device facts).
    Services& services = fakes.services;
    // The session's usage events: tests install the sinks they listen on.
    Metrics metrics;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<Space> space;
    // What the screens are handed: the space, the store, the catalogue, and
    // the screens the test makes.
    GameSession session;
    std::unique_ptr<Cookies> cookies;
    std::unique_ptr<LevelMan> levels;
};

// A level from outside the catalogue, every field named.
inline LoadedLevel loadedLevel(std::string text, std::string name, bool scramble = true,
                               std::function<void()> onPassed = nullptr) {
    LoadedLevel l;
    l.text = std::move(text);
    l.name = std::move(name);
    l.scramble = scramble;
    l.onPassed = std::move(onPassed);
    return l;
}

// A test's own sound manager in the game's session, at the store's volumes,
// while it lives.
struct SessionSound {
    SessionSound(HeadlessGame& g, SoundMan& sound) : g_(g) {
        g.session.sound = &sound;
        connectVolumes(sound, *g.cookies);
    }
    ~SessionSound() {
        g_.session.sound = nullptr;
        if (g_.cookies) g_.cookies->onMusicVolume = nullptr;
    }
    SessionSound(const SessionSound&) = delete;
    SessionSound& operator=(const SessionSound&) = delete;

private:
    HeadlessGame& g_;
};

}  // namespace lumora::test
