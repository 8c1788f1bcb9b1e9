// Checks the built data against the name list: every frame, glyph page,
// picture, font and sound the game asks for exists, frames lie inside their
// atlas, texels are premultiplied, tiled strips wrap without a seam and caps
// meet their strips, and each font covers its string tables.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <unistd.h>

#include "colour_vision.h"
#include "names_list.h"

namespace fs = std::filesystem;
using lumora::assets::EntryKind;
using nlohmann::json;

namespace {

const fs::path kData = LUMORA_TEST_DATA_DIR;
const fs::path kStrings = LUMORA_TEST_STRINGS_DIR;

json readJson(const fs::path& p) {
  std::ifstream in(p);
  if (!in) throw std::runtime_error("missing " + p.string());
  return json::parse(in);
}

struct Rgba {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  const unsigned char* at(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
};

Rgba readPng(const fs::path& p) {
  Rgba img;
  png_image pi{};
  pi.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&pi, p.c_str())) throw std::runtime_error("cannot read " + p.string());
  pi.format = PNG_FORMAT_RGBA;
  img.w = int(pi.width);
  img.h = int(pi.height);
  img.px.resize(PNG_IMAGE_SIZE(pi));
  // Read the stored bytes untouched: no colour-space or alpha conversion.
  if (!png_image_finish_read(&pi, nullptr, img.px.data(), 0, nullptr))
    throw std::runtime_error("cannot decode " + p.string());
  return img;
}

class BuiltAssets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    entries_ = new std::vector<lumora::assets::NameEntry>(lumora::assets::readNameList(LUMORA_TEST_NAME_LIST));
    atlases_ = new std::vector<json>();
    images_ = new std::vector<Rgba>();
    for (int i = 0; i < 4; ++i) {
      atlases_->push_back(readJson(kData / "atlas" / ("atlas" + std::to_string(i) + ".json")));
      images_->push_back(readPng(kData / "atlas" / ("atlas" + std::to_string(i) + ".png")));
    }
  }
  static void TearDownTestSuite() {
    delete entries_;
    delete atlases_;
    delete images_;
  }
  // The frame as the game finds it: the highest-numbered atlas that has it.
  static int atlasOf(const std::string& name) {
    for (int i = 3; i >= 0; --i)
      if ((*atlases_)[i]["frames"].contains(name)) return i;
    return -1;
  }
  static const json& frame(const std::string& name) { return (*atlases_)[atlasOf(name)]["frames"][name]; }
  static const unsigned char* texel(const std::string& name, int x, int y) {
    const json& f = frame(name);
    return (*images_)[atlasOf(name)].at(f["x"].get<int>() + x, f["y"].get<int>() + y);
  }

  static std::vector<lumora::assets::NameEntry>* entries_;
  static std::vector<json>* atlases_;
  static std::vector<Rgba>* images_;
};

std::vector<lumora::assets::NameEntry>* BuiltAssets::entries_ = nullptr;
std::vector<json>* BuiltAssets::atlases_ = nullptr;
std::vector<Rgba>* BuiltAssets::images_ = nullptr;

TEST_F(BuiltAssets, EveryListedNameIsBuilt) {
  int frames = 0, sounds = 0;
  for (const auto& e : *entries_) {
    SCOPED_TRACE(e.name);
    switch (e.kind) {
      case EntryKind::Frame:
      case EntryKind::Page:
        ++frames;
        EXPECT_EQ(atlasOf(e.name), e.atlas) << "frame missing or shadowed by a later atlas";
        break;
      case EntryKind::Image:
        EXPECT_TRUE(fs::exists(kData / "images" / (e.name + ".png")));
        break;
      case EntryKind::Font: {
        const json font = readJson(kData / "fonts" / (e.name + ".json"));
        EXPECT_EQ(font["face"], e.name);
        EXPECT_GE(atlasOf(font["page"].get<std::string>()), 0) << "glyph page is not an atlas frame";
        break;
      }
      case EntryKind::Sound:
        ++sounds;
        EXPECT_TRUE(fs::exists(kData / "sounds" / (e.name + (e.name.rfind("music_", 0) == 0 ? ".ogg" : ".wav"))));
        break;
    }
  }
  // The names the game's code quotes; a shortened list would pass vacuously.
  EXPECT_GE(frames, 100);
  EXPECT_EQ(sounds, 22);
}

