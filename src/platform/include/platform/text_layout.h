#pragma once
// Text layout as a pure function: UTF-8 in, glyph boxes out. No GL.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"
#include "platform/font.h"

namespace lumora {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct TextFormat {
    float size = 0;          // font size in box pixels; 0 = the font's own size
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Center;
    bool wrap = true;        // break lines to fit the box width
    bool autoScale = false;  // shrink the size until the text fits the box
    bool kerning = true;
    float leading = 0;       // extra space between lines, in font pixels
};

struct PlacedGlyph {
    char32_t cp = 0;
    float x = 0, y = 0, w = 0, h = 0;  // box coordinates, scaled
    float srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // page-frame pixels
    int line = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    float scale = 1;          // box pixels per font pixel
    float size = 0;           // the size finally used
    int lines = 0;
    float width = 0, height = 0;  // the laid-out text block, box pixels
    bool fits = true;         // the block fits inside the box
};

// Decodes UTF-8; malformed bytes become U+FFFD, so no input can crash layout.
std::u32string decodeUtf8(std::string_view text);

// Lays out text in a boxW × boxH box. Lines break at "\n", and when wrapping,
// after spaces and between characters of scripts written without spaces
// (CJK); a word wider than the box breaks between characters. Characters
// the font lacks are skipped. With autoScale the size drops one box pixel
// at a time until the block fits (never below 1).
TextLayout layoutText(const BitmapFont& font, std::string_view utf8, float boxW, float boxH,
                      const TextFormat& format = {});

}  // namespace lumora
