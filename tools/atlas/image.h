// A premultiplied ARGB32 picture (cairo's native layout) and the few
// operations the asset builders need on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumora::assets {

struct Bitmap {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // 0xAARRGGBB, premultiplied, row-major
  Bitmap() = default;
  Bitmap(int width, int height) : w(width), h(height), px(size_t(width) * height, 0u) {}
  uint32_t& at(int x, int y) { return px[size_t(y) * w + x]; }
  uint32_t at(int x, int y) const { return px[size_t(y) * w + x]; }
};

// Renders an SVG file at `scale` pixels per SVG unit. Throws with the path
// named when the file is missing or unreadable.
Bitmap rasteriseSvg(const std::string& path, double scale);

// Loads a straight-alpha PNG and premultiplies it.
Bitmap loadPng(const std::string& path);

// Writes RGBA8 with the premultiplied values as they are (the game's
// textures expect premultiplied texels). Deterministic: fixed zlib level and
// no time or text chunks.
void writePremultipliedPng(const std::string& path, const Bitmap& bmp);

// True when every texel is white at some coverage (r = g = b = a), as the
// glyph pages are.
bool isPremultipliedWhite(const Bitmap& bmp);

// Writes the alpha of each texel as an 8-bit grey PNG: the single-channel
// form of a premultiplied white picture.
void writeAlphaPng(const std::string& path, const Bitmap& bmp);

// Copies `src` into `dst` at (x, y) and repeats its outermost pixels `pad`
// pixels outward, so bilinear sampling at frame edges (tiling strips in
// particular) never picks up a neighbour's texels.
void blitExtruded(Bitmap& dst, const Bitmap& src, int x, int y, int pad);

}  // namespace lumora::assets
