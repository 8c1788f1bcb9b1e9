/*
 * Makes the fixtures the platform tests share: temporary folders, a redirected data home, a small
 * atlas and a bitmap font. The atlas is painted on an SDL surface, copied into an Image and saved
 * beside JSON that describes the same rectangles, so the two must be changed together. Fixtures
 * that cannot be made throw, so a test does not go on without them.
 */
#include "test_assets.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace lumora::test {

// Binary mode keeps the bytes exact. A file that did not open adds nothing to the string stream,
// so a missing file and an empty one both give "".
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}


namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path p = fs::temp_directory_path() /
                           ("lumora_platform_test_" + std::to_string(rd()) + "_" + std::to_string(counter++));
        std::error_code ec;
        // create_directory returns true only if this call made the folder, so an existing one is
        // never adopted. The counter keeps names apart within a process even if the random number
        // repeats.
        if (fs::create_directory(p, ec)) {
            path = p.string();
            return;
        }
    }
    throw std::runtime_error("cannot make a temp dir");
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form reports failure without throwing, which a destructor must not do.
    fs::remove_all(path, ec);
}

ScopedDataHome::ScopedDataHome() {
    // Copies the old value, since the setenv below may invalidate the pointer from getenv. hadOld_
    // tells a variable that was unset from one set to empty.
    if (const char* old = std::getenv("LUMORA_DATA_HOME")) saved_ = old, hadOld_ = true;
    setenv("LUMORA_DATA_HOME", dir.path.c_str(), 1);
}

// This body runs before dir is destroyed, so the variable stops naming the folder before the
// folder goes.
ScopedDataHome::~ScopedDataHome() {
    if (hadOld_) setenv("LUMORA_DATA_HOME", saved_.c_str(), 1);
    else unsetenv("LUMORA_DATA_HOME");
}

namespace {
void fill(SDL_Surface* s, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    SDL_Rect rect{x, y, w, h};
    SDL_FillRect(s, &rect, SDL_MapRGBA(s->format, r, g, b, a));
}
}  // namespace

Image testAtlasImage() {
    // Drawn with SDL surfaces, as a real atlas would be, then read back.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
    fill(s, 0, 0, 64, 32, 0, 0, 0, 0);
    fill(s, 0, 0, 16, 16, 255, 0, 0, 255);
    fill(s, 16, 0, 16, 16, 0, 255, 0, 255);
    fill(s, 32, 0, 16, 16, 255, 255, 255, 255);
    // Half-transparent white, premultiplied: 255 × 128 / 255 = 128 in each colour channel.
    fill(s, 48, 0, 16, 16, 128, 128, 128, 128);
    fill(s, 0, 16, 4, 4, 255, 255, 255, 255);
    Image img;
    img.width = s->w;
    img.height = s->h;
    img.rgba.resize(std::size_t(img.width) * img.height * 4);
    SDL_LockSurface(s);
    // Copies row by row because the surface's pitch may exceed the 64 × 4 = 256 bytes of a row.
    // RGBA32 stores bytes in R, G, B, A order on any machine, so no swapping is needed.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(img.pixel(0, y), static_cast<Uint8*>(s->pixels) + y * s->pitch, std::size_t(img.width) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return img;
}

std::string writeTestAtlas(const std::string& dir, const std::string& jsonName, const std::string& pngName) {
    if (!savePng(testAtlasImage(), dir + "/" + pngName)) throw std::runtime_error("cannot write test atlas png");
    // These rectangles repeat the fills in testAtlasImage. "dot" is 4 × 4 at (2, 3) in an 8 × 8
    // frame, which leaves 2 empty columns on its right and 1 empty row below.
    const std::string json = R"({
  "image": ")" + pngName + R"(", "width": 64, "height": 32,
  "frames": {
    "red":   { "x": 0,  "y": 0, "w": 16, "h": 16 },
    "green": { "x": 16, "y": 0, "w": 16, "h": 16, "pivotX": 8, "pivotY": 8 },
    "white": { "x": 32, "y": 0, "w": 16, "h": 16 },
    "half":  { "x": 48, "y": 0, "w": 16, "h": 16 },
    "dot":   { "x": 0, "y": 16, "w": 4, "h": 4, "offX": 2, "offY": 3, "frameW": 8, "frameH": 8 }
  }
})";
    std::ofstream(dir + "/" + jsonName) << json;
    return json;
}

std::string testFontJson() {
    std::ostringstream o;
    o << R"({"face": "test", "size": 16, "lineHeight": 20, "base": 16, "page": "white", "chars": {)";
    bool first = true;
    // Every glyph takes its box from the page's top left corner. The largest, 14 × 14, still fits
    // the 16 × 16 "white" frame. Keys are decimal code points, so 0x410 is written as "1040".
    auto glyph = [&](unsigned cp, int w, int h, int adv) {
        o << (first ? "" : ",") << '"' << cp << "\": {\"x\": 0, \"y\": 0, \"w\": " << w << ", \"h\": " << h
          << ", \"xoff\": 1, \"yoff\": 4, \"adv\": " << adv << "}";
        first = false;
    };
    // The space has an empty box and only moves the pen.
    glyph(32, 0, 0, 10);
    for (unsigned cp = 33; cp <= 126; ++cp) glyph(cp, 8, 12, 10);
    for (unsigned cp = 0x410; cp <= 0x44F; ++cp) glyph(cp, 8, 12, 10);
    for (unsigned cp : {0x4F60u, 0x597Du, 0x4E16u, 0x754Cu, 0x3002u, 0xFF0Cu}) glyph(cp, 14, 14, 16);
    o << R"(}, "kerning": [[65, 86, -3]]})";
    return o.str();
}

BitmapFont testFont() {
    auto f = BitmapFont::parse(testFontJson());
    if (!f) throw std::runtime_error("test font does not parse");
    return *f;
}

}  // namespace lumora::test
