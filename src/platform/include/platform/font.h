#pragma once
// Bitmap fonts: a glyph page that is an atlas frame plus our JSON description
// (see docs/architecture.md).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/texture.h"

namespace lumora {

struct Glyph {
    float x = 0, y = 0, w = 0, h = 0;  // in the page frame's untrimmed pixels
    float xoff = 0, yoff = 0;           // box relative to the pen at the line top
    float adv = 0;                      // pen advance
};

struct BitmapFont {
    std::string face;
    float size = 0;        // the size the glyphs were baked at
    float lineHeight = 0;
    float base = 0;
    std::string page;      // atlas frame name of the glyph page
    std::unordered_map<char32_t, Glyph> chars;
    std::map<std::pair<char32_t, char32_t>, float> kerning;
    TextureRegion pageRegion;  // set when the page frame is known

    const Glyph* glyph(char32_t cp) const {
        auto it = chars.find(cp);
        return it == chars.end() ? nullptr : &it->second;
    }
    float kern(char32_t first, char32_t second) const {
        auto it = kerning.find({first, second});
        return it == kerning.end() ? 0.0f : it->second;
    }

    // Parses a font description; nullopt and *error on malformed input.
    static std::optional<BitmapFont> parse(const std::string& json, std::string* error = nullptr);
    // Reads the description file and takes page as its glyph page (the atlas
    // frame named by "page", e.g. Atlases::getTexture(font.page)); a null page
    // loads the font without texture (it lays out but draws nothing).
    static std::optional<BitmapFont> load(const std::string& jsonPath, const TextureRegion* page,
                                          std::string* error = nullptr);
};

// Fonts registered by name ("gothic", "gothic_ch").
class Fonts {
public:
    void add(const std::string& name, BitmapFont font) { fonts_[name] = std::move(font); }
    const BitmapFont* find(const std::string& name) const {
        auto it = fonts_.find(name);
        return it == fonts_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, BitmapFont> fonts_;
};

}  // namespace lumora
