#pragma once
// Finding and reading level files: the shipped set (level0..level159 with
// solutions.json for the tutorial levels stored disarranged) or given files.
#include <array>
#include <string>
#include <vector>

#include "level_check.h"

namespace lumora::levels {

constexpr int TOTAL_LEVEL_PACKS = 11;
constexpr std::array<int, TOTAL_LEVEL_PACKS> PACK_SIZES{18, 20, 17, 14, 14, 15, 16, 13, 12, 10, 11};
constexpr std::array<int, 5> DISARRANGED{1, 3, 10, 12, 15};

// Pack of an absolute level id, -1 outside 0..159.
int packOf(int id);
int totalLevels();
bool isDisarranged(int id);

// The folder of the shipped levels: $LUMORA_DATA_DIR/levels if set, else the
// build's data folder.
std::string shippedLevelsDir();

// Reads level0..level159 from `dir`. Throws std::runtime_error naming a file
// that cannot be read.
std::vector<LevelInput> readShippedLevels(const std::string& dir);

// Reads the given files; a file named levelN.json is taken as shipped level N
// (its solution looked up in solutions.json beside it).
std::vector<LevelInput> readLevelFiles(const std::vector<std::string>& files);

}  // namespace lumora::levels
