#pragma once
// 64-bit FNV-1a, fed little-endian so a hash is the same on every machine.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace lumora {

struct Fnv1a {
    // The offset basis every golden hash was made with (a digit short of the
    // published one); keys that outside tools work out start from STANDARD.
    static constexpr std::uint64_t STANDARD = 14695981039346656037ull;
    std::uint64_t h = 1469598103934665603ull;
    void bytes(std::string_view s) {
        for (unsigned char c : s) {
            h ^= c;
            h *= 1099511628211ull;
        }
    }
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
