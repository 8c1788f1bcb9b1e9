// Reads assets/art/names.txt: the one list of every frame, glyph page, image,
// font and sound the game asks for by name. The packer, the sound synthesiser
// and the asset tests all read it, so a name added there is built and checked.
#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumora::assets {

enum class EntryKind { Frame, Page, Image, Font, Sound };

struct NameEntry {
  EntryKind kind = EntryKind::Frame;
  int atlas = -1;            // frames and pages only
  std::string name;
  std::string source;        // SVG (frames, images) or PNG (pages), relative
  std::optional<double> pivotX, pivotY;
  bool trim = false;         // store only the texels that show (photon sprites)
  bool first = false;        // on the title's first frame: its atlas loads first
  int line = 0;
};

// Grammar, one entry per line, '#' starts a comment:
//   frame <atlas> <name> [src=<file.svg>] [pivot=<x>,<y>] [trim] [first]
//   page  <atlas> <name> [first]         (glyph page baked by the font tool)
//   image <name> [src=<file.svg>]        (standalone PNG, not in an atlas)
//   font  <name>
//   sound <name>
inline std::vector<NameEntry> readNameList(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open name list " + path);
  std::vector<NameEntry> out;
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream ls(raw);
    std::string kind;
    if (!(ls >> kind)) continue;
    NameEntry e;
    e.line = lineNo;
    auto fail = [&](const std::string& why) {
      throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": " + why);
    };
    if (kind == "frame" || kind == "page") {
      e.kind = kind == "frame" ? EntryKind::Frame : EntryKind::Page;
      if (!(ls >> e.atlas >> e.name)) fail("expected <atlas> <name>");
      if (e.atlas < 0 || e.atlas > 3) fail("atlas index must be 0 to 3");
    } else if (kind == "image" || kind == "font" || kind == "sound") {
      e.kind = kind == "image" ? EntryKind::Image
             : kind == "font"  ? EntryKind::Font : EntryKind::Sound;
      if (!(ls >> e.name)) fail("expected <name>");
    } else {
      fail("unknown entry kind '" + kind + "'");
    }
    std::string opt;
    while (ls >> opt) {
      if (opt.rfind("src=", 0) == 0) {
        e.source = opt.substr(4);
      } else if (opt.rfind("pivot=", 0) == 0) {
        auto comma = opt.find(',');
        if (comma == std::string::npos) fail("pivot needs x,y");
        e.pivotX = std::stod(opt.substr(6, comma - 6));
        e.pivotY = std::stod(opt.substr(comma + 1));
      } else if (opt == "trim" && e.kind == EntryKind::Frame) {
        e.trim = true;
      } else if (opt == "first" && (e.kind == EntryKind::Frame || e.kind == EntryKind::Page)) {
        e.first = true;
      } else {
        fail("unknown option '" + opt + "'");
      }
    }
    if (e.source.empty()) {
      if (e.kind == EntryKind::Frame || e.kind == EntryKind::Image) e.source = e.name + ".svg";
      if (e.kind == EntryKind::Page) e.source = e.name + ".png";
    }
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace lumora::assets
