#pragma once
// A space with its own clock and seeded random source, alive for one run of
// the checker.
#include <cstdint>
#include <memory>

#include "base/clock.h"
#include "base/random.h"
#include "game/space.h"
#include "level_check.h"

namespace lumora::levels {

struct World {
    ManualClock clock;
    Xoshiro256 rng;
    std::unique_ptr<Space> space;
    World(std::uint64_t seed, const SpaceSize& size) : rng(seed) {
        space = std::make_unique<Space>(rng);
        space->init(size.w, size.h);
    }
    ~World() {
        // Parts (and the receivers' timers) go before the space does.
        space->reset();
        space.reset();
    }
};

}  // namespace lumora::levels