// The title waits only for the atlases that hold a frame of atlas/first.txt;
// a title frame anywhere else would pop in after the title has shown.
TEST_F(BuiltAssets, TitleFramesLieInAtlasesThatLoadFirst) {
  std::ifstream in(kData / "atlas" / "first.txt");
  ASSERT_TRUE(in) << "atlas/first.txt is missing";
  std::set<int> firstAtlases;
  for (std::string name; std::getline(in, name);) {
    if (name.empty()) continue;
    SCOPED_TRACE(name);
    const int k = atlasOf(name);
    EXPECT_GE(k, 0) << "listed first but in no atlas";
    firstAtlases.insert(k);
  }
  const char* title[] = {"bg", "grid", "gothic", "gameTitle_en0000", "gameTitle_ru0000",
                         "loop_en_00000", "loop_en_00001", "loop_en_00002",
                         "loop_ru_00000", "loop_ru_00001", "loop_ru_00002"};
  for (const char* name : title) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(firstAtlases.count(atlasOf(name))) << "the title shows it, but its atlas loads late";
  }
  EXPECT_LT(firstAtlases.size(), 4u) << "everything loads first: the play-field art should wait";
}

TEST_F(BuiltAssets, FramesLieInsideTheirAtlasAndArePremultiplied) {
  for (int i = 0; i < 4; ++i) {
    const json& a = (*atlases_)[i];
    const Rgba& img = (*images_)[i];
    EXPECT_EQ(a["width"].get<int>(), img.w);
    EXPECT_EQ(a["height"].get<int>(), img.h);
    for (auto& [name, f] : a["frames"].items()) {
      SCOPED_TRACE(name);
      EXPECT_GE(f["x"].get<int>(), 0);
      EXPECT_GE(f["y"].get<int>(), 0);
      EXPECT_LE(f["x"].get<int>() + f["w"].get<int>(), img.w);
      EXPECT_LE(f["y"].get<int>() + f["h"].get<int>(), img.h);
    }
    size_t bad = 0;
    for (size_t p = 0; p < img.px.size(); p += 4)
      if (img.px[p] > img.px[p + 3] || img.px[p + 1] > img.px[p + 3] || img.px[p + 2] > img.px[p + 3]) ++bad;
    EXPECT_EQ(bad, 0u) << "atlas" << i << " has colour above alpha";
  }
}

// Packed frames never share texels, extruded edges included; a trimmed
// frame keeps its full size, its stored texels inside it with an empty
// ring around whatever shows.
TEST_F(BuiltAssets, FramesDoNotOverlapAndTrimmedFramesKeepTheirSize) {
  constexpr int kExtrude = 2;
  for (int i = 0; i < 4; ++i) {
    std::vector<std::pair<std::string, json>> fr;
    for (auto& [name, f] : (*atlases_)[i]["frames"].items()) fr.emplace_back(name, f);
    for (size_t a = 0; a < fr.size(); ++a)
      for (size_t b = a + 1; b < fr.size(); ++b) {
        const json &p = fr[a].second, &q = fr[b].second;
        const bool apart = p["x"].get<int>() + p["w"].get<int>() + kExtrude <= q["x"].get<int>() - kExtrude ||
                           q["x"].get<int>() + q["w"].get<int>() + kExtrude <= p["x"].get<int>() - kExtrude ||
                           p["y"].get<int>() + p["h"].get<int>() + kExtrude <= q["y"].get<int>() - kExtrude ||
                           q["y"].get<int>() + q["h"].get<int>() + kExtrude <= p["y"].get<int>() - kExtrude;
        EXPECT_TRUE(apart) << "atlas" << i << ": " << fr[a].first << " overlaps " << fr[b].first;
      }
  }
  for (const auto& e : *entries_) {
    if (!e.trim) continue;
    SCOPED_TRACE(e.name);
    const json& f = frame(e.name);
    EXPECT_EQ(f["frameW"].get<int>(), 32);
    EXPECT_EQ(f["frameH"].get<int>(), 32);
    EXPECT_LT(f["w"].get<int>() * f["h"].get<int>(), 32 * 32 / 2) << "the photon frames are mostly empty";
    EXPECT_LE(f["offX"].get<int>() + f["w"].get<int>(), 32);
    EXPECT_LE(f["offY"].get<int>() + f["h"].get<int>(), 32);
    const int w = f["w"].get<int>(), h = f["h"].get<int>();
    for (int x = 0; x < w; ++x) {
      EXPECT_EQ(texel(e.name, x, 0)[3], 0);
      EXPECT_EQ(texel(e.name, x, h - 1)[3], 0);
    }
    for (int y = 0; y < h; ++y) {
      EXPECT_EQ(texel(e.name, 0, y)[3], 0);
      EXPECT_EQ(texel(e.name, w - 1, y)[3], 0);
    }
  }
}

