// A fixed seed and level must give the same run on every machine: the hash of
// every photon's state after a number of frames is pinned here.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "fixture.h"

namespace lumora::test {
namespace {

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    void add(double d) { add(std::bit_cast<std::uint64_t>(d)); }
};

std::uint64_t runHash(const std::string& sample, std::uint64_t seed, int frames, bool scramble) {
    std::ifstream in(std::string(LUMORA_SAMPLES_DIR) + "/" + sample, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ManualClock clock;
    Xoshiro256 rng(seed);
    Space space(clock, rng);
    space.init(1024, 768);
    LevelLoader::loadFromString(space, text.str());
    if (scramble) space.applyRandomValues();
    for (int i = 0; i < frames; ++i) {
        space.update();
        clock.advance(1000.0 / 49.2);
    }
    Fnv f;
    f.add(std::uint64_t(space.photons.size()));
    for (const Photon* p : space.photons) {
        for (double d : {p->x, p->y, p->oldx, p->oldy, p->vx, p->vy, p->a, p->s}) f.add(d);
        f.add(std::uint64_t(p->c));
    }
    for (const Receiver* r : space.receivers) f.add(r->value);
    return f.h;
}

TEST(Determinism, SameSeedSameRun) {
    EXPECT_EQ(runHash("prism.json", 5, 120, true), runHash("prism.json", 5, 120, true));
    EXPECT_NE(runHash("prism.json", 5, 120, false), runHash("prism.json", 6, 120, false));
}

TEST(Determinism, GoldenHashes) {
    // Recompute only when the simulation rules change on purpose.
    EXPECT_EQ(runHash("mirror.json", 42, 200, true), 2596554841943997397ull) << "mirror";
    EXPECT_EQ(runHash("prism.json", 42, 200, false), 14699249448785154010ull) << "prism";
    EXPECT_EQ(runHash("magnet.json", 42, 200, false), 2751747251599369233ull) << "magnet";
}

}  // namespace
}  // namespace lumora::test
