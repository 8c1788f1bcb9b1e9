// lumora_atlas: rasterises the frame SVGs, packs them with the font glyph
// pages into the four atlases and writes atlasN.png + atlasN.json, the
// standalone images, and a contact sheet for reviewing the art.
//
//   lumora_atlas --list names.txt --art <svg dir> --pages <glyph page dir>
//                --out <data dir> [--scale 1] [--sheet contact_sheet.png]

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "image.h"
#include "names_list.h"

namespace fs = std::filesystem;
using namespace lumora::assets;

namespace {

constexpr int kExtrude = 2;          // repeated edge pixels around each frame
constexpr int kMaxAtlasSide = 4096;  // what every GLES2 device we target takes

struct Frame {
  std::string name;
  Bitmap bmp;
  std::optional<double> pivotX, pivotY;
  int x = 0, y = 0;        // placement in the atlas
  int offX = 0, offY = 0;  // where the stored texels sit in the frame
  int frameW = 0, frameH = 0;
};

// Crops a frame to its non-empty texels plus one empty ring, so bilinear
// sampling at the stored edge still falls off to nothing exactly as it did
// in the full frame, and records where the rest sits. Pixels a sprite
// draws with nothing in them still cost fill, many thousands a frame.
void trimFrame(Frame& f) {
  const Bitmap& b = f.bmp;
  int x0 = b.w, y0 = b.h, x1 = -1, y1 = -1;
  for (int y = 0; y < b.h; ++y)
    for (int x = 0; x < b.w; ++x)
      if (b.at(x, y) != 0) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return;  // nothing shows: keep the frame as it is
  x0 = std::max(0, x0 - 1);
  y0 = std::max(0, y0 - 1);
  x1 = std::min(b.w - 1, x1 + 1);
  y1 = std::min(b.h - 1, y1 + 1);
  Bitmap out(x1 - x0 + 1, y1 - y0 + 1);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) out.at(x, y) = b.at(x0 + x, y0 + y);
  f.offX = x0;
  f.offY = y0;
  f.bmp = std::move(out);
}

// Skyline packing (bottom-left) of frames sorted tallest first: each frame
// goes where its top edge ends lowest, leftmost on a tie. Returns false if
// they do not fit into w x h. Packs far tighter than shelves when frame
// heights are mixed, and every empty texel is memory on the GPU.
bool skylinePack(std::vector<Frame*>& frames, int w, int h) {
  struct Seg { int x, y, w; };
  std::vector<Seg> sky{{0, 0, w}};
  for (Frame* f : frames) {
    const int fw = f->bmp.w + 2 * kExtrude, fh = f->bmp.h + 2 * kExtrude;
    if (fw > w) return false;
    int bestTop = h + 1, bestX = 0;
    size_t bestI = 0;
    for (size_t i = 0; i < sky.size(); ++i) {
      if (sky[i].x + fw > w) break;
      // The frame rests on the highest segment it spans.
      int y = 0, span = 0;
      for (size_t j = i; j < sky.size() && span < fw; ++j) {
        y = std::max(y, sky[j].y);
        span = sky[j].x + sky[j].w - sky[i].x;
      }
      if (y + fh < bestTop) {
        bestTop = y + fh;
        bestX = sky[i].x;
        bestI = i;
      }
    }
    if (bestTop > h) return false;
    f->x = bestX + kExtrude;
    f->y = bestTop - fh + kExtrude;
    // The new segment covers [bestX, bestX + fw); what it hides is cut away.
    std::vector<Seg> next(sky.begin(), sky.begin() + long(bestI));
    next.push_back({bestX, bestTop, fw});
    for (size_t j = bestI; j < sky.size(); ++j) {
      const int end = sky[j].x + sky[j].w;
      if (end <= bestX + fw) continue;
      const int start = std::max(sky[j].x, bestX + fw);
      next.push_back({start, sky[j].y, end - start});
    }
    // Neighbours at one height merge.
    sky.clear();
    for (const Seg& sg : next)
      if (!sky.empty() && sky.back().y == sg.y) sky.back().w += sg.w;
      else sky.push_back(sg);
  }
  return true;
}