int maxDiff(const unsigned char* a, const unsigned char* b) {
  int m = 0;
  for (int c = 0; c < 4; ++c) m = std::max(m, std::abs(int(a[c]) - int(b[c])));
  return m;
}

// The step from the last column back to the first must be of the size of the
// steps between neighbouring columns inside the tile (patterns with diagonal
// strokes have large steps everywhere; a cut-off glow shows as a step where
// the inside is smooth).
TEST_F(BuiltAssets, TiledStripsWrapWithoutASeam) {
  for (const std::string name : {"segment", "half_segment", "lumi_bar", "bars_luminophore", "bars_asimm", "tris",
                                 "stabilizer", "grid"}) {
    SCOPED_TRACE(name);
    const json& f = frame(name);
    const int w = f["w"], h = f["h"];
    int inner = 0, wrap = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x + 1 < w; ++x) inner = std::max(inner, maxDiff(texel(name, x, y), texel(name, x + 1, y)));
      wrap = std::max(wrap, maxDiff(texel(name, w - 1, y), texel(name, 0, y)));
    }
    EXPECT_LE(wrap, inner * 3 / 2 + 8);
  }
}

TEST_F(BuiltAssets, CapsMeetTheirStrips) {
  const std::pair<const char*, const char*> pairs[] = {
      {"tip", "segment"}, {"half_tip", "half_segment"}, {"lumi_bar_tip", "lumi_bar"}, {"tip_short", "bars_luminophore"}};
  for (auto [cap, strip] : pairs) {
    SCOPED_TRACE(cap);
    const json &c = frame(cap), &s = frame(strip);
    ASSERT_EQ(c["h"], s["h"]) << "a cap must be as tall as its strip";
    int worst = 0;
    for (int y = 0; y < c["h"].get<int>(); ++y)
      worst = std::max(worst, maxDiff(texel(cap, c["w"].get<int>() - 1, y), texel(strip, 0, y)));
    EXPECT_LE(worst, 40);
  }
}

std::set<char32_t> tableChars(bool chinese) {
  std::set<char32_t> out;
  for (const auto& e : fs::directory_iterator(kStrings)) {
    const std::string n = e.path().filename().string();
    if (n.rfind("strings_", 0) != 0 || e.path().extension() != ".json") continue;
    if ((n == "strings_ch.json") != chinese) continue;
    const json table = readJson(e.path());
    for (auto& [id, text] : table.items()) {
      if (!text.is_string()) continue;
      const std::string s = text.get<std::string>();
      for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        if (cp >= 0x20) out.insert(cp);
        i += len;
      }
    }
  }
  return out;
}

TEST_F(BuiltAssets, FontsCoverTheirStringTablesAndStayOnTheirPage) {
  for (const auto& [face, chinese] : {std::pair{"gothic", false}, std::pair{"gothic_ch", true}}) {
    SCOPED_TRACE(face);
    const json font = readJson(kData / "fonts" / (std::string(face) + ".json"));
    const json& page = frame(font["page"].get<std::string>());
    // Big enough to stay sharp on the largest buttons of a 1080p screen.
    EXPECT_GE(font["lineHeight"].get<int>(), 0.1 * 1080);
    for (char32_t cp : tableChars(chinese))
      EXPECT_TRUE(font["chars"].contains(std::to_string(uint32_t(cp)))) << "no glyph for U+" << std::hex << uint32_t(cp);
    for (auto& [cp, g] : font["chars"].items()) {
      EXPECT_LE(g["x"].get<int>() + g["w"].get<int>(), page["w"].get<int>()) << cp;
      EXPECT_LE(g["y"].get<int>() + g["h"].get<int>(), page["h"].get<int>()) << cp;
    }
  }
}

}  // namespace

