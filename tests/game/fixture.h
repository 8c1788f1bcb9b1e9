#pragma once
// Shared helpers for the core's tests: a space (which keeps its own time)
// with a seeded or scripted random source, and shortcuts for placing photons.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/random.h"
#include "game/game.h"

namespace lumora::test {

// Hands out the queued values in order; 0.5 once they run out (also during
// the 512 draws of the space's construction).
class ScriptedRandom final : public Random {
public:
    std::deque<double> values;
    int draws = 0;
    double uniform() override {
        ++draws;
        if (values.empty()) return 0.5;
        double v = values.front();
        values.pop_front();
        return v;
    }
    void push(std::initializer_list<double> v) { values.insert(values.end(), v); }
};

struct RecordingSounds final : SoundRequests {
    std::vector<std::string> names;
    void playSound(std::string_view n) override { names.emplace_back(n); }
};

struct CountingEmission final : EmissionCounter {
    int count = 0;
    void photonEmitted() override { ++count; }
};

struct RecordingLayer final : PhotonLayer {
    std::vector<const Photon*> added, removed;
    int updates = 0;
    void addPhotonSprite(Photon& p) override { added.push_back(&p); }
    void removePhotonSprite(Photon& p) override { removed.push_back(&p); }
    void update() override { ++updates; }
};

template <class Rng = ScriptedRandom>
struct SpaceFixtureT : ::testing::Test {
    Rng rng;
    std::unique_ptr<Space> space;
    RecordingSounds sounds;
    std::vector<std::string> events;

    SpaceFixtureT() { make(1024, 768); }
    void make(unsigned w, unsigned h) {
        space.reset();
        space = std::make_unique<Space>(rng);
        space->init(w, h);
        space->setSoundRequests(&sounds);
        space->addEventListener(SpaceEvent::ALL_RECEIVERS_READY,
                                [this](const SpaceEvent& e) { events.emplace_back(e.type); });
        space->addEventListener(SpaceEvent::RECEIVERS_NOT_READY,
                                [this](const SpaceEvent& e) { events.emplace_back(e.type); });
    }
    // Creates a photon with the full protocol (drawing, then the list).
    Photon& shoot(double x, double y, double a, double s, std::uint32_t c = Space::WHITE) {
        Photon& p = space->createPhoton(x, y, a, s, c);
        space->addPhoton(p);
        return p;
    }
    // A photon whose last step ran from (ox, oy) to (x, y).
    Photon& stepped(double ox, double oy, double x, double y, double a, double s = 1,
                    std::uint32_t c = Space::WHITE) {
        Photon& p = shoot(x, y, a, s, c);
        p.oldx = ox;
        p.oldy = oy;
        return p;
    }
    template <class T, class... A>
    T* add(A&&... args) {
        return space->add(std::make_unique<T>(std::forward<A>(args)...));
    }
};

using SpaceFixture = SpaceFixtureT<ScriptedRandom>;

struct SeededRandom final : Random {
    Xoshiro256 x{12345};
    double uniform() override { return x.uniform(); }
};
using SeededSpaceFixture = SpaceFixtureT<SeededRandom>;

}  // namespace lumora::test
