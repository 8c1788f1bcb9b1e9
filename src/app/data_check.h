#pragma once
// The game's data folder must hold the atlases, the fonts and every level;
// without them the game would run a black window. Checked before start-up.
#include <string>
#include <vector>

namespace lumora {

// The files of `dir` the game cannot start without that are missing or
// empty, as paths relative to dir; empty when all are there.
std::vector<std::string> missingGameData(const std::string& dir);

// What to tell the player: the folder searched, what is missing (the first
// few), and how to point the game at its data.
std::string missingDataMessage(const std::string& dir, const std::vector<std::string>& missing);

}  // namespace lumora
