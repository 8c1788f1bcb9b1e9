#pragma once
// Small numeric helpers shared by the simulation: the cyclic table of
// pre-drawn random numbers and the integer conversions that the level data
// relies on.
#include <cmath>
#include <cstdint>

namespace lumora {

class Random;

// The cyclic table of pre-drawn random numbers shared by emitters,
// luminophores and directors. Each space holds its own, so two worlds in one
// process never share a cursor.
struct RandomTable {
    static constexpr int maxRandom = 512;
    double randomValues[maxRandom] = {};
    int randomCount = 0;

    // Fills the table from rng (maxRandom draws) and rewinds the cursor.
    void fill(Random& rng);

    // The next value of the table; the first call after fill() returns the
    // table's second value, and every user shares the one cursor.
    double pseudoRandom() {
        if (++randomCount >= maxRandom) randomCount = 0;
        return randomValues[randomCount];
    }
};

struct math {
    static double abs(double x) { return x <= 0 ? -x : x; }

    // Truncation towards zero into a 32-bit integer, wrapping modulo 2^32;
    // NaN and infinities give 0. Never undefined behaviour, whatever the level
    // file holds.
    static std::int32_t toInt32(double v) {
        if (v > -2147483648.0 && v < 2147483648.0) return static_cast<std::int32_t>(v);
        if (!std::isfinite(v)) return 0;
        double m = std::fmod(std::trunc(v), 4294967296.0);
        if (m < 0) m += 4294967296.0;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(m));
    }
    static std::uint32_t toUint32(double v) { return static_cast<std::uint32_t>(toInt32(v)); }
};

}  // namespace lumora
