// lumora_font: bakes a bitmap font from an outline font with FreeType. The
// glyph page becomes an atlas frame of the same name as the face; the JSON
// description places every glyph on it.
//
//   lumora_font --face gothic --font URWGothic-Demi.otf --size 96
//               --strings <dir of strings_*.json> --tables latin|ch
//               --json out/gothic.json --png pages/gothic.png
//
// "latin" takes every table but the Chinese one plus printable ASCII,
// Latin-1, Latin Extended-A, Cyrillic and common punctuation, so texts added
// later in those scripts still find their glyphs; "ch" takes exactly the
// characters of strings_ch.json plus printable ASCII.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kPad = 3;         // empty texels between glyphs on the page
constexpr int kGlow = 3;        // radius of the soft halo around each glyph
constexpr float kGlowAlpha = 0.28f;

std::vector<char32_t> decodeUtf8(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = s[i];
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) throw std::runtime_error("invalid UTF-8 in a string table");
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

void collectStrings(const nlohmann::json& j, std::set<char32_t>& into) {
  if (j.is_string()) {
    for (char32_t c : decodeUtf8(j.get<std::string>()))
      if (c >= 0x20) into.insert(c);
  } else if (j.is_object() || j.is_array()) {
    for (const auto& v : j) collectStrings(v, into);
  }
}

struct Glyph {
  char32_t cp = 0;
  int w = 0, h = 0;        // box including the halo
  int xoff = 0, yoff = 0;  // box relative to the pen at the top of the line
  int adv = 0;
  int x = 0, y = 0;        // place on the page
  std::vector<float> alpha;
};

void writeStraightWhitePng(const std::string& path, int W, int H, const std::vector<float>& a) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!f) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("PNG encoding failed: " + path);
  }
  png_init_io(png, f.get());
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, W, H, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<unsigned char> row(size_t(W) * 4);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const int v = int(std::lround(std::clamp(a[size_t(y) * W + x], 0.0f, 1.0f) * 255.0f));
      row[size_t(x) * 4 + 0] = row[size_t(x) * 4 + 1] = row[size_t(x) * 4 + 2] = 255;
      row[size_t(x) * 4 + 3] = static_cast<unsigned char>(v);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

