/*
 * Checks UTF-8 decoding, text layout and font loading against a font with round measures, so
 * expected positions can be worked out by hand. At size 16 a line of n plain letters is visibly
 * 10n - 1 wide: n - 1 advances of 10, an offset of 1 and a box of 8. The Layout tests pass text, a
 * box and a format to layoutText and read back glyph positions, line numbers and the overall size.
 */
#include "platform/text_layout.h"

#include <gtest/gtest.h>

#include <fstream>

#include "test_assets.h"

namespace lumora {
namespace {

// Each byte that cannot be decoded gives one U+FFFD and decoding resumes at the next byte, so the
// three bytes of an encoded surrogate give three replacements. Literals such as "\x80" "b" are
// split because a hex escape would otherwise take in the following letter.
TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case { const char* name; std::string in; std::u32string out; };
    const Case cases[] = {
        {"ascii", "Az", U"Az"},
        {"cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8", U"\u041F\u0440\u0438"},  // При
        {"chinese", "\xE4\xBD\xA0\xE5\xA5\xBD", U"\u4F60\u597D"},           // 你好
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"lone continuation", "a\x80" "b", U"a\uFFFDb"},
        {"truncated", "\xE4\xBD", U"\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past unicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"bad lead", "\xFF" "x", U"\uFFFDx"},
        {"empty", "", U""},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.in), c.out) << c.name;
}

// Holds a freshly parsed test font for each test, with helpers for a top-left format and for
// reading one line back.
class Layout : public ::testing::Test {
protected:
    BitmapFont font = test::testFont();
    // Top-left alignment makes positions count from the corner of the box; a default TextFormat
    // centres both ways.
    TextFormat left() {
        TextFormat f;
        f.hAlign = HAlign::Left;
        f.vAlign = VAlign::Top;
        return f;
    }
    // Collects the characters of one line in glyph order. Spaces leave no glyph in the layout, so
    // "c a" reads back as "ca".
    static std::u32string lineText(const TextLayout& l, int line) {
        std::u32string s;
        for (const auto& g : l.glyphs)
            if (g.line == line) s.push_back(g.cp);
        return s;
    }
};

