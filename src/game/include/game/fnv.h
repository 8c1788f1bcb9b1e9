#pragma once
// 64-bit FNV-1a, fed little-endian so a hash is the same on every machine.
#include <cstdint>
#include <cstring>

namespace lumora {

struct Fnv1a {
    std::uint64_t h = 1469598103934665603ull;
    void u(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    // memcpy rather than std::bit_cast: the browser toolchain's libc++ lacks it.
    void num(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u(bits);
    }
};

}  // namespace lumora
