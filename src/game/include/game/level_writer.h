#pragma once
// Writes a space's parts back into the level format that LevelLoader reads:
// positions and sizes as fractions of the design frame, the kind's fields
// from the part-kind table, the locks and the screen height. Loading the text
// into a space of the same size rebuilds the same parts, bit for bit.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lumora {

class Space;

struct LevelWriteOptions {
    // Write each part's solved place, size, angle and locked parameter
    // (what the scramble moved away from) instead of where it stands now.
    bool solved = false;
};

// The level as an object, its keys in the order the shipped files use.
nlohmann::ordered_json levelToJson(const Space& sp, const LevelWriteOptions& options = {});
// The same as text, indented by one space like the shipped files.
std::string writeLevel(const Space& sp, const LevelWriteOptions& options = {});

}  // namespace lumora
