#include "ui/editor/palette.h"

#include <cmath>
#include <numbers>

#include "game/part_kind.h"
#include "game/space.h"

namespace lumora {

using nlohmann::json;

namespace {

// Where a kind's descriptor has no useful default (a NaN or a zero that
// would leave the part idle), the value a new part starts with, and its size.
struct Start {
    const char* kind;
    double radius;
    json values;
};

const Start STARTS[] = {
    {"Emitter", 0.04, {{"spread", 0}, {"speed", 6}, {"color", Space::WHITE}, {"flux", 2}}},
    {"Receiver", 0.035, {{"color", Space::WHITE}, {"targetPhotonsPerFrame", 0.5}}},
    {"Mirror", 0.06, json::object()},
    {"SegmentBlackBody", 0.06, json::object()},
    {"RoundBlackBody", 0.04, json::object()},
    {"Lens", 0.07, {{"ior", 0.5}}},
    {"LensMirror", 0.07, {{"ior", 0.5}}},
    {"Prism", 0.06, {{"spread", 0.4}, {"separation", 10}}},
    {"Luminophore", 0.06, {{"color", Space::RED}, {"diffuse", 0}}},
    {"ColorFilter", 0.06, {{"color", Space::RED}, {"diffuse", 0}}},
    {"Moderator", 0.06, {{"speed", 1.5}}},
    {"Stabilisator", 0.06, {{"speed", 3}}},
    {"Director", 0.06, {{"concentration", 0.5}, {"isConcentrator", true}}},
    {"Magnet", 0.12, {{"force", 0.5}}},
};

// The kinds that play two ways, each way its own palette button.
struct Variant {
    const char* label;
    const char* kind;
    json values;
};

const Variant VARIANTS[] = {
    {"EDITOR_VARIANT_DIVERGING_LENS", "Lens", {{"ior", -0.5}}},
    {"EDITOR_VARIANT_SCATTERER", "Director", {{"isConcentrator", false}}},
    {"EDITOR_VARIANT_REPELLER", "Magnet", {{"force", -0.5}}},
};

const Start* startOf(const std::string& kind) {
    for (const Start& s : STARTS)
        if (kind == s.kind) return &s;
    return nullptr;
}

// A level entry of the kind: every field its descriptor lists, in order,
// upright segments in the middle of the field.
json entryOf(const PartKindDesc& d, const json& extra) {
    const Start* start = startOf(d.name);
    json e = {{"partClassName", d.name}, {"x", 0.5}, {"y", 0.5}, {"radius", start ? start->radius : 0.05}};
    for (const FieldDesc& f : d.fields) {
        const std::string key = f.key;
        if (key == "angle") {
            e["angle"] = std::numbers::pi / 2;
            continue;
        }
        if (extra.contains(key)) e[key] = extra[key];
        else if (start && start->values.contains(key)) e[key] = start->values[key];
        else if (f.type == FieldType::Bool) e[key] = f.def != 0 && !std::isnan(f.def);
        else if (f.type == FieldType::Colour) e[key] = Space::WHITE;
        else if (std::isnan(f.def)) e[key] = f.hasRange() ? f.min : 0;
        else if (f.type == FieldType::Count || f.type == FieldType::Choice) e[key] = int(f.def);
        else e[key] = f.def;
    }
    return e;
}

}  // namespace

const std::vector<PaletteItem>& paletteItems() {
    static const std::vector<PaletteItem> items = [] {
        std::vector<PaletteItem> out;
        for (const PartKindDesc& d : partKinds()) {
            out.push_back({kindLabel(d.name), entryOf(d, json::object())});
            for (const Variant& v : VARIANTS)
                if (std::string(v.kind) == d.name) out.push_back({v.label, entryOf(d, v.values)});
        }
        return out;
    }();
    return items;
}

std::string kindLabel(const std::string& kind) { return "EDITOR_KIND_" + kind; }

}  // namespace lumora
