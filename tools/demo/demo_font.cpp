/*
 * Builds a bitmap font at run time: FreeType renders each distinct character, the glyphs are
 * packed in rows into one 512 × 512 image, and that image becomes the font's texture. Metrics are
 * stored beside each glyph in whole pixels.
 */
#include "demo_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <set>

#include "platform/texture.h"

namespace lumora::demo {

std::shared_ptr<BitmapFont> rasteriseFont(const std::string& fontFile, const std::u32string& text, int pixelSize,
                                          std::string* error) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        if (error) *error = "FreeType did not start";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(lib, fontFile.c_str(), 0, &face) != 0) {
        if (error) *error = "cannot read font " + fontFile;
        FT_Done_FreeType(lib);
        return nullptr;
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
    // FreeType gives these metrics in 1/64 pixel, so the shift by 6 leaves whole pixels: 2368
    // becomes 37.
    const int ascender = int(face->size->metrics.ascender >> 6);
    const int lineHeight = int(face->size->metrics.height >> 6);

    // The set drops duplicates and sorts by code point, so when the page fills up the highest
    // characters are the ones lost.
    std::set<char32_t> wanted(text.begin(), text.end());
    wanted.insert(U' ');
    wanted.insert(U'?');
    constexpr int PAGE = 512;
    Image page;
    page.width = page.height = PAGE;
    page.rgba.assign(std::size_t(PAGE) * PAGE * 4, 0);

    auto font = std::make_shared<BitmapFont>();
    font->face = "demo";
    font->size = float(pixelSize);
    font->lineHeight = float(lineHeight);
    font->base = float(ascender);
    font->page = "demo_font";
    int penX = 1, penY = 1, rowH = 0;
    for (char32_t cp : wanted) {
        if (cp == U'\n') continue;
        if (FT_Load_Char(face, FT_ULong(cp), FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = face->glyph;
        const int w = int(g->bitmap.width), h = int(g->bitmap.rows);
        // Starts a new row when the glyph and its one-texel gap do not fit: at penX 490 a width of
        // 30 needs 521. The row drops by the tallest glyph so far.
        if (penX + w + 1 > PAGE) {
            penX = 1;
            penY += rowH + 1;
            rowH = 0;
        }
        if (penY + h + 1 > PAGE) break;  // page full: the rest are left out
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows are pitch bytes apart, which can be more than the glyph's width.
                const std::uint8_t a = g->bitmap.buffer[y * g->bitmap.pitch + x];
                std::uint8_t* p = page.pixel(penX + x, penY + y);
                p[0] = p[1] = p[2] = p[3] = a;  // white, premultiplied
            }
        Glyph gl;
        gl.x = float(penX);
        gl.y = float(penY);
        gl.w = float(w);
        gl.h = float(h);
        gl.xoff = float(g->bitmap_left);
        // bitmap_top counts up from the baseline, while yoff counts down from the line's top:
        // ascender 37 and top 30 give 7.
        gl.yoff = float(ascender - g->bitmap_top);
        gl.adv = float(g->advance.x >> 6);
        font->chars[cp] = gl;
        penX += w + 1;
        rowH = std::max(rowH, h);
    }
    // The glyphs are already copied into page, so FreeType can go before the upload.
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    font->pageRegion = TextureRegion::whole(Texture::fromImage(page), "demo_font");
    if (!font->pageRegion.texture) {
        if (error) *error = "no GL context for the glyph page";
        return nullptr;
    }
    return font;
}

}  // namespace lumora::demo
