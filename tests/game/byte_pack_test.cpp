// The link packer: what goes in comes out, shipped levels shrink, and a
// damaged stream is refused without reading or writing past its bounds.
#include "game/byte_pack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace lumora {
namespace {

namespace fs = std::filesystem;

std::string noise(std::size_t n) {
    std::string s;
    std::uint64_t x = 88172645463325252ull;
    for (std::size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        s += char(x & 0xFF);
    }
    return s;
}

TEST(BytePack, RoundTrips) {
    const std::string cases[] = {
        "",
        "a",
        "abc",
        std::string(1000, 'a'),                 // one byte repeated: overlapping copies
        std::string(200, 'x') + "yz" + std::string(300, 'x'),
        noise(5000),                            // nothing repeats: literal runs only
        noise(70000) + noise(70000),            // a repeat further back than the window
        std::string(1, '\0') + "\x80\xff" + std::string(129, '\x7f'),
    };
    for (const std::string& in : cases) {
        SCOPED_TRACE(in.size());
        const auto out = unpackBytes(packBytes(in), in.size());
        ASSERT_TRUE(out);
        EXPECT_EQ(*out, in);
    }
}

TEST(BytePack, ShippedLevelsShrinkAndComeBack) {
    std::size_t plain = 0, packed = 0, files = 0;
    for (const auto& e : fs::directory_iterator(LUMORA_LEVELS_DIR)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        std::ostringstream ss;
        ss << in.rdbuf();
        const std::string text = nlohmann::json::parse(ss.str()).dump();
        const std::string p = packBytes(text);
        ASSERT_EQ(unpackBytes(p, text.size()), text) << e.path().filename();
        plain += text.size();
        packed += p.size();
        ++files;
    }
    ASSERT_GE(files, 160u);
    // JSON repeats its keys part after part; a packer that found nothing
    // would leave the links three times as long.
    EXPECT_LT(double(packed) / double(plain), 0.65);
    std::printf("shipped levels: %zu bytes minified, %zu packed (%.0f %%)\n", plain, packed, 100.0 * packed / plain);
}

// A prefix both sides know is referred to, not carried, and never output.
TEST(BytePack, APrefixIsReferredToButNotCarried) {
    const std::string prefix = "\"partClassName\":\"Receiver\",";
    const std::string text = "{\"partClassName\":\"Receiver\",\"x\":1}";
    const std::string with = packBytes(text, prefix), without = packBytes(text);
    EXPECT_LT(with.size(), without.size());
    EXPECT_EQ(unpackBytes(with, text.size(), prefix), text);
    // Without the prefix the same stream points before its start.
    EXPECT_FALSE(unpackBytes(with, text.size()));
}

TEST(BytePack, DamagedStreamsAreRefused) {
    struct Case {
        const char* what;
        std::string stream;
        std::size_t maxOut;
    };
    const Case cases[] = {
        {"a reference before the start", std::string("\x80\x01\x00", 3), 100},
        {"a reference of offset 0", std::string("\x02" "abc" "\x80\x00\x00", 7), 100},
        {"a reference further back than written", std::string("\x02" "abc" "\x80\x04\x00", 7), 100},
        {"literals cut short", std::string("\x05" "ab", 3), 100},
        {"a reference cut short", std::string("\x02" "abc" "\x80\x01", 6), 100},
        {"more literals than allowed", std::string("\x02" "abc", 4), 2},
        {"a copy past the cap", std::string("\x00" "a" "\xff\x01\x00", 5), 100},
    };
    for (const Case& c : cases) EXPECT_FALSE(unpackBytes(c.stream, c.maxOut)) << c.what;
}

}  // namespace
}  // namespace lumora