TEST_F(Layout, PlacesGlyphsByAdvanceOffsetAndKerning) {
    TextLayout l = layoutText(font, "AB", 200, 100, left());
    ASSERT_EQ(l.glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(l.glyphs[0].x, 1);   // xoff
    EXPECT_FLOAT_EQ(l.glyphs[0].y, 4);   // yoff
    EXPECT_FLOAT_EQ(l.glyphs[1].x, 11);  // adv 10 + xoff
    EXPECT_FLOAT_EQ(l.glyphs[0].w, 8);
    EXPECT_FLOAT_EQ(l.glyphs[0].srcW, 8);
    EXPECT_FLOAT_EQ(l.width, 19);        // visible right edge of the B
    TextLayout kerned = layoutText(font, "AV", 200, 100, left());
    EXPECT_FLOAT_EQ(kerned.glyphs[1].x, 8);  // 10 - 3 + 1
    TextFormat noKern = left();
    noKern.kerning = false;
    EXPECT_FLOAT_EQ(layoutText(font, "AV", 200, 100, noKern).glyphs[1].x, 11);
}

TEST_F(Layout, ScalesToTheRequestedSize) {
    TextFormat f = left();
    f.size = 32;
    TextLayout l = layoutText(font, "AB", 400, 100, f);
    // The scale is the requested 32 over the font's 16. It applies to advance and offset alike, so
    // B sits at (10 + 1) * 2 = 22.
    EXPECT_FLOAT_EQ(l.scale, 2);
    EXPECT_FLOAT_EQ(l.glyphs[1].x, 22);
    EXPECT_FLOAT_EQ(l.glyphs[1].w, 16);
    EXPECT_FLOAT_EQ(l.height, 40);
    EXPECT_FLOAT_EQ(l.glyphs[1].srcW, 8) << "the source stays in page pixels";
}

TEST_F(Layout, BreaksAtNewlinesAndWrapsAtSpaces) {
    TextLayout l = layoutText(font, "ab\ncd", 200, 100, left());
    EXPECT_EQ(l.lines, 2);
    // Index 2 is the "c", because the newline produces no glyph.
    EXPECT_FLOAT_EQ(l.glyphs[2].y, 20 + 4);
    EXPECT_FLOAT_EQ(l.glyphs[2].x, 1);
    // 45 px box: "aaa bbb" is 69 px wide, so "bbb" goes to line 2 and the
    // space it broke at takes no room.
    TextLayout w = layoutText(font, "aaa bbb cc", 45, 100, left());
    ASSERT_EQ(w.lines, 3);
    EXPECT_EQ(lineText(w, 0), U"aaa");
    EXPECT_EQ(lineText(w, 1), U"bbb");
    EXPECT_EQ(lineText(w, 2), U"cc");
    // The overall width is that of the widest line, "aaa", at 3 * 10 - 1.
    EXPECT_FLOAT_EQ(w.width, 29);
    TextFormat noWrap = left();
    noWrap.wrap = false;
    // Without wrapping the text stays on one line although it is 99 wide in a 45 px box.
    EXPECT_EQ(layoutText(font, "aaa bbb cc", 45, 100, noWrap).lines, 1);
}

TEST_F(Layout, NoBreakSpaceKeepsItsNeighboursOnOneLine) {
    // "c a bb" in 45 px: "bb" overflows. With a plain space before "bb" the
    // line breaks there; a no-break space moves "a" down with it.
    TextLayout plain = layoutText(font, "c a bb", 45, 100, left());
    ASSERT_EQ(plain.lines, 2);
    EXPECT_EQ(lineText(plain, 0), U"ca");
    EXPECT_EQ(lineText(plain, 1), U"bb");
    TextLayout joined = layoutText(font, "c a\u00a0bb", 45, 100, left());
    ASSERT_EQ(joined.lines, 2);
    EXPECT_EQ(lineText(joined, 0), U"c");
    // Only the first and last characters are compared, so the test does not depend on whether the
    // no-break space leaves a glyph.
    EXPECT_EQ(lineText(joined, 1).substr(0, 1), U"a");
    EXPECT_EQ(lineText(joined, 1).back(), U'b');
}

// With no space to break at, the line is cut where it overflows: "abc" is 29 wide, "abcd" would be
// 39 in a 35 px box.
TEST_F(Layout, LongWordsBreakBetweenCharacters) {
    TextLayout l = layoutText(font, "abcdefgh", 35, 100, left());
    EXPECT_EQ(l.lines, 3);
    EXPECT_EQ(lineText(l, 0), U"abc");
    EXPECT_EQ(lineText(l, 2), U"gh");
}

TEST_F(Layout, ChineseWrapsBetweenSignsButNotBeforeClosingPunctuation) {
    // Each sign advances 16 and is 14 wide plus 1 offset: 3 fit in 48 px.
    TextLayout l = layoutText(font, "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C", 48, 100, left());
    // Three signs reach 16 * 2 + 1 + 14 = 47, and a fourth would reach 63.
    ASSERT_EQ(l.lines, 2);
    EXPECT_EQ(lineText(l, 0), U"\u4F60\u597D\u4E16");
    EXPECT_EQ(lineText(l, 1), U"\u754C");
    // "你好世。": the full stop may not start a line, so 世 moves down with it.
    TextLayout p = layoutText(font, "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE3\x80\x82", 48, 100, left());
    ASSERT_EQ(p.lines, 2);
    EXPECT_EQ(lineText(p, 1), U"\u4E16\u3002");
}

TEST_F(Layout, CentresEachLineAndTheBlock) {
    TextFormat f;  // centre, centre
    TextLayout l = layoutText(font, "ab\nabcd", 100, 100, f);
    ASSERT_EQ(l.lines, 2);
    // Line widths 19 and 39: lefts (100-19)/2 and (100-39)/2; block 40 high.
    EXPECT_FLOAT_EQ(l.glyphs[0].x, 40.5f + 1);
    EXPECT_FLOAT_EQ(l.glyphs[2].x, 30.5f + 1);
    EXPECT_FLOAT_EQ(l.glyphs[0].y, 30 + 4);
    f.hAlign = HAlign::Right;
    f.vAlign = VAlign::Bottom;
    TextLayout r = layoutText(font, "ab", 100, 100, f);
    // "ab" is 19 wide, so it starts at 81 and the b covers 92 to 100: the visible edge touches the
    // box, not the advance.
    EXPECT_FLOAT_EQ(r.glyphs[1].x + r.glyphs[1].w, 100);
    EXPECT_FLOAT_EQ(r.glyphs[0].y, 80 + 4);
}

TEST_F(Layout, ShrinksToFitTheBox) {
    TextFormat f = left();
    f.size = 32;
    f.autoScale = true;
    f.wrap = false;
    // At 32 px "abcdef" is 118 wide; in 60 px it fits at 16 (59 wide), not 17.
    TextLayout l = layoutText(font, "abcdef", 60, 100, f);
    EXPECT_TRUE(l.fits);
    // The exact limit would be about 16.27, so 16 shows that the result is a whole size.
    EXPECT_FLOAT_EQ(l.size, 16);
    EXPECT_LE(l.width, 60);
    f.autoScale = false;
    TextLayout over = layoutText(font, "abcdef", 60, 100, f);
    EXPECT_FALSE(over.fits);
    // Without autoScale the size is left alone and the overflow is only reported through fits.
    EXPECT_FLOAT_EQ(over.size, 32);
    // With wrapping the height limits too: three lines do not fit 30 px.
    TextFormat wrapFit = left();
    wrapFit.autoScale = true;
    TextLayout w = layoutText(font, "aaa bbb ccc", 45, 30, wrapFit);
    // At 16 px the three lines are 60 high. A smaller size also lets more words share a line: at
    // 10 px "aaa bbb" is about 43 wide, leaving two lines of 12.5 each.
    EXPECT_TRUE(w.fits);
    EXPECT_LE(w.height, 30);
    EXPECT_LT(w.size, 16);
}

TEST_F(Layout, ImpossibleFitStopsAtSizeOne) {
    TextFormat f = left();
    f.autoScale = true;
    // Even at size 1 the text is about 1.8 wide, so shrinking must end there and report failure
    // instead of going on towards zero.
    TextLayout l = layoutText(font, "abc", 0.5f, 0.5f, f);
    EXPECT_FALSE(l.fits);
    EXPECT_FLOAT_EQ(l.size, 1);
}

TEST_F(Layout, MissingGlyphsAreSkippedAndEmptyTextIsEmpty) {
    TextLayout l = layoutText(font, "a\xF0\x9F\x98\x80" "b", 200, 100, left());
    ASSERT_EQ(l.glyphs.size(), 2u);
    // The emoji is not in the font and adds no advance, so b stands where it would directly after
    // a.
    EXPECT_FLOAT_EQ(l.glyphs[1].x, 11);
    TextLayout e = layoutText(font, "", 200, 100, left());
    EXPECT_TRUE(e.glyphs.empty());
    EXPECT_TRUE(e.fits);
    // Both bytes decode to U+FFFD, which this font does not have either.
    TextLayout bad = layoutText(font, "\xFF\xFE", 200, 100, left());
    EXPECT_TRUE(bad.glyphs.empty());
    // A default font has no size to scale from, so the layout must come back empty instead of
    // dividing by zero.
    BitmapFont broken;  // size 0
    EXPECT_TRUE(layoutText(broken, "abc", 100, 100).glyphs.empty());
}

TEST_F(Layout, CyrillicUsesItsGlyphs) {
    TextLayout l = layoutText(font, "\xD0\x9F\xD1\x80\xD0\xB8", 200, 100, left());
    ASSERT_EQ(l.glyphs.size(), 3u);
    EXPECT_EQ(l.glyphs[0].cp, U'\u041F');
}

TEST(Font, LoadsFromAFileWithItsPage) {
    test::TempDir dir;
    {
        // The unnamed stream is closed at the semicolon, before load opens the same file.
        std::ofstream(dir.file("f.json")) << test::testFontJson();
    }
    TextureRegion page;
    page.name = "white";
    page.w = page.frameW = 16;
    auto f = BitmapFont::load(dir.file("f.json"), &page);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->pageRegion.name, "white");
    // The page region is optional: the font loads without one.
    EXPECT_TRUE(BitmapFont::load(dir.file("f.json"), nullptr));
    std::string error;
    EXPECT_FALSE(BitmapFont::load(dir.file("missing.json"), &page, &error));
    EXPECT_FALSE(error.empty());
}

