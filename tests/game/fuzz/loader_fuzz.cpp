// libFuzzer target: any bytes as a level text. Loading, scrambling and a few
// frames must never crash, hang or touch memory they should not. The loader
// may refuse the text, with LevelError or the JSON parser's syntax error;
// any other exception would escape the game's level start and end it, so it
// counts as a crash here.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/random.h"
#include "game/game.h"

namespace {
lumora::Xoshiro256 rng_(1);
lumora::Space& space() {
    static lumora::Space* s = [] {
        auto* sp = new lumora::Space(rng_);
        sp->init(1024, 768);
        return sp;
    }();
    return *s;
}

[[noreturn]] void crash(const char* where, const std::exception& e) {
    std::fprintf(stderr, "uncaught exception %s: %s\n", where, e.what());
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumora::Space& sp = space();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        lumora::LevelLoader::loadFromString(sp, text);
    } catch (const lumora::LevelError&) {
        return 0;
    } catch (const nlohmann::json::parse_error&) {
        return 0;
    } catch (const std::exception& e) {
        crash("from the loader", e);
    }
    try {
        // The level start: every part's locks scrambled, then a few frames,
        // solved again, reset.
        sp.applyRandomValues();
        for (int i = 0; i < 4; ++i) sp.update();
        sp.solve();
        sp.update();
        sp.reset();
        // A second's steps: no timer of the level's parts may be left to run.
        for (std::uint64_t i = 0, n = sp.stepsFor(1000); i < n; ++i) sp.update();
    } catch (const std::exception& e) {
        crash("while playing the level", e);
    }
    return 0;
}
