/*
 * Turns UTF-8 text into glyph rectangles placed inside a box. layoutText decodes the text once,
 * then feeds it character by character to an Arranger, which works in unscaled font pixels and
 * splits lines as they overflow. With autoScale the whole arrangement is repeated at a smaller
 * size until it fits or the size reaches 1. Only the final pass is aligned, scaled and written out
 * as glyphs.
 */
#include "platform/text_layout.h"

#include <algorithm>
#include <cmath>

namespace lumora {

// A bad sequence doesn't stop decoding: it yields U+FFFD and moves on by one byte, so the bytes
// after it get their own chance. E2 82 AC gives 2, then 2*64+2=130, then 130*64+44=8364, which is
// U+20AC. C0 80 decodes to 0, below its minimum 0x80, and becomes two U+FFFD.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        int len = 0;
        char32_t cp = 0, min = 0;
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2; cp = c & 0x1F; min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3; cp = c & 0x0F; min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4; cp = c & 0x07; min = 0x10000;
        }
        // len stays 0 for a stray continuation byte or an invalid lead byte; the end test stops a
        // cut-off sequence from reading past the buffer.
        bool ok = len > 0 && i + std::size_t(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not text.
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (ok) {
            out.push_back(cp);
            i += std::size_t(len);
        } else {
            out.push_back(0xFFFD);
            ++i;
        }
    }
    return out;
}

namespace {

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }
// A line may break after these; the no-break space joins its neighbours (a
// Polish one-letter word to the next, a dash to the word before it).
bool breaksAfter(char32_t c) { return isSpace(c) && c != 0xA0; }

// Scripts written without spaces: a line may break between any two of these.
bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not start a line.
bool noBreakBefore(char32_t c) {
    switch (c) {
        case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF01: case 0xFF1F: case 0xFF1A:
        case 0xFF1B: case 0xFF09: case 0x300D: case 0x300F: case 0x3011: case 0x300B:
        case ',': case '.': case '!': case '?': case ':': case ';': case ')':
            return true;
        default:
            return false;
    }
}

// One character on a line; x and adv are in font pixels, and x excludes the glyph's own xoff.
struct Item {
    char32_t cp;
    float x;
    float adv;
    const Glyph* g;  // null for a space the font lacks
};

using Line = std::vector<Item>;

// Right edge of the ink rather than of the advance, so spacing after the last glyph doesn't count
// towards width or overflow.
float visibleRight(const Item& it) { return it.g ? it.x + it.g->xoff + it.g->w : it.x; }

float lineWidth(const Line& line) {
    float w = 0;
    for (const Item& it : line)
        if (!isSpace(it.cp) && it.g) w = std::max(w, visibleRight(it));
    return w;
}

struct Arranger {
    const BitmapFont& font;
    const TextFormat& fmt;
    float maxW;  // font pixels; infinite without wrapping
    std::vector<Line> lines{1};

    float kern(char32_t a, char32_t b) const { return fmt.kerning && a ? font.kern(a, b) : 0.0f; }

    // Positions items of a line anew from pen 0 (after moving them).
    void repen(Line& line) const {
        float pen = 0;
        char32_t prev = 0;
        for (Item& it : line) {
            it.x = pen + kern(prev, it.cp);
            pen = it.x + it.adv;
            prev = it.cp;
        }
    }

    static bool canBreakBefore(const Line& line, std::size_t i, char32_t cp) {
        if (i == 0 || isSpace(cp) || noBreakBefore(cp)) return false;
        const char32_t before = line[i - 1].cp;
        return breaksAfter(before) || isCjk(before) || isCjk(cp);
    }

