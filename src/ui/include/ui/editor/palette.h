#pragma once
// What the editor's palette offers: every part kind, and the variants of a
// kind that play differently (a converging and a diverging lens, an
// attracting and a repelling magnet), each as the level entry it places.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumora {

struct PaletteItem {
    std::string label;     // string ID of its button
    nlohmann::json entry;  // placed at the middle of the field
};

const std::vector<PaletteItem>& paletteItems();

// The string ID that names a kind in the panel ("EDITOR_KIND_Mirror").
std::string kindLabel(const std::string& kind);

}  // namespace lumora