TEST(Font, ParsesTheDescriptionAndRejectsBrokenOnes) {
    BitmapFont f = test::testFont();
    EXPECT_EQ(f.face, "test");
    EXPECT_EQ(f.page, "white");
    EXPECT_FLOAT_EQ(f.lineHeight, 20);
    ASSERT_NE(f.glyph('A'), nullptr);
    EXPECT_FLOAT_EQ(f.glyph('A')->adv, 10);
    EXPECT_FLOAT_EQ(f.kern('A', 'V'), -3);
    // Kerning pairs are ordered, so the entry for A then V says nothing about V then A.
    EXPECT_FLOAT_EQ(f.kern('V', 'A'), 0);
    EXPECT_FALSE(BitmapFont::parse("[]"));
    EXPECT_FALSE(BitmapFont::parse(R"({"size": 0, "chars": {}})"));
    EXPECT_FALSE(BitmapFont::parse(R"({"size": 10})"));
    // Bad entries are dropped one by one without rejecting the font. "x" is no number and 99999999
    // lies above the last Unicode code point, 1114111, which leaves 66. The kerning pair 65, 66 is
    // kept although 65 has no glyph here.
    auto odd = BitmapFont::parse(R"({"size": 10, "chars": {"x": {}, "99999999": {}, "66": {"w": 1, "h": 1}},
                                     "kerning": [[1, 2], "x", [65, 66, 1]]})");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->chars.size(), 1u);
    EXPECT_EQ(odd->kerning.size(), 1u);
}

}  // namespace
}  // namespace lumora
