#include "demo_textures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace lumora::demo {

namespace {

constexpr int SIZE = 256;
// Frames sit 4 texels apart: scaled images filter across their edges, and
// must find transparency (or, for tiles, their own edge) there, not a neighbour.
constexpr int EXTRUDE = 2;

struct Painter {
    Image img;
    // Writes a premultiplied texel from straight colour.
    void put(int x, int y, float r, float g, float b, float a) {
        std::uint8_t* p = img.pixel(x, y);
        a = std::clamp(a, 0.0f, 1.0f);
        p[0] = std::uint8_t(std::lround(std::clamp(r, 0.0f, 1.0f) * a * 255));
        p[1] = std::uint8_t(std::lround(std::clamp(g, 0.0f, 1.0f) * a * 255));
        p[2] = std::uint8_t(std::lround(std::clamp(b, 0.0f, 1.0f) * a * 255));
        p[3] = std::uint8_t(std::lround(a * 255));
    }
    // fn(u, v) gives r, g, b, a for texel centres in 0..1 across the frame.
    // With extrude, the frame's border texels are copied EXTRUDE texels
    // outwards, so filtering at the edge of a repeated tile finds its own colours.
    void frame(int x0, int y0, int w, int h, const std::function<void(float, float, float*)>& fn,
               bool extrude = false) {
        const int e = extrude ? EXTRUDE : 0;
        for (int y = -e; y < h + e; ++y)
            for (int x = -e; x < w + e; ++x) {
                const int cx = std::clamp(x, 0, w - 1), cy = std::clamp(y, 0, h - 1);
                float c[4];
                fn((cx + 0.5f) / w, (cy + 0.5f) / h, c);
                put(x0 + x, y0 + y, c[0], c[1], c[2], c[3]);
            }
    }
};

TextureRegion region(const std::shared_ptr<Texture>& t, const char* name, int x, int y, int w, int h) {
    TextureRegion r;
    r.name = name;
    r.texture = t;
    r.texWidth = r.texHeight = SIZE;
    r.x = float(x);
    r.y = float(y);
    r.w = float(w);
    r.h = float(h);
    r.frameW = float(w);
    r.frameH = float(h);
    return r;
}

}  // namespace

DemoAtlas makeDemoAtlas() {
    Painter p;
    p.img.width = p.img.height = SIZE;
    p.img.rgba.assign(std::size_t(SIZE) * SIZE * 4, 0);

    // orb: a soft white disc
    p.frame(0, 0, 64, 64, [](float u, float v, float* c) {
        const float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
        c[0] = c[1] = c[2] = 1;
        c[3] = std::clamp(1.0f - d, 0.0f, 1.0f);
        c[3] = c[3] * c[3] * (3 - 2 * c[3]);
    });
    // gem: a red-to-yellow disc with a light rim, for the colour filters
    p.frame(68, 0, 64, 64, [](float u, float v, float* c) {
        const float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
        c[0] = 1;
        c[1] = 0.15f + 0.6f * (1 - v);
        c[2] = 0.1f + (d > 0.8f ? 0.6f : 0.0f);
        c[3] = std::clamp((1.0f - d) * 12, 0.0f, 1.0f);
    });
    // star: five points
    p.frame(136, 0, 64, 64, [](float u, float v, float* c) {
        const float x = u - 0.5f, y = v - 0.5f;
        const float r = std::hypot(x, y) * 2, a = std::atan2(y, x);
        const float edge = 0.55f + 0.4f * std::cos(5 * a);
        c[0] = 1;
        c[1] = 0.9f;
        c[2] = 0.4f;
        c[3] = std::clamp((edge - r) * 20, 0.0f, 1.0f);
    });
    // tile: a 16 × 16 blue grid cell (a sub-rectangle repeated by TiledImage)
    p.frame(206, 2, 16, 16, [](float u, float v, float* c) {
        const bool line = u < 0.07f || v < 0.07f;
        c[0] = line ? 0.25f : 0.05f;
        c[1] = line ? 0.45f : 0.08f;
        c[2] = line ? 0.8f : 0.18f;
        c[3] = 1;
    }, true);
    // photon: a small bright dot
    p.frame(228, 0, 8, 8, [](float u, float v, float* c) {
        const float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
        c[0] = c[1] = c[2] = 1;
        c[3] = std::clamp(1.2f - d, 0.0f, 1.0f);
    });
    // white: solid, for fills with a texture
    p.frame(240, 0, 4, 4, [](float, float, float* c) { c[0] = c[1] = c[2] = c[3] = 1; });

    DemoAtlas atlas;
    atlas.texture = Texture::fromImage(p.img);
    const auto& t = atlas.texture;
    atlas.frames["orb"] = region(t, "orb", 0, 0, 64, 64);
    atlas.frames["gem"] = region(t, "gem", 68, 0, 64, 64);
    atlas.frames["star"] = region(t, "star", 136, 0, 64, 64);
    atlas.frames["tile"] = region(t, "tile", 206, 2, 16, 16);
    atlas.frames["photon"] = region(t, "photon", 228, 0, 8, 8);
    atlas.frames["white"] = region(t, "white", 240, 0, 4, 4);
    return atlas;
}

}  // namespace lumora::demo
