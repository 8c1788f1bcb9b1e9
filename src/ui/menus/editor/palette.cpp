#include "ui/editor/palette.h"

#include <numbers>

#include "game/space.h"

namespace lumora {

using nlohmann::json;

namespace {
// Upright segments of a size that reads well on any screen.
json segment(const char* kind, double radius, json own) {
    json e = {{"partClassName", kind}, {"x", 0.5}, {"y", 0.5}, {"radius", radius}, {"angle", std::numbers::pi / 2}};
    e.update(own);
    return e;
}

json round(const char* kind, double radius, json own) {
    json e = {{"partClassName", kind}, {"x", 0.5}, {"y", 0.5}, {"radius", radius}};
    e.update(own);
    return e;
}
}  // namespace

const std::vector<PaletteItem>& paletteItems() {
    static const std::vector<PaletteItem> items = {
        {"EDITOR_KIND_Emitter",
         segment("Emitter", 0.04, {{"spread", 0}, {"speed", 6}, {"color", Space::WHITE}, {"flux", 2}})},
        {"EDITOR_KIND_Receiver",
         round("Receiver", 0.035,
               {{"color", Space::WHITE}, {"targetPhotonsPerFrame", 0.5}, {"transparent", false}, {"breakable", false},
                {"speedSensitive", false}})},
        {"EDITOR_KIND_Mirror", segment("Mirror", 0.06, {{"backState", 1}})},
        {"EDITOR_KIND_SegmentBlackBody", segment("SegmentBlackBody", 0.06, {{"oneway", false}})},
        {"EDITOR_KIND_RoundBlackBody", round("RoundBlackBody", 0.04, json::object())},
        {"EDITOR_KIND_Lens", segment("Lens", 0.07, {{"ior", 0.5}})},
        {"EDITOR_VARIANT_DIVERGING_LENS", segment("Lens", 0.07, {{"ior", -0.5}})},
        {"EDITOR_KIND_LensMirror", segment("LensMirror", 0.07, {{"ior", 0.5}, {"backState", 1}})},
        {"EDITOR_KIND_Prism", segment("Prism", 0.06, {{"spread", 0.4}, {"separation", 10}})},
        {"EDITOR_KIND_Luminophore", segment("Luminophore", 0.06, {{"color", Space::RED}, {"diffuse", 0}})},
        {"EDITOR_KIND_ColorFilter", segment("ColorFilter", 0.06, {{"color", Space::RED}, {"diffuse", 0}})},
        {"EDITOR_KIND_Moderator", segment("Moderator", 0.06, {{"speed", 1.5}})},
        {"EDITOR_KIND_Stabilisator", segment("Stabilisator", 0.06, {{"speed", 3}})},
        {"EDITOR_KIND_Director", segment("Director", 0.06, {{"concentration", 0.5}, {"isConcentrator", true}})},
        {"EDITOR_VARIANT_SCATTERER", segment("Director", 0.06, {{"concentration", 0.5}, {"isConcentrator", false}})},
        {"EDITOR_KIND_Magnet", round("Magnet", 0.12, {{"force", 0.5}})},
        {"EDITOR_VARIANT_REPELLER", round("Magnet", 0.12, {{"force", -0.5}})},
    };
    return items;
}

std::string kindLabel(const std::string& kind) { return "EDITOR_KIND_" + kind; }

}  // namespace lumora
