#pragma once
// 64-bit FNV-1a, fed little-endian so a hash is the same on every machine.
#include <bit>
#include <cstdint>

namespace lumora {

struct Fnv1a {
    std::uint64_t h = 1469598103934665603ull;
    void u(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    void num(double v) { u(std::bit_cast<std::uint64_t>(v)); }
};

}  // namespace lumora