std::string fmtNum(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

std::string jsonEscape(const std::string& s) {
  std::string o;
  for (char c : s) {
    if (c == '"' || c == '\\') o += '\\';
    o += c;
  }
  return o;
}

void writeAtlas(int index, std::vector<Frame>& frames, const fs::path& outDir) {
  std::vector<Frame*> order;
  for (auto& f : frames) order.push_back(&f);
  // Tallest first, widest first and largest first: the order that packs
  // smallest, in the power-of-two box (each side at most kMaxAtlasSide)
  // whose packing, trimmed to what the frames cover with their extruded
  // edges, is smallest; squarer on a tie. The GPU takes any size without
  // mipmaps.
  const auto nameFirst = [](const Frame* a, const Frame* b) { return a->name < b->name; };
  const std::vector<std::function<bool(const Frame*, const Frame*)>> orders = {
      [&](const Frame* a, const Frame* b) {
        if (a->bmp.h != b->bmp.h) return a->bmp.h > b->bmp.h;
        if (a->bmp.w != b->bmp.w) return a->bmp.w > b->bmp.w;
        return nameFirst(a, b);
      },
      [&](const Frame* a, const Frame* b) {
        if (a->bmp.w != b->bmp.w) return a->bmp.w > b->bmp.w;
        if (a->bmp.h != b->bmp.h) return a->bmp.h > b->bmp.h;
        return nameFirst(a, b);
      },
      [&](const Frame* a, const Frame* b) {
        const long aa = long(a->bmp.w) * a->bmp.h, bb = long(b->bmp.w) * b->bmp.h;
        return aa != bb ? aa > bb : nameFirst(a, b);
      }};
  auto usedSize = [&order] {
    std::pair<int, int> used{1, 1};
    for (const Frame* f : order) {
      used.first = std::max(used.first, f->x + f->bmp.w + kExtrude);
      used.second = std::max(used.second, f->y + f->bmp.h + kExtrude);
    }
    return used;
  };
  int W = 0, H = 0, boxW = 0, boxH = 0;
  size_t bestOrder = 0;
  for (size_t o = 0; o < orders.size(); ++o) {
    std::sort(order.begin(), order.end(), orders[o]);
    for (int w = 64; w <= kMaxAtlasSide; w *= 2)
      for (int h = 64; h <= kMaxAtlasSide; h *= 2) {
        if (!skylinePack(order, w, h)) continue;
        const auto [uw, uh] = usedSize();
        const long area = long(uw) * uh, best = long(W) * H;
        if (W == 0 || area < best || (area == best && std::abs(uw - uh) < std::abs(W - H))) {
          W = uw;
          H = uh;
          boxW = w;
          boxH = h;
          bestOrder = o;
        }
      }
  }
  if (W == 0)
    throw std::runtime_error("atlas " + std::to_string(index) + " does not fit into " +
                             std::to_string(kMaxAtlasSide) + "x" + std::to_string(kMaxAtlasSide));
  std::sort(order.begin(), order.end(), orders[bestOrder]);
  skylinePack(order, boxW, boxH);  // the places of the winner again
  Bitmap atlas(W, H);
  for (Frame* f : order) blitExtruded(atlas, f->bmp, f->x, f->y, kExtrude);
  const std::string img = "atlas" + std::to_string(index) + ".png";
  // White glyph pages carry nothing but coverage: one byte a texel instead
  // of four, in the file and on the GPU.
  const bool alphaOnly = !frames.empty() && isPremultipliedWhite(atlas);
  if (alphaOnly) writeAlphaPng((outDir / img).string(), atlas);
  else writePremultipliedPng((outDir / img).string(), atlas);

  std::map<std::string, const Frame*> byName;
  for (auto& f : frames) byName[f.name] = &f;
  std::ostringstream js;
  js << "{\n  \"image\": \"" << img << "\", \"width\": " << W << ", \"height\": " << H;
  if (alphaOnly) js << ", \"format\": \"alpha\"";
  js << ",\n  \"frames\": {\n";
  bool first = true;
  for (auto& [name, f] : byName) {
    if (!first) js << ",\n";
    first = false;
    js << "    \"" << jsonEscape(name) << "\": { \"x\": " << f->x << ", \"y\": " << f->y
       << ", \"w\": " << f->bmp.w << ", \"h\": " << f->bmp.h << ", \"offX\": " << f->offX
       << ", \"offY\": " << f->offY << ", \"frameW\": " << f->frameW << ", \"frameH\": " << f->frameH;
    if (f->pivotX) js << ", \"pivotX\": " << fmtNum(*f->pivotX) << ", \"pivotY\": " << fmtNum(*f->pivotY);
    js << " }";
  }
  js << "\n  }\n}\n";
  std::ofstream(outDir / ("atlas" + std::to_string(index) + ".json")) << js.str();
}

void checker(cairo_t* cr, double x, double y, double w, double h) {
  const double c = 10;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  for (int j = 0; j * c < h; ++j)
    for (int i = 0; i * c < w; ++i) {
      const bool dark = (i + j) % 2;
      cairo_set_source_rgb(cr, dark ? 0.09 : 0.15, dark ? 0.09 : 0.15, dark ? 0.13 : 0.2);
      cairo_rectangle(cr, x + i * c, y + j * c, c, c);
      cairo_fill(cr);
    }
  cairo_restore(cr);
}

// Every frame on a dark checkerboard with its name and native size beneath.
void writeContactSheet(const std::vector<const Frame*>& frames, const std::string& path) {
  const int cell = 200, label = 34, cols = 10;
  const int rows = int((frames.size() + cols - 1) / cols);
  const int W = cols * cell, H = rows * (cell + label);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.03, 0.03, 0.06);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  for (size_t i = 0; i < frames.size(); ++i) {
    const Frame* f = frames[i];
    const double cx = double(i % cols) * cell, cy = double(i / cols) * (cell + label);
    const double box = cell - 12;
    const double k = std::min({box / f->bmp.w, box / f->bmp.h, 2.0});
    const double dw = f->bmp.w * k, dh = f->bmp.h * k;
    const double ox = cx + (cell - dw) / 2, oy = cy + (cell - dh) / 2;
    checker(cr, ox, oy, dw, dh);
    cairo_surface_t* fs = cairo_image_surface_create_for_data(
        (unsigned char*)f->bmp.px.data(), CAIRO_FORMAT_ARGB32, f->bmp.w, f->bmp.h, f->bmp.w * 4);
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, fs, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(fs);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.95);
    cairo_set_font_size(cr, 13);
    cairo_move_to(cr, cx + 6, cy + cell + 13);
    cairo_show_text(cr, f->name.c_str());
    cairo_set_source_rgb(cr, 0.55, 0.55, 0.7);
    cairo_set_font_size(cr, 11);
    const std::string sz = std::to_string(f->bmp.w) + " x " + std::to_string(f->bmp.h);
    cairo_move_to(cr, cx + 6, cy + cell + 28);
    cairo_show_text(cr, sz.c_str());
  }
  cairo_destroy(cr);
  cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
}

}  // namespace

