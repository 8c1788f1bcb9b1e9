/*
 * Reads a bitmap font from JSON: general metrics, a glyph table by code point and kerning by pair.
 * BitmapFont::load reads the file, passes the text to parse and attaches the page region. A
 * missing size or "chars" object fails the whole font, while a bad glyph or kerning entry is just
 * left out.
 */
#include "platform/font.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace lumora {

namespace {

using nlohmann::json;

// A missing key and a value of the wrong type both give the fallback.
float num(const json& o, const char* key, float fallback = 0) {
    auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<float>() : fallback;
}

}  // namespace

std::optional<BitmapFont> BitmapFont::parse(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<BitmapFont> {
        if (error) *error = why;
        return std::nullopt;
    };
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("font description is not a JSON object");
    BitmapFont f;
    if (doc.contains("face") && doc["face"].is_string()) f.face = doc["face"].get<std::string>();
    if (doc.contains("page") && doc["page"].is_string()) f.page = doc["page"].get<std::string>();
    f.size = num(doc, "size");
    // Falls back to the size, which must therefore be read first.
    f.lineHeight = num(doc, "lineHeight", f.size);
    f.base = num(doc, "base");
    if (!(f.size > 0)) return fail("font size must be positive");
    auto chars = doc.find("chars");
    if (chars == doc.end() || !chars->is_object()) return fail("font description has no \"chars\" object");
    for (auto it = chars->begin(); it != chars->end(); ++it) {
        const std::string& key = it.key();
        char32_t cp = 0;
        // Keys are decimal code points: "65" runs through 6 and 6 * 10 + 5 to 65, the letter A.
        // Seven digits are enough for the highest one, 1114111, and the limit keeps cp from
        // overflowing in a key that is accepted.
        bool ok = !key.empty() && key.size() <= 7;
        for (char ch : key) {
            if (ch < '0' || ch > '9') ok = false;
            else cp = cp * 10 + char32_t(ch - '0');
        }
        if (!ok || cp > 0x10FFFF || !it.value().is_object()) continue;
        const json& g = it.value();
        Glyph gl;
        gl.x = num(g, "x");
        gl.y = num(g, "y");
        gl.w = num(g, "w");
        gl.h = num(g, "h");
        gl.xoff = num(g, "xoff");
        gl.yoff = num(g, "yoff");
        gl.adv = num(g, "adv");
        // A negative width or height drops the glyph; zero is allowed, as a space may have an
        // advance but no picture.
        if (gl.w < 0 || gl.h < 0) continue;
        f.chars[cp] = gl;
    }
    // Each entry is a triple of first code point, second code point and amount. The order of the
    // pair matters, and a repeated pair keeps the last amount.
    auto kern = doc.find("kerning");
    if (kern != doc.end() && kern->is_array())
        for (const json& k : *kern)
            if (k.is_array() && k.size() == 3 && k[0].is_number_unsigned() && k[1].is_number_unsigned() &&
                k[2].is_number())
                f.kerning[{char32_t(k[0].get<unsigned>()), char32_t(k[1].get<unsigned>())}] = k[2].get<float>();
    return f;
}

std::optional<BitmapFont> BitmapFont::load(const std::string& jsonPath, const TextureRegion* page,
                                           std::string* error) {
    std::ifstream in(jsonPath, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + jsonPath;
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    auto font = parse(ss.str(), error);
    // The region is copied into the font. With a null page the font still loads, and its
    // pageRegion is left as parse made it.
    if (font && page) font->pageRegion = *page;
    return font;
}

}  // namespace lumora
