#pragma once
// The part-kind table as JSON, for the level authoring scripts
// (levelkit.py reads tools/levels/schema.json, which this writes).
#include <nlohmann/json.hpp>

namespace lumora::levels {

nlohmann::ordered_json partKindSchema();

}  // namespace lumora::levels
