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

// Two digests of one simulated run, both taken from the same space after its last frame. The tests
// compare them separately, so a failure tells whether the motion differs or what the space itself
// hashes.
struct Run {
    std::uint64_t kinematics;  // every photon's full motion state
    std::uint64_t state;       // Space::stateHash, as replays check it
};

// Plays a sample level for a number of frames and digests the end state. The space keeps drawing
// from rng, so rng is declared first and outlives it. Construction already draws from it, so the
// seed shapes a run even when scramble is false.
Run run(const std::string& sample, std::uint64_t seed, int frames, bool scramble) {
    std::ifstream in(std::string(LUMORA_SAMPLES_DIR) + "/" + sample, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Xoshiro256 rng(seed);
    Space space(rng);
    space.init(1024, 768);
    LevelLoader::loadFromString(space, text.str());
    if (scramble) space.applyRandomValues();
    space.setStepRate(49.2);
    for (int i = 0; i < frames; ++i) space.update();
    Fnv1a f;
    f.u(std::uint64_t(space.photons.size()));
    for (const Photon* p : space.photons) {
        // The hash depends on order: moving a field, or photons changing places in the list, gives
        // another value even if each photon moves the same.
        for (double d : {p->x, p->y, p->oldx, p->oldy, p->vx, p->vy, p->a, p->s}) f.num(d);
        f.u(std::uint64_t(p->c));
    }
    // Receiver values join the same hash, so a change in what receivers register shows even where
    // the photons end up alike.
    for (const Receiver* r : space.receivers) f.num(r->value);
    return {f.h, space.stateHash()};
}

std::uint64_t runHash(const std::string& sample, std::uint64_t seed, int frames, bool scramble) {
    return run(sample, seed, frames, scramble).kinematics;
}

TEST(Determinism, SameSeedSameRun) {
    EXPECT_EQ(runHash("prism.json", 5, 120, true), runHash("prism.json", 5, 120, true));
    // Unscrambled on purpose: the two seeds must part through the simulation's own draws, not
    // through differently turned parts.
    EXPECT_NE(runHash("prism.json", 5, 120, false), runHash("prism.json", 6, 120, false));
    EXPECT_EQ(run("prism.json", 5, 120, true).state, run("prism.json", 5, 120, true).state);
    EXPECT_NE(run("prism.json", 5, 120, false).state, run("prism.json", 6, 120, false).state);
}

// Only the mirror run is scrambled, so it alone also pins what applyRandomValues draws and sets.
TEST(Determinism, GoldenHashes) {
    // Recompute only when the simulation rules change on purpose.
    EXPECT_EQ(runHash("mirror.json", 42, 200, true), 1895331506452765834ull) << "mirror";
    EXPECT_EQ(runHash("prism.json", 42, 200, false), 1767004726862150465ull) << "prism";
    EXPECT_EQ(runHash("magnet.json", 42, 200, false), 4636798510317081550ull) << "magnet";
}

TEST(Determinism, GoldenStateHashes) {
    // The state hash of the same runs; a replay's check values change with it.
    EXPECT_EQ(run("mirror.json", 42, 200, true).state, 4582668586491769435ull) << "mirror";
    EXPECT_EQ(run("prism.json", 42, 200, false).state, 12439963667587258060ull) << "prism";
    EXPECT_EQ(run("magnet.json", 42, 200, false).state, 3285370123669015586ull) << "magnet";
}

TEST(Determinism, StateHashSeesWhatThePlayerChangesAndWhatDecidesTheComingSteps) {
    // A small space with one part of each kind the cases touch. The space owns the parts; m, r and
    // e are plain pointers into it, valid as long as the World lives. They stand in optics in the
    // order added: mirror 0, receiver 1, emitter 2.
    struct World {
        Xoshiro256 rng{1};
        Space space{rng};
        Mirror* m;
        Receiver* r;
        Emitter* e;
        World() {
            space.init(1024, 768);
            m = space.add(std::make_unique<Mirror>(300, 300, 40, 0.5));
            r = space.add(std::make_unique<Receiver>(600, 300, 30, Space::RED, 1, false, true));
            e = space.add(std::make_unique<Emitter>(100, 300, 10, 0, 0, 2, Space::RED, 1));
        }
    };
    struct Case {
        const char* what;
        std::function<void(World&)> change, undo;  // no undo: a change for good
    };
    const Case cases[] = {
        {"x", [](World& w) { w.m->setX(301); }, [](World& w) { w.m->setX(300); }},
        {"radius", [](World& w) { w.m->setRadius(41); }, [](World& w) { w.m->setRadius(40); }},
        {"angle", [](World& w) { w.m->setAngle(0.6); }, [](World& w) { w.m->setAngle(0.5); }},
        {"value id", [](World& w) { w.m->currentValueID = 1; }, [](World& w) { w.m->currentValueID = 0; }},
        {"receiver", [](World& w) { w.r->ready = true; }, [](World& w) { w.r->ready = false; }},
        {"emitter switched off", [](World& w) { w.space.extinguish(); }, [](World& w) { w.space.ignite(); }},
        {"a draw of the generator", [](World& w) { w.space.uniform(); }, nullptr},
        {"a draw of the table", [](World& w) { w.space.pseudoRandom(); }, nullptr},
        {"a pending timer",
         [](World& w) { w.space.setStepInterval(25, w.r, [] {}); }, nullptr},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh world, as changes without an undo would otherwise leak into the
        // next case.
        World w;
        const std::uint64_t start = w.space.stateHash();
        // Hashing twice shows that taking the hash does not itself alter the state, for instance
        // by drawing a number.
        EXPECT_EQ(w.space.stateHash(), start) << c.what;
        c.change(w);
        EXPECT_NE(w.space.stateHash(), start) << c.what;
        if (!c.undo) continue;
        c.undo(w);
        // Back at the old values the hash must be the old one too: it reflects the present state,
        // not the history of changes.
        EXPECT_EQ(w.space.stateHash(), start) << c.what;
    }
    // A timer is told apart by its part, its period and how soon it runs.
    auto withTimer = [](int part, std::uint64_t period, int stepsFirst) {
        World w;
        for (int i = 0; i < stepsFirst; ++i) w.space.update();
        w.space.setStepInterval(period, w.space.optics[part], [] {});
        // Every world ends after three updates in total, so only the timer differs. Set before the
        // first update, a period of 25 has 22 steps left here; set after one update, it has 23.
        for (int i = stepsFirst; i < 3; ++i) w.space.update();
        return w.space.stateHash();
    };
    EXPECT_EQ(withTimer(1, 25, 0), withTimer(1, 25, 0));
    EXPECT_NE(withTimer(1, 25, 0), withTimer(0, 25, 0)) << "another part";
    EXPECT_NE(withTimer(1, 25, 0), withTimer(1, 24, 0)) << "another period";
    EXPECT_NE(withTimer(1, 25, 0), withTimer(1, 25, 1)) << "due a step later";
}

}  // namespace
}  // namespace lumora::test
