// lumora_icon SVG SIZE OUT.png: the icon rendered SIZE pixels square, written
// with straight alpha as desktops expect.
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "image.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: lumora_icon ICON.svg SIZE OUT.png\n");
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 1 || size > 4096) {
    std::fprintf(stderr, "lumora_icon: bad size %s\n", argv[2]);
    return 2;
  }
  try {
    // The SVG is drawn square; scale its width to the size asked for.
    lumora::assets::Bitmap probe = lumora::assets::rasteriseSvg(argv[1], 1.0);
    lumora::assets::Bitmap bmp = lumora::assets::rasteriseSvg(argv[1], double(size) / probe.w);
    // Cairo's ARGB32 is premultiplied like the bitmap; its PNG writer un-premultiplies.
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(bmp.px.data()), CAIRO_FORMAT_ARGB32, bmp.w, bmp.h, bmp.w * 4);
    std::filesystem::create_directories(std::filesystem::path(argv[3]).parent_path());
    const cairo_status_t st = cairo_surface_write_to_png(s, argv[3]);
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "lumora_icon: cannot write %s\n", argv[3]);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumora_icon: %s\n", e.what());
    return 1;
  }
  return 0;
}
