#include "managers/scramble.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/utf8.h"

namespace lumora {
namespace {

// Decodes UTF-8 into code points. Three-byte forms of surrogates are let
// through, since a scrambled unit may land in that range.
bool decodeUtf8(const std::string& s, std::vector<std::uint32_t>& out) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    out.reserve(n);  // at most one code point a byte
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        std::uint32_t cp;
        int extra;
        if (b0 < 0x80) { cp = b0; extra = 0; }
        else if ((b0 & 0xE0) == 0xC0) { cp = b0 & 0x1F; extra = 1; }
        else if ((b0 & 0xF0) == 0xE0) { cp = b0 & 0x0F; extra = 2; }
        else if ((b0 & 0xF8) == 0xF0) { cp = b0 & 0x07; extra = 3; }
        else return false;
        if (extra > 0 && i + std::size_t(extra) >= n) return false;  // cut short
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        static const std::uint32_t minFor[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < minFor[extra] || cp > 0x10FFFF) return false;  // overlong or out of range
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return true;
}

void toUnits(const std::vector<std::uint32_t>& cps, std::vector<std::uint32_t>& units) {
    units.reserve(cps.size() + cps.size() / 8);
    for (std::uint32_t cp : cps) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            units.push_back(0xD800 + (cp >> 10));
            units.push_back(0xDC00 + (cp & 0x3FF));
        } else {
            units.push_back(cp);
        }
    }
}

}  // namespace

std::string scrambleText(const std::string& text, int period) {
    // What the store writes is ASCII (its JSON escapes the rest): one unit
    // per byte, raised by at most period - 1, so one or two bytes out.
    if (period > 0 && period <= 64 &&
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        // Written through a pointer into room for the worst case: a save
        // is scrambled byte by byte, and appending one char at a time was
        // a good part of its cost.
        std::string out(text.size() * 2, '\0');
        char* w = out.data();
        std::uint32_t shift = 0;
        for (const char c : text) {
            const std::uint32_t u = static_cast<unsigned char>(c) + shift;
            if (u < 0x80) {
                *w++ = char(u);
            } else {
                *w++ = char(0xC0 | (u >> 6));
                *w++ = char(0x80 | (u & 0x3F));
            }
            if (++shift == std::uint32_t(period)) shift = 0;
        }
        out.resize(std::size_t(w - out.data()));
        return out;
    }
    std::vector<std::uint32_t> cps, units;
    if (!decodeUtf8(text, cps)) cps.assign(text.begin(), text.end());  // bytes as they are
    toUnits(cps, units);
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (std::size_t i = 0; i < units.size(); ++i)
        encodeUtf8(units[i] + std::uint32_t(i % std::size_t(period)), out);
    return out;
}

std::optional<std::string> unscrambleText(const std::string& stored, int period) {
    std::vector<std::uint32_t> cps, units;
    if (!decodeUtf8(stored, cps)) return std::nullopt;
    toUnits(cps, units);
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t shift = std::uint32_t(i % std::size_t(period));
        if (units[i] < shift) return std::nullopt;
        const std::uint32_t u = units[i] - shift;
        if (u >= 0xD800 && u < 0xDC00) {  // a high surrogate needs its low partner
            if (i + 1 >= units.size()) return std::nullopt;
            const std::uint32_t shift2 = std::uint32_t((i + 1) % std::size_t(period));
            if (units[i + 1] < shift2) return std::nullopt;
            const std::uint32_t lo = units[i + 1] - shift2;
            if (lo < 0xDC00 || lo >= 0xE000) return std::nullopt;
            encodeUtf8(0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00), out);
            ++i;
        } else if (u >= 0xDC00 && u < 0xE000) {
            return std::nullopt;
        } else {
            encodeUtf8(u, out);
        }
    }
    return out;
}

}  // namespace lumora
