#include "managers/scramble.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

TEST(Scramble, RaisesEachUnitByItsPositionModuloThePeriod) {
    EXPECT_EQ(scrambleText("aaaaaaa", 5), "abcdeab");
    EXPECT_EQ(scrambleText("", 5), "");
    // Beyond ASCII the stored text is still UTF-8: '~' + 4 is U+0082.
    EXPECT_EQ(scrambleText("~~~~~", 5), "~\x7f\xc2\x80\xc2\x81\xc2\x82");
}

TEST(Scramble, AsciiTextOfAnyPeriodIsEachByteRaisedAsOneCodePoint) {
    std::string ascii;
    for (int rep = 0; rep < 3; ++rep)
        for (int c = 0; c < 0x80; ++c) ascii.push_back(char(c));
    for (int period : {1, 2, 5, 64, 65, 300}) {
        std::string want;
        for (std::size_t i = 0; i < ascii.size(); ++i) {
            const unsigned u = unsigned(ascii[i]) + unsigned(i % std::size_t(period));
            if (u < 0x80) want.push_back(char(u));
            else want += {char(0xC0 | (u >> 6)), char(0x80 | (u & 0x3F))};
        }
        EXPECT_EQ(scrambleText(ascii, period), want) << "period " << period;
        EXPECT_EQ(unscrambleText(want, period), ascii) << "period " << period;
    }
}

TEST(Scramble, RoundTripsAnyText) {
    for (const std::string& text : {std::string("{\"init\":true,\"language\":\"_en\"}"), std::string("Привет, 世界 €"),
                                   std::string("emoji \xF0\x9F\x98\x80 end"), std::string(1, '\0') + "x"}) {
        const auto back = unscrambleText(scrambleText(text, 5), 5);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(*back, text);
    }
}

TEST(Scramble, RefusesTextsNoWriterCouldHaveMade) {
    const std::string cases[] = {
        "\xff\xfe",                // not UTF-8
        "ab\xc3",                  // cut in the middle of a character
        "\xc0\xaf",                // overlong form
        std::string("a\0", 2),     // lowered below zero at position 1
        "\xed\xb0\x80",            // a lone low surrogate at position 0
        "\xed\xa0\x80z",           // a high surrogate followed by no low one
    };
    for (const auto& c : cases) EXPECT_FALSE(unscrambleText(c, 5)) << testing::PrintToString(c);
}

}  // namespace
}  // namespace lumora