    void add(char32_t cp) {
        if (cp == '\n') {
            lines.emplace_back();
            return;
        }
        if (cp == '\r') return;
        const Glyph* g = font.glyph(cp);
        float adv;
        if (g) adv = g->adv;
        else if (isSpace(cp)) adv = font.size * 0.25f;  // a font without a space glyph still spaces words
        else return;                                     // missing glyph: skipped
        Line* line = &lines.back();
        const float pen = line->empty() ? 0 : line->back().x + line->back().adv;
        Item item{cp, pen + kern(line->empty() ? 0 : line->back().cp, cp), adv, g};
        // Wrapping needs a visible item already on the line, so a glyph wider than the box stays
        // where it is instead of leaving an empty line before it.
        const bool overflows = !isSpace(cp) && g && visibleRight(item) > maxW &&
                               std::any_of(line->begin(), line->end(), [](const Item& i) { return !isSpace(i.cp); });
        if (overflows) {
            // The last place the line may break, else right here (a word
            // wider than the box breaks between characters).
            std::size_t at = line->size();
            if (!canBreakBefore(*line, at, cp)) {
                // With "aa bb" on the line and "c" arriving, the search steps back from index 4 to
                // 3, where the item before is a space. "bb" moves down, the space is trimmed from
                // "aa", and "c" joins "bb". Reaching 0 means no break was found, so only the new
                // character moves.
                std::size_t k = at - 1;
                while (k > 0 && !canBreakBefore(*line, k, (*line)[k].cp)) --k;
                if (k > 0) at = k;
            }
            Line moved(line->begin() + std::ptrdiff_t(at), line->end());
            line->erase(line->begin() + std::ptrdiff_t(at), line->end());
            while (!line->empty() && isSpace(line->back().cp)) line->pop_back();
            lines.push_back(std::move(moved));
            // push_back may reallocate lines, so the old pointer can't be used any more.
            line = &lines.back();
            repen(*line);
            const float p = line->empty() ? 0 : line->back().x + line->back().adv;
            item.x = p + kern(line->empty() ? 0 : line->back().cp, cp);
        }
        line->push_back(item);
    }
};

}  // namespace

TextLayout layoutText(const BitmapFont& font, std::string_view utf8, float boxW, float boxH,
                      const TextFormat& format) {
    TextLayout out;
    // Guards the division by font.size below; the negated test also catches NaN.
    if (!(font.size > 0)) return out;
    const std::u32string text = decodeUtf8(utf8);
    const bool haveBox = boxW > 0 && boxH > 0;
    const bool wrap = format.wrap && boxW > 0;
    float size = format.size > 0 ? format.size : font.size;
    const float lineStep = font.lineHeight + format.leading;

    std::vector<Line> lines;
    float scale = 1, blockW = 0, blockH = 0;
    for (;;) {
        scale = size / font.size;
        // The wrap width is the box in font pixels: size 10 in a font of 20 gives scale 0.5, so a
        // box 100 wide holds 200. It grows as size shrinks, which is why each pass arranges the
        // text afresh.
        Arranger ar{font, format, wrap ? boxW / scale : INFINITY};
        for (char32_t cp : text) ar.add(cp);
        lines = std::move(ar.lines);
        // Lines break after trailing spaces; they take no width.
        for (Line& l : lines)
            while (!l.empty() && isSpace(l.back().cp)) l.pop_back();
        blockW = 0;
        for (const Line& l : lines) blockW = std::max(blockW, lineWidth(l) * scale);
        // Leading counts only between lines: 3 lines of 20 with leading 4 make 68 before scaling.
        blockH = (float(lines.size()) * font.lineHeight + float(lines.size() - 1) * format.leading) * scale;
        // Without both box sides everything counts as fitting, so autoScale has no effect, though
        // wrapping still works with a width alone.
        out.fits = !haveBox || (blockW <= boxW + 1e-3f && blockH <= boxH + 1e-3f);
        if (out.fits || !format.autoScale || !haveBox || size <= 1) break;
        size = std::max(1.0f, size - 1);
    }

    out.scale = scale;
    out.size = size;
    out.lines = int(lines.size());
    out.width = blockW;
    out.height = blockH;
    float top = 0;
    if (format.vAlign == VAlign::Center) top = (boxH - blockH) / 2;
    else if (format.vAlign == VAlign::Bottom) top = boxH - blockH;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        const float w = lineWidth(l) * scale;
        float left = 0;
        if (format.hAlign == HAlign::Center) left = (boxW - w) / 2;
        else if (format.hAlign == HAlign::Right) left = boxW - w;
        const float lineTop = top + float(li) * lineStep * scale;
        for (const Item& it : l) {
            // Glyphs without ink emit nothing; their advance has already moved the items after
            // them.
            if (!it.g || it.g->w <= 0 || it.g->h <= 0) continue;
            PlacedGlyph pg;
            pg.cp = it.cp;
            pg.x = left + (it.x + it.g->xoff) * scale;
            pg.y = lineTop + it.g->yoff * scale;
            pg.w = it.g->w * scale;
            pg.h = it.g->h * scale;
            pg.srcX = it.g->x;
            pg.srcY = it.g->y;
            pg.srcW = it.g->w;
            pg.srcH = it.g->h;
            pg.line = int(li);
            out.glyphs.push_back(pg);
        }
    }
    return out;
}

}  // namespace lumora