int main(int argc, char** argv) {
  std::string list, art, pages, out, sheet;
  double scale = 1.0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i], v = argv[i + 1];
    if (k == "--list") list = v;
    else if (k == "--art") art = v;
    else if (k == "--pages") pages = v;
    else if (k == "--out") out = v;
    else if (k == "--sheet") sheet = v;
    else if (k == "--scale") scale = std::stod(v);
    else {
      std::cerr << "lumora_atlas: unknown option " << k << "\n";
      return 2;
    }
  }
  if (list.empty() || art.empty() || out.empty()) {
    std::cerr << "usage: lumora_atlas --list names.txt --art DIR --pages DIR --out DIR "
                 "[--scale S] [--sheet FILE]\n";
    return 2;
  }
  try {
    const auto entries = readNameList(list);
    std::vector<Frame> atlases[4];
    std::vector<Frame> images;
    std::vector<std::string> first;
    std::map<std::string, int> seen;
    for (const auto& e : entries) {
      if (e.kind != EntryKind::Frame && e.kind != EntryKind::Page && e.kind != EntryKind::Image)
        continue;
      if (seen.count(e.name))
        throw std::runtime_error(list + ":" + std::to_string(e.line) + ": '" + e.name +
                                 "' is listed twice");
      seen[e.name] = e.line;
      if (e.first) first.push_back(e.name);
      Frame f;
      f.name = e.name;
      f.pivotX = e.pivotX;
      f.pivotY = e.pivotY;
      try {
        f.bmp = e.kind == EntryKind::Page ? loadPng((fs::path(pages) / e.source).string())
                                          : rasteriseSvg((fs::path(art) / e.source).string(), scale);
      } catch (const std::exception& ex) {
        throw std::runtime_error("frame '" + e.name + "': " + ex.what());
      }
      f.frameW = f.bmp.w;
      f.frameH = f.bmp.h;
      if (e.trim) trimFrame(f);
      if (f.pivotX) {
        f.pivotX = *f.pivotX * scale;
        f.pivotY = *f.pivotY * scale;
      }
      if (e.kind == EntryKind::Image) images.push_back(std::move(f));
      else atlases[e.atlas].push_back(std::move(f));
    }
    const fs::path atlasDir = fs::path(out) / "atlas", imageDir = fs::path(out) / "images";
    fs::create_directories(atlasDir);
    fs::create_directories(imageDir);
    for (int i = 0; i < 4; ++i) writeAtlas(i, atlases[i], atlasDir);
    // The game and the browser pack both read which atlases the title needs
    // before anything else from here, so the list lives in names.txt alone.
    std::ofstream firstList(atlasDir / "first.txt");
    for (const auto& name : first) firstList << name << "\n";
    if (!firstList) throw std::runtime_error("cannot write " + (atlasDir / "first.txt").string());
    for (const auto& img : images) writePremultipliedPng((imageDir / (img.name + ".png")).string(), img.bmp);
    if (!sheet.empty()) {
      std::vector<const Frame*> all;
      for (auto& a : atlases)
        for (auto& f : a) all.push_back(&f);
      for (auto& f : images) all.push_back(&f);
      writeContactSheet(all, sheet);
    }
  } catch (const std::exception& ex) {
    std::cerr << "lumora_atlas: " << ex.what() << "\n";
    return 1;
  }
  return 0;
}
