/*
 * Turns art files into premultiplied bitmaps and bitmaps into PNG files. Both loaders draw or
 * decode into a cairo surface and copy it out through one helper; both writers share one encoder
 * and differ in how they fill a row. Between loading and writing, pictures can be copied into a
 * larger one with their edges repeated. Failures to read or write are thrown as runtime_error with
 * the path in the text, after the C library objects are released.
 */
#include "image.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace lumora::assets {

namespace {

// Copies the pixels and leaves the surface to the caller, who still has to destroy it. The flush
// makes pending drawing reach memory before it is read. Rows are copied one at a time because
// cairo's stride may be larger than width * 4.
Bitmap fromSurface(cairo_surface_t* s) {
  cairo_surface_flush(s);
  Bitmap b(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < b.h; ++y)
    std::memcpy(&b.px[size_t(y) * b.w], data + size_t(y) * stride, size_t(b.w) * 4);
  return b;
}

}  // namespace

Bitmap rasteriseSvg(const std::string& path, double scale) {
  if (!std::filesystem::exists(path))
    throw std::runtime_error("missing art source: " + path);
  GError* err = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &err);
  if (!handle) {
    // The text is copied before g_error_free releases it.
    std::string msg = err ? err->message : "unknown error";
    if (err) g_error_free(err);
    throw std::runtime_error("cannot read SVG " + path + ": " + msg);
  }
  gdouble w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
    g_object_unref(handle);
    throw std::runtime_error("SVG needs width and height in pixels: " + path);
  }
  // Rounded to whole pixels, but at least 1: a width of 0.3 would round to 0 and leave nothing to
  // draw on.
  const int pw = std::max(1, int(std::lround(w * scale)));
  const int ph = std::max(1, int(std::lround(h * scale)));
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  cairo_t* cr = cairo_create(surf);
  // Uses the rounded size, so the drawing is fitted to the pixels that exist and not to w * scale.
  RsvgRectangle viewport{0, 0, double(pw), double(ph)};
  const gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
  // The context and the handle are released before the result is checked, so both outcomes share
  // this and the failure branch has just the surface left.
  cairo_destroy(cr);
  g_object_unref(handle);
  if (!ok) {
    std::string msg = err ? err->message : "unknown error";
    if (err) g_error_free(err);
    cairo_surface_destroy(surf);
    throw std::runtime_error("cannot render SVG " + path + ": " + msg);
  }
  Bitmap b = fromSurface(surf);
  cairo_surface_destroy(surf);
  return b;
}

Bitmap loadPng(const std::string& path) {
  if (!std::filesystem::exists(path))
    throw std::runtime_error("missing glyph page: " + path);
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  // cairo reports a failed load through the status of the surface it returns, not through null,
  // and that surface must be destroyed too.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    throw std::runtime_error("cannot read PNG " + path);
  }
  // cairo hands back premultiplied ARGB32 for RGBA files.
  Bitmap b = fromSurface(s);
  cairo_surface_destroy(s);
  return b;
}

namespace {

// Writes bmp as an 8-bit PNG of colourType with `channels` bytes a texel,
// each row filled by fill(y, row). Fixed settings, no time or text chunks.
template <typename Fill>
void writePng(const std::string& path, const Bitmap& bmp, int colourType, int channels, Fill fill) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!f) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here with a non-zero value. The branch frees its
  // structures and throws, and the throw closes the file through f.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("PNG encoding failed: " + path);
  }
  png_init_io(png, f.get());
  // Fast to decode rather than small: decoding the atlases is most of the
  // start-up. Unfiltered rows at zlib level 1 decode about a fifth faster
  // than filtered level 9, for a third more bytes on disk.
  png_set_compression_level(png, 1);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_set_IHDR(png, info, bmp.w, bmp.h, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<unsigned char> row(size_t(bmp.w) * size_t(channels));
  for (int y = 0; y < bmp.h; ++y) {
    // The same buffer serves each row, so fill has to set every byte of it.
    fill(y, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

}  // namespace

void writePremultipliedPng(const std::string& path, const Bitmap& bmp) {
  writePng(path, bmp, PNG_COLOR_TYPE_RGB_ALPHA, 4, [&bmp](int y, unsigned char* row) {
    for (int x = 0; x < bmp.w; ++x) {
      // PNG wants the bytes in the order red, green, blue, alpha: 0x80402010 becomes 40 20 10 80.
      const uint32_t p = bmp.at(x, y);
      row[size_t(x) * 4 + 0] = (p >> 16) & 0xFF;
      row[size_t(x) * 4 + 1] = (p >> 8) & 0xFF;
      row[size_t(x) * 4 + 2] = p & 0xFF;
      row[size_t(x) * 4 + 3] = (p >> 24) & 0xFF;
    }
  });
}

bool isPremultipliedWhite(const Bitmap& bmp) {
  for (const uint32_t p : bmp.px) {
    // 0x80808080 passes, 0x80FFFFFF does not. Fully transparent texels pass, and so does a bitmap
    // without texels.
    const uint32_t a = p >> 24;
    if (((p >> 16) & 0xFF) != a || ((p >> 8) & 0xFF) != a || (p & 0xFF) != a) return false;
  }
  return true;
}

void writeAlphaPng(const std::string& path, const Bitmap& bmp) {
  writePng(path, bmp, PNG_COLOR_TYPE_GRAY, 1, [&bmp](int y, unsigned char* row) {
    for (int x = 0; x < bmp.w; ++x) row[size_t(x)] = (bmp.at(x, y) >> 24) & 0xFF;
  });
}

// (x0, y0) is where the first pixel of src lands; the border lies outside it. src needs at least
// one pixel, or the clamp has no valid range.
void blitExtruded(Bitmap& dst, const Bitmap& src, int x0, int y0, int pad) {
  for (int y = -pad; y < src.h + pad; ++y) {
    const int sy = std::clamp(y, 0, src.h - 1);
    const int dy = y0 + y;
    if (dy < 0 || dy >= dst.h) continue;
    for (int x = -pad; x < src.w + pad; ++x) {
      // With pad 2 and a width of 10, columns -2 and -1 read column 0, and 10 and 11 read column
      // 9. Corners repeat the corner pixel, as both axes are clamped.
      const int sx = std::clamp(x, 0, src.w - 1);
      const int dx = x0 + x;
      if (dx < 0 || dx >= dst.w) continue;
      dst.at(dx, dy) = src.at(sx, sy);
    }
  }
}

}  // namespace lumora::assets