// Crisp glyph coverage over a faint halo (a separable box blur, run twice).
std::vector<float> withHalo(const std::vector<float>& src, int w, int h) {
  std::vector<float> a = src, tmp(a.size());
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float s = 0;
        for (int k = -kGlow; k <= kGlow; ++k) {
          const int xx = x + k;
          if (xx >= 0 && xx < w) s += a[size_t(y) * w + xx];
        }
        tmp[size_t(y) * w + x] = s / (2 * kGlow + 1);
      }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float s = 0;
        for (int k = -kGlow; k <= kGlow; ++k) {
          const int yy = y + k;
          if (yy >= 0 && yy < h) s += tmp[size_t(yy) * w + x];
        }
        a[size_t(y) * w + x] = s / (2 * kGlow + 1);
      }
  }
  for (size_t i = 0; i < a.size(); ++i) a[i] = std::max(src[i], std::min(1.0f, a[i] * 2.0f) * kGlowAlpha);
  return a;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> opt;
  for (int i = 1; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];
  for (const char* k : {"--face", "--font", "--size", "--strings", "--tables", "--json", "--png"})
    if (!opt.count(k)) {
      std::cerr << "lumora_font: missing " << k << "\n";
      return 2;
    }
  try {
    const std::string face = opt["--face"], tables = opt["--tables"];
    const int size = std::stoi(opt["--size"]);

    std::set<char32_t> chars;
    for (char32_t c = 0x20; c < 0x7F; ++c) chars.insert(c);
    if (tables == "latin") {
      for (char32_t c = 0xA0; c <= 0x17F; ++c) chars.insert(c);
      for (char32_t c = 0x400; c <= 0x45F; ++c) chars.insert(c);
      for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2022,
                         0x2026, 0x20AC, 0x2116, 0x2122})
        chars.insert(c);
    }
    std::set<char32_t> required;  // characters the string tables actually use
    if (fs::is_directory(opt["--strings"])) {
      std::vector<fs::path> files;
      for (const auto& e : fs::directory_iterator(opt["--strings"])) {
        const std::string n = e.path().filename().string();
        if (n.rfind("strings_", 0) != 0 || e.path().extension() != ".json") continue;
        const bool chinese = n == "strings_ch.json";
        if ((tables == "ch") == chinese) files.push_back(e.path());
      }
      std::sort(files.begin(), files.end());
      for (const auto& p : files) {
        std::ifstream in(p);
        try {
          collectStrings(nlohmann::json::parse(in), required);
        } catch (const std::exception& ex) {
          throw std::runtime_error(p.string() + ": " + ex.what());
        }
      }
    }
    chars.insert(required.begin(), required.end());

    FT_Library lib;
    if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType did not start");
    FT_Face ft;
    if (FT_New_Face(lib, opt["--font"].c_str(), 0, &ft))
      throw std::runtime_error("cannot open font " + opt["--font"]);
    if (opt.count("--afm")) FT_Attach_File(ft, opt["--afm"].c_str());
    FT_Set_Pixel_Sizes(ft, 0, size);
    const int margin = kGlow * 2;
    // Line metrics from the glyphs themselves: Type 1 faces report no usable
    // ascender, and measuring keeps accented capitals inside the line box.
    // For Latin and Cyrillic the ASCII shapes set the box (accents above
    // capitals may rise over it); Chinese glyphs all share one square.
    int top = 0, bottom = 0;
    for (char32_t cp : chars) {
      if (tables == "latin" && cp >= 0x7F) continue;
      const FT_UInt gi = FT_Get_Char_Index(ft, cp);
      if (gi == 0 || FT_Load_Glyph(ft, gi, FT_LOAD_DEFAULT)) continue;
      const FT_Glyph_Metrics& m = ft->glyph->metrics;
      top = std::max(top, int(std::ceil(m.horiBearingY / 64.0)));
      bottom = std::max(bottom, int(std::ceil((m.height - m.horiBearingY) / 64.0)));
    }
    const int ascent = top + 2;
    const int lineHeight = ascent + bottom + 4;

    std::vector<Glyph> glyphs;
    int missing = 0;
    for (char32_t cp : chars) {
      const FT_UInt gi = FT_Get_Char_Index(ft, cp);
      if (gi == 0) {
        if (required.count(cp)) {
          std::cerr << "lumora_font: warning: " << face << " has no glyph for U+" << std::hex
                    << uint32_t(cp) << std::dec << " used by a string table\n";
          ++missing;
        }
        continue;
      }
      if (FT_Load_Glyph(ft, gi, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT))
        throw std::runtime_error("cannot render a glyph");
      const FT_GlyphSlot g = ft->glyph;
      Glyph out;
      out.cp = cp;
      out.adv = int(std::lround(g->advance.x / 64.0));
      const int bw = int(g->bitmap.width), bh = int(g->bitmap.rows);
      if (bw > 0 && bh > 0) {
        out.w = bw + 2 * margin;
        out.h = bh + 2 * margin;
        out.xoff = g->bitmap_left - margin;
        out.yoff = ascent - g->bitmap_top - margin;
        std::vector<float> a(size_t(out.w) * out.h, 0.0f);
        for (int y = 0; y < bh; ++y)
          for (int x = 0; x < bw; ++x)
            a[size_t(y + margin) * out.w + x + margin] = g->bitmap.buffer[y * g->bitmap.pitch + x] / 255.0f;
        out.alpha = withHalo(a, out.w, out.h);
      }
      glyphs.push_back(std::move(out));
    }

    // Pack tallest first on shelves; try page widths until the page is near square.
    std::vector<Glyph*> order;
    for (auto& g : glyphs) order.push_back(&g);
    std::sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) {
      return a->h != b->h ? a->h > b->h : a->cp < b->cp;
    });
    long area = 0;
    for (auto* g : order) area += long(g->w + kPad) * (g->h + kPad);
    // The page is one atlas frame: keep it a little under a power of two so
    // the packer's edge padding still fits a power-of-two atlas around it.
    int W = 256;
    while (long(W) * W < area * 1.15) W *= 2;
    W -= 8;
    int x = 0, y = 0, shelf = 0;
    for (auto* g : order) {
      if (g->w == 0) continue;
      if (x + g->w + kPad > W) {
        x = 0;
        y += shelf;
        shelf = 0;
      }
      g->x = x + kPad;
      g->y = y + kPad;
      x += g->w + kPad;
      shelf = std::max(shelf, g->h + kPad);
    }
    const int H = (y + shelf + kPad + 3) / 4 * 4;
    std::vector<float> page(size_t(W) * H, 0.0f);
    for (auto* g : order)
      for (int yy = 0; yy < g->h; ++yy)
        for (int xx = 0; xx < g->w; ++xx)
          page[size_t(g->y + yy) * W + g->x + xx] = g->alpha[size_t(yy) * g->w + xx];
    fs::create_directories(fs::path(opt["--png"]).parent_path());
    fs::create_directories(fs::path(opt["--json"]).parent_path());
    writeStraightWhitePng(opt["--png"], W, H, page);

    std::ostringstream js;
    js << "{\n  \"face\": \"" << face << "\", \"size\": " << size << ", \"lineHeight\": " << lineHeight
       << ", \"base\": " << ascent << ",\n  \"page\": \"" << face << "\",\n  \"chars\": {\n";
    bool first = true;
    for (const auto& g : glyphs) {  // set order: ascending code points
      js << (first ? "" : ",\n") << "    \"" << uint32_t(g.cp) << "\": { \"x\": " << g.x
         << ", \"y\": " << g.y << ", \"w\": " << g.w << ", \"h\": " << g.h << ", \"xoff\": " << g.xoff
         << ", \"yoff\": " << g.yoff << ", \"adv\": " << g.adv << " }";
      first = false;
    }
    js << "\n  },\n  \"kerning\": [";
    first = true;
    if (FT_HAS_KERNING(ft)) {
      for (const auto& a : glyphs)
        for (const auto& b : glyphs) {
          FT_Vector k;
          if (FT_Get_Kerning(ft, FT_Get_Char_Index(ft, a.cp), FT_Get_Char_Index(ft, b.cp),
                             FT_KERNING_DEFAULT, &k))
            continue;
          const int amount = int(std::lround(k.x / 64.0));
          if (amount == 0) continue;
          js << (first ? "\n    " : ",\n    ") << "[" << uint32_t(a.cp) << ", " << uint32_t(b.cp) << ", "
             << amount << "]";
          first = false;
        }
    }
    js << (first ? "]\n}\n" : "\n  ]\n}\n");
    std::ofstream(opt["--json"]) << js.str();
    FT_Done_Face(ft);
    FT_Done_FreeType(lib);
    if (missing) std::cerr << "lumora_font: " << missing << " characters of the tables have no glyph\n";
  } catch (const std::exception& ex) {
    std::cerr << "lumora_font: " << ex.what() << "\n";
    return 1;
  }
  return 0;
}
