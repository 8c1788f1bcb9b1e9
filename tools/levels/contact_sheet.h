#pragma once
// A contact sheet of levels in their solved state after a few seconds of
// light: parts as lines and discs in their colours, photons as dots.
#include <string>
#include <vector>

#include "level_check.h"

namespace lumora::levels {

// Draws the levels into a PNG, `columns` thumbnails a row. Returns false
// (with a message on stderr) when the file cannot be written.
bool drawContactSheet(const std::vector<LevelInput>& levels, const std::string& pngPath, int columns = 10,
                      double seconds = 8);

}  // namespace lumora::levels
