// libFuzzer target: any bytes as a level text. Loading, scrambling and a few
// frames must never crash, hang or touch memory they should not; refusing
// the text with an exception is fine.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "base/clock.h"
#include "base/random.h"
#include "game/game.h"

namespace {
lumora::ManualClock clock_;
lumora::Xoshiro256 rng_(1);
lumora::Space& space() {
    static lumora::Space* s = [] {
        auto* sp = new lumora::Space(clock_, rng_);
        sp->init(1024, 768);
        return sp;
    }();
    return *s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumora::Space& sp = space();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        lumora::LevelLoader::loadFromString(sp, text);
    } catch (const std::exception&) {
        return 0;
    }
    try {
        sp.applyRandomValues();
    } catch (const std::exception&) {
        // "Unhandled parameter: ..." stops the level start; the parts stay.
    }
    for (int i = 0; i < 4; ++i) {
        sp.update();
        clock_.advance(20);
    }
    sp.solve();
    sp.update();
    sp.reset();
    sp.update();
    clock_.advance(1000);
    return 0;
}
