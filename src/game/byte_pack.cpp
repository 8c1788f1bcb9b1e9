/*
 * Compresses bytes by replacing repeats with references to earlier bytes, and expands them again.
 * packBytes finds repeats through hash chains and writes two kinds of item: a control byte below
 * 0x80, followed by that many plus one literal bytes, or one from 0x80 up, followed by a two-byte
 * offset, low byte first. The prefix only serves as earlier text to refer to and isn't stored, so
 * unpackBytes needs the same one.
 */
#include "game/byte_pack.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lumora {

namespace {
constexpr std::size_t MIN_MATCH = 3;
// The length less 3 has to fit the low seven bits of the control byte, so a match covers 3 to 130
// bytes.
constexpr std::size_t MAX_MATCH = 0x7F + MIN_MATCH;
constexpr std::size_t MAX_LITERALS = 0x80;
constexpr std::size_t WINDOW = 0xFFFF;
constexpr std::size_t HASH_BITS = 13;
// Candidates tried per position: enough for JSON's repeated keys, and it
// keeps packing a worst-case input linear.
constexpr int CHAIN_STEPS = 32;

std::uint32_t hash3(const unsigned char* p) {
    const std::uint32_t v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
    // The top 13 bits pick one of 8192 slots; different triples can share a slot, so packBytes
    // still compares the bytes.
    return (v * 2654435761u) >> (32 - HASH_BITS);
}

void flushLiterals(std::string& out, std::string_view in, std::size_t from, std::size_t to) {
    while (from < to) {
        const std::size_t n = std::min(MAX_LITERALS, to - from);
        out += char(n - 1);
        out.append(in.substr(from, n));
        from += n;
    }
}
}  // namespace

std::string packBytes(std::string_view text, std::string_view prefix) {
    std::string out;
    const std::string whole = std::string(prefix) + std::string(text);
    const std::string_view in = whole;
    const auto* data = reinterpret_cast<const unsigned char*>(in.data());
    const std::size_t n = in.size();
    std::vector<std::int64_t> head(std::size_t(1) << HASH_BITS, -1), prev(n, -1);
    std::size_t literalStart = prefix.size(), i = prefix.size();
    const auto insert = [&](std::size_t at) {
        if (at + MIN_MATCH > n) return;
        const std::uint32_t h = hash3(data + at);
        prev[at] = head[h];
        head[h] = std::int64_t(at);
    };
    for (std::size_t k = 0; k < prefix.size(); ++k) insert(k);
    while (i < n) {
        std::size_t bestLen = 0, bestOff = 0;
        if (i + MIN_MATCH <= n) {
            std::int64_t cand = head[hash3(data + i)];
            for (int step = 0; cand >= 0 && step < CHAIN_STEPS; ++step, cand = prev[std::size_t(cand)]) {
                const std::size_t c = std::size_t(cand), off = i - c;
                // Chains run from newer to older positions, so the offsets further along are
                // larger still.
                if (off > WINDOW) break;
                std::size_t len = 0;
                const std::size_t limit = std::min(MAX_MATCH, n - i);
                while (len < limit && data[c + len] == data[i + len]) ++len;
                if (len > bestLen) {
                    bestLen = len;
                    bestOff = off;
                    if (len == limit) break;
                }
            }
        }
        if (bestLen >= MIN_MATCH) {
            // Waiting literals go out before the match to keep the order: "aaaaa" without a prefix
            // gives 00 a, then 81 01 00, a match of 4 at offset 1.
            flushLiterals(out, in, literalStart, i);
            out += char(0x80 + (bestLen - MIN_MATCH));
            out += char(bestOff & 0xFF);
            out += char(bestOff >> 8);
            for (std::size_t k = 0; k < bestLen; ++k) insert(i + k);
            i += bestLen;
            literalStart = i;
        } else {
            insert(i);
            ++i;
        }
    }
    flushLiterals(out, in, literalStart, n);
    return out;
}

std::optional<std::string> unpackBytes(std::string_view packed, std::size_t maxOut, std::string_view prefix) {
    std::string out(prefix);
    // The caller's limit counts unpacked text alone, while out already holds the prefix.
    maxOut += prefix.size();
    std::size_t i = 0;
    while (i < packed.size()) {
        const unsigned c = static_cast<unsigned char>(packed[i++]);
        if (c < 0x80) {
            const std::size_t len = c + 1;
            if (packed.size() - i < len || out.size() + len > maxOut) return std::nullopt;
            out.append(packed.substr(i, len));
            i += len;
            continue;
        }
        if (packed.size() - i < 2) return std::nullopt;
        const std::size_t len = c - 0x80 + MIN_MATCH;
        const std::size_t off = std::size_t(static_cast<unsigned char>(packed[i])) |
                                std::size_t(static_cast<unsigned char>(packed[i + 1])) << 8;
        i += 2;
        if (off == 0 || off > out.size() || out.size() + len > maxOut) return std::nullopt;
        // Byte by byte: a reference may overlap what it writes (runs).
        const std::size_t from = out.size() - off;
        // With "ab" in out, offset 2 and length 5 append "ababa", reading bytes this same loop
        // wrote.
        for (std::size_t k = 0; k < len; ++k) out += out[from + k];
    }
    return out.substr(prefix.size());
}

}  // namespace lumora
