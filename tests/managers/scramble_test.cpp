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