namespace {

// A frame listed without its SVG must stop the build with a message that
// names both the frame and the file it looked for.
TEST(AtlasPacker, MissingSourceFailsNamingIt) {
  const fs::path dir = fs::temp_directory_path() / ("lumora_atlas_test_" + std::to_string(::getpid()));
  fs::create_directories(dir / "art");
  std::ofstream(dir / "names.txt") << "frame 0 present\nframe 1 absentFrame0000\n";
  std::ofstream(dir / "art" / "present.svg")
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\" fill=\"#fff\"/></svg>\n";
  const std::string cmd = std::string("\"") + LUMORA_TEST_ATLAS_TOOL + "\" --list \"" + (dir / "names.txt").string() +
                          "\" --art \"" + (dir / "art").string() + "\" --pages \"" + dir.string() + "\" --out \"" +
                          (dir / "out").string() + "\" 2>&1";
  std::string output;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[512];
  while (fgets(buf, sizeof buf, p)) output += buf;
  const int status = pclose(p);
  EXPECT_NE(status, 0);
  EXPECT_NE(output.find("absentFrame0000"), std::string::npos) << output;
  EXPECT_NE(output.find("absentFrame0000.svg"), std::string::npos) << output;
  EXPECT_FALSE(fs::exists(dir / "out" / "atlas" / "atlas0.png")) << "no partial atlases after a failure";
  fs::remove_all(dir);
}

}  // namespace

namespace {

// The shape of a frame: which of its untrimmed pixels are mostly opaque.
std::vector<bool> opaqueMask(const Rgba& atlas, const json& f) {
  const int fw = f.value("frameW", f["w"].get<int>()), fh = f.value("frameH", f["h"].get<int>());
  std::vector<bool> mask(size_t(fw) * fh, false);
  const int ox = f.value("offX", 0), oy = f.value("offY", 0);
  for (int y = 0; y < f["h"].get<int>(); ++y)
    for (int x = 0; x < f["w"].get<int>(); ++x)
      mask[size_t(y + oy) * fw + (x + ox)] = atlas.at(f["x"].get<int>() + x, f["y"].get<int>() + y)[3] > 128;
  return mask;
}

}  // namespace

// With the symbols on, two colours that a colour-vision deficiency merges
// still differ by shape: red and green fall together for deutan vision (for
// protan vision red only darkens), while every two shapes differ.
TEST_F(BuiltAssets, ColourSymbolsTellEveryTwoColoursApartWhateverTheColourVision) {
  struct Symbol {
    const char* frame;
    std::uint32_t colour;
  } symbols[] = {{"symbolTriangle", 0xFF1111}, {"symbolSquare", 0x11FF11}, {"symbolCircle", 0x1111FF},
                 {"symbolStar", 0xFFFFFF}};
  std::vector<std::vector<bool>> masks;
  for (const Symbol& s : symbols) masks.push_back(opaqueMask((*images_)[atlasOf(s.frame)], frame(s.frame)));
  for (size_t a = 0; a < masks.size(); ++a)
    for (size_t b = a + 1; b < masks.size(); ++b) {
      ASSERT_EQ(masks[a].size(), masks[b].size());
      int differ = 0, either = 0;
      for (size_t i = 0; i < masks[a].size(); ++i) {
        differ += masks[a][i] != masks[b][i];
        either += masks[a][i] || masks[b][i];
      }
      EXPECT_GT(differ, either / 8) << symbols[a].frame << " and " << symbols[b].frame << " look alike";
    }
  using namespace lumora::cvd;
  const double redGreen = distance(0xFF1111, 0x11FF11);
  EXPECT_LT(distance(simulate(0xFF1111, Deficiency::Deutan), simulate(0x11FF11, Deficiency::Deutan)), redGreen / 2);
  for (auto d : ALL) EXPECT_LT(distance(simulate(0xFFFFFF, d), 0xFFFFFF), 3) << name(d);  // grey stays grey
}
