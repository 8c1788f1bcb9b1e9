#pragma once
// Small assets the platform tests make for themselves: a temporary folder, a
// test atlas PNG drawn with SDL surfaces, and a fixed-width bitmap font.
#include <string>

#include "platform/font.h"
#include "platform/image.h"

namespace lumora::test {

// A fresh empty folder under the system temp dir, removed by the destructor.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
    std::string file(const std::string& name) const { return path + "/" + name; }
};

// The whole content of a file ("" when it cannot be read).
std::string slurp(const std::string& path);

// LUMORA_DATA_HOME points at a fresh temporary folder while this lives.
struct ScopedDataHome {
    ScopedDataHome();
    ~ScopedDataHome();
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;
    TempDir dir;

private:
    std::string saved_;
    bool hadOld_ = false;
};

// A 64 × 32 atlas image: frame "red" (0,0,16,16) opaque red, "green"
// (16,0,16,16) opaque green, "white" (32,0,16,16) opaque white, "half"
// (48,0,16,16) white at alpha 0.5 (premultiplied), "dot" (0,16,4,4) white,
// trimmed into an 8 × 8 frame at offset (2, 3). Writes atlas.png and
// atlas.json into dir and returns the JSON text.
std::string writeTestAtlas(const std::string& dir, const std::string& jsonName = "atlas0.json",
                           const std::string& pngName = "atlas0.png");
Image testAtlasImage();

// A font of 16-pixel size, line height 20: every glyph box is 8 × 12 at
// (xoff 1, yoff 4), advance 10; CJK glyphs advance 16 (box 14 × 14).
// Covers ASCII 32..126, Cyrillic U+0410..U+044F and a few Chinese signs;
// kerning "AV" -3.
std::string testFontJson();
BitmapFont testFont();

}  // namespace lumora::test
