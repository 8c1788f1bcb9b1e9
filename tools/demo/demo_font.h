#pragma once
// A bitmap font for the demo. The game's own fonts ("gothic", "gothic_ch",
// glyph pages in the atlases) are used when they are built; until then the
// demo rasterises the characters it shows from a system font with FreeType.
#include <memory>
#include <string>

#include "platform/font.h"

namespace lumora::demo {

// Rasterises every character of `text` at pixelSize from the font file into a
// glyph page texture; null when the file cannot be read. Needs a GL context.
std::shared_ptr<BitmapFont> rasteriseFont(const std::string& fontFile, const std::u32string& text, int pixelSize,
                                          std::string* error = nullptr);

}  // namespace lumora::demo
