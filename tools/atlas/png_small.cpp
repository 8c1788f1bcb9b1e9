// lumora_png_small: the same PNG again, filtered and at zlib level 9.
//
//   lumora_png_small IN.png OUT.png
//
// The atlases are written for decoding speed (unfiltered, level 1); the
// browser page downloads them before the title shows, where every byte on a
// phone's connection costs more than the fifth longer decode.
#include <png.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

bool writeSmall(const std::string& path, const png_image& img, const std::vector<png_byte>& pixels) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f.get());
  png_set_compression_level(png, 9);
  png_set_filter(png, 0, PNG_ALL_FILTERS);
  const int channels = int(PNG_IMAGE_SAMPLE_CHANNELS(img.format));
  const int colourType = channels == 1 ? PNG_COLOR_TYPE_GRAY
                         : channels == 2 ? PNG_COLOR_TYPE_GRAY_ALPHA
                         : channels == 3 ? PNG_COLOR_TYPE_RGB
                                         : PNG_COLOR_TYPE_RGB_ALPHA;
  png_set_IHDR(png, info, img.width, img.height, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::size_t stride = std::size_t(img.width) * std::size_t(channels);
  for (png_uint_32 y = 0; y < img.height; ++y) png_write_row(png, pixels.data() + stride * y);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: lumora_png_small IN.png OUT.png\n";
    return 2;
  }
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, argv[1])) {
    std::cerr << "lumora_png_small: cannot read " << argv[1] << ": " << img.message << "\n";
    return 1;
  }
  // 8-bit samples as stored: grey stays grey, RGBA stays RGBA (no colour map).
  img.format &= ~png_uint_32(PNG_FORMAT_FLAG_COLORMAP | PNG_FORMAT_FLAG_LINEAR);
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
    std::cerr << "lumora_png_small: cannot decode " << argv[1] << ": " << img.message << "\n";
    return 1;
  }
  if (!writeSmall(argv[2], img, pixels)) {
    std::cerr << "lumora_png_small: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
