// A fixed seed and level must give the same run on every machine: the hash of
// every photon's state after a number of frames is pinned here.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>

#include "fixture.h"

namespace lumora::test {
namespace {

struct Run {
    std::uint64_t kinematics;  // every photon's full motion state
    std::uint64_t state;       // Space::stateHash, as replays check it
};

// Plays a sample level for a number of frames and hashes where it ends up. The seed is the only
// source of chance and the clock moves only by hand, so nothing from the machine gets in. The
// clock and the generator are declared before the space, which uses them, and so outlive it.
Run run(const std::string& sample, std::uint64_t seed, int frames, bool scramble) {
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
        // Each frame is followed by the same time step of about 20.3, so 200 frames move the clock
        // by about 4065.
        clock.advance(1000.0 / 49.2);
    }
    Fnv1a f;
    // The hash depends on order: the photon count, then the photons in list order, then the
    // receivers. Adding, dropping or swapping a value here changes every pinned number below.
    f.u(std::uint64_t(space.photons.size()));
    for (const Photon* p : space.photons) {
        for (double d : {p->x, p->y, p->oldx, p->oldy, p->vx, p->vy, p->a, p->s}) f.num(d);
        f.u(std::uint64_t(p->c));
    }
    for (const Receiver* r : space.receivers) f.num(r->value);
    return {f.h, space.stateHash()};
}

std::uint64_t runHash(const std::string& sample, std::uint64_t seed, int frames, bool scramble) {
    return run(sample, seed, frames, scramble).kinematics;
}

TEST(Determinism, SameSeedSameRun) {
    EXPECT_EQ(runHash("prism.json", 5, 120, true), runHash("prism.json", 5, 120, true));
    // Without scrambling, too, the seed must matter, because the space draws from the generator as
    // it is built and run.
    EXPECT_NE(runHash("prism.json", 5, 120, false), runHash("prism.json", 6, 120, false));
    EXPECT_EQ(run("prism.json", 5, 120, true).state, run("prism.json", 5, 120, true).state);
    EXPECT_NE(run("prism.json", 5, 120, false).state, run("prism.json", 6, 120, false).state);
}

// The doubles go in exactly, so a difference in the last bit of one coordinate is enough to fail.
// Each number belongs to its seed, frame count and scramble flag together.
TEST(Determinism, GoldenHashes) {
    // Recompute only when the simulation rules change on purpose.
    EXPECT_EQ(runHash("mirror.json", 42, 200, true), 1895331506452765834ull) << "mirror";
    EXPECT_EQ(runHash("prism.json", 42, 200, false), 1767004726862150465ull) << "prism";
    EXPECT_EQ(runHash("magnet.json", 42, 200, false), 4636798510317081550ull) << "magnet";
}

TEST(Determinism, GoldenStateHashes) {
    // The state hash of the same runs; a replay's check values change with it.
    EXPECT_EQ(run("mirror.json", 42, 200, true).state, 11838327112413962843ull) << "mirror";
    EXPECT_EQ(run("prism.json", 42, 200, false).state, 11715648125080614547ull) << "prism";
    EXPECT_EQ(run("magnet.json", 42, 200, false).state, 15459640553826088635ull) << "magnet";
}

TEST(Determinism, StateHashSeesWhatThePlayerChanges) {
    ManualClock clock;
    Xoshiro256 rng(1);
    Space space(clock, rng);
    space.init(1024, 768);
    // The space owns both parts; the plain pointers are good for as long as it lives.
    Mirror* m = space.add(std::make_unique<Mirror>(300, 300, 40, 0.5));
    Receiver* r = space.add(std::make_unique<Receiver>(600, 300, 30, Space::RED));
    const std::uint64_t start = space.stateHash();
    // Asking twice shows that taking the hash does not itself change the state.
    EXPECT_EQ(space.stateHash(), start);
    struct Case {
        const char* what;
        std::function<void()> change, undo;
    };
    // Each undo puts back the value the part had at the start, so every case begins from the same
    // state. A new case needs an undo that restores it exactly, or the later ones fail with it.
    const Case cases[] = {
        {"x", [&] { m->setX(301); }, [&] { m->setX(300); }},
        {"radius", [&] { m->setRadius(41); }, [&] { m->setRadius(40); }},
        {"angle", [&] { m->setAngle(0.6); }, [&] { m->setAngle(0.5); }},
        {"value id", [&] { m->currentValueID = 1; }, [&] { m->currentValueID = 0; }},
        {"receiver", [&] { r->ready = true; }, [&] { r->ready = false; }},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_NE(space.stateHash(), start) << c.what;
        c.undo();
        // Coming back to the same hash also shows that a setter leaves no trace in values derived
        // from the one it sets.
        EXPECT_EQ(space.stateHash(), start) << c.what;
    }
}

}  // namespace
}  // namespace lumora::test
