// Levels in links: what goes in comes out, and a damaged link is refused.
#include "game/level_link.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace lumora {
namespace {

// Spaces and line breaks give the encoder something to strip, and the name holds characters
// outside ASCII.
const char* const LEVEL =
    "{\n \"optics\": [{\"partClassName\": \"Mirror\", \"x\": 0.5, \"y\": 0.5, \"radius\": 0.05,"
    " \"angle\": 0.942, \"backState\": 1}],\n \"screenHeight\": 768, \"name\": \"Ünïcode ✓\"\n}\n";

TEST(LevelLink, CarriesTheLevelMinifiedAndUrlSafe) {
    const std::string link = LevelLink::encode(LEVEL);
    EXPECT_EQ(link.rfind("l=2", 0), 0u);
    // The URL-safe base64 alphabet, plus the equals sign of the prefix and the dot before the
    // check.
    EXPECT_EQ(link.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.=", 0),
              std::string::npos);
    const auto text = LevelLink::decode(link);
    ASSERT_TRUE(text);
    // Compared as parsed JSON, since the link carries the minified text and not LEVEL's own bytes.
    EXPECT_EQ(nlohmann::json::parse(*text), nlohmann::json::parse(LEVEL));
    // decode also takes the link with a leading hash sign, and below without "l=", starting at the
    // version digit.
    EXPECT_EQ(LevelLink::decode("#" + link), text);
    EXPECT_EQ(LevelLink::decode(link.substr(2)), text);
}

TEST(LevelLink, EveryLengthRoundTrips) {
    // Base64's three padding cases.
    for (const char* level : {"{}", "{ }", "[1]", "[12]", "{\"a\":1}"}) {
        const auto text = LevelLink::decode(LevelLink::encode(level));
        ASSERT_TRUE(text) << level;
        EXPECT_EQ(nlohmann::json::parse(*text), nlohmann::json::parse(level));
    }
}

TEST(LevelLink, DamagedLinksAreRefusedWithAReason) {
    const std::string good = LevelLink::encode(LEVEL);
    std::string flipped = good;
    // Position 10 lies in the packed text. The replacement always differs and stays within the
    // alphabet, so the refusal cannot come from an illegal character.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        std::string link;
    };
    // Each link breaks in its own way: the other version keeps a valid body and check, and the too
    // long one exceeds the limit by the three characters of its prefix. encode accepts text that
    // is no JSON; decode must refuse it.
    const Case cases[] = {
        {"empty", ""},
        {"another version", "l=9" + good.substr(3)},
        {"cut short", good.substr(0, good.size() - 20)},
        {"a character changed", flipped},
        {"not base64", "l=2*!?." + std::string(16, '0')},
        {"no check", good.substr(0, good.rfind('.'))},
        {"too long", "l=2" + std::string(LevelLink::MAX_LINK_CHARS, 'A')},
        {"no JSON", LevelLink::encode("not a level")},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a reason left by an earlier one cannot pass for this one's.
        std::string why;
        EXPECT_FALSE(LevelLink::decode(c.link, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST(LevelLink, EveryShippedLevelTravelsPackedAndComesBack) {
    std::size_t plainChars = 0, linkChars = 0, levels = 0;
    for (const auto& e : std::filesystem::directory_iterator(LUMORA_LEVELS_DIR)) {
        // The solutions file shares the directory but is not a level.
        if (e.path().extension() != ".json" || e.path().filename() == "solutions.json") continue;
        std::ifstream in(e.path());
        std::ostringstream ss;
        ss << in.rdbuf();
        const std::string minified = nlohmann::json::parse(ss.str()).dump();
        const std::string link = LevelLink::encode(ss.str());
        ASSERT_EQ(LevelLink::decode(link), minified) << e.path().filename();
        // Unpadded base64 length, rounded up: 3 bytes give 4 characters, 4 give 6, 5 give 7.
        plainChars += (minified.size() * 4 + 2) / 3;  // version 1: the text's base64
        linkChars += link.size();
        ++levels;
    }
    ASSERT_EQ(levels, 160u);
    std::printf("160 level links: %zu characters packed, %zu plain (%.0f %%)\n", linkChars, plainChars,
                100.0 * linkChars / plainChars);
    // The bound holds for the sum over all levels; a single short level may pack worse.
    EXPECT_LT(double(linkChars) / double(plainChars), 0.5);
}

// Links made before texts were packed ("l=1", the minified text itself) open
// as they did.
TEST(LevelLink, PlainLinksStillOpen) {
    const std::string plain = R"({"optics":[],"screenHeight":768})";
    const std::string packed = LevelLink::encode(plain);
    // The check is borrowed from a packed link of the same text, which works because both versions
    // share the check for equal text.
    const std::string check = packed.substr(packed.rfind('.'));
    // Base64 of the minified text, as version 1 wrote it.
    const auto text = LevelLink::decode("l=1eyJvcHRpY3MiOltdLCJzY3JlZW5IZWlnaHQiOjc2OH0" + check);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, plain);
}

}  // namespace
}  // namespace lumora
