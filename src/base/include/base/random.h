#pragma once
// The one random source of a run. Seeded runs are reproducible everywhere:
// xoshiro256** whose state is four successive splitmix64 outputs of the seed.
#include <cstdint>
#include <random>

namespace lumora {

class Random {
public:
    virtual ~Random() = default;
    // Uniform on [0, 1).
    virtual double uniform() = 0;
    // A digest of the state that decides the coming draws, for the
    // simulation's state hash; a source that cannot tell gives 0.
    virtual std::uint64_t stateDigest() const { return 0; }
};

inline std::uint64_t splitmix64(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

class Xoshiro256 final : public Random {
public:
    explicit Xoshiro256(std::uint64_t seed) { reseed(seed); }
    // Seeded from the system, for normal play.
    static std::uint64_t systemSeed() {
        std::random_device rd;
        return (std::uint64_t(rd()) << 32) ^ rd();
    }
    void reseed(std::uint64_t seed) {
        std::uint64_t sm = seed;
        for (auto& w : s_) w = splitmix64(sm);
    }
    std::uint64_t next() {
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }
    double uniform() override { return double(next() >> 11) * 0x1.0p-53; }
    std::uint64_t stateDigest() const override {
        std::uint64_t d = 0;
        for (std::uint64_t w : s_) d = (d ^ w) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
        return d;
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t s_[4];
};

}  // namespace lumora
