/*
 * Walks partKinds() and turns each kind's fields, lock mask and parameters into one JSON object,
 * then adds the colour values from Space. The ordered JSON type keeps keys in the order they are
 * assigned, so the output follows the order of the table and of the code here.
 */
#include "schema.h"

#include <string>

#include "game/part_kind.h"
#include "game/space.h"

namespace lumora::levels {

namespace {

const char* typeName(FieldType t) {
    switch (t) {
        case FieldType::Number: return "number";
        case FieldType::Angle: return "angle";
        case FieldType::Colour: return "colour";
        case FieldType::Count: return "count";
        case FieldType::Choice: return "choice";
        case FieldType::Bool: return "bool";
    }
    // Reached for a value outside the enumerators listed above.
    return "number";
}

// JSON has no NaN: a field without a default has none in the schema.
nlohmann::ordered_json numberOrNull(double v) { return v == v ? nlohmann::ordered_json(v) : nullptr; }

}  // namespace

nlohmann::ordered_json partKindSchema() {
    nlohmann::ordered_json kinds = nlohmann::ordered_json::array();
    for (const PartKindDesc& k : partKinds()) {
        nlohmann::ordered_json fields = nlohmann::ordered_json::array();
        for (const FieldDesc& f : k.fields) {
            nlohmann::ordered_json e;
            e["key"] = f.key;
            e["type"] = typeName(f.type);
            e["default"] = numberOrNull(f.def);
            // A field without a range has no "range" key at all, unlike a missing default, which
            // is written as null.
            if (f.hasRange()) e["range"] = {f.min, f.max};
            fields.push_back(e);
        }
        nlohmann::ordered_json locks = nlohmann::ordered_json::array();
        // The mask is tested in this fixed order, so LOCK_SIZE | LOCK_POSITION gives position,
        // then size.
        for (const auto& [bit, name] : {std::pair{LOCK_POSITION, "position"}, std::pair{LOCK_ROTATION, "rotation"},
                                        std::pair{LOCK_SIZE, "size"}, std::pair{LOCK_PARAMETER, "parameter"}})
            if (k.locks & bit) locks.push_back(name);
        nlohmann::ordered_json params = nlohmann::ordered_json::array();
        // Two pairs that start with a string become one JSON object, not a nested array.
        for (const ParamDesc& p : k.params) params.push_back({{"type", std::string(paramTypeName(p.type))}, {"field", p.field}});
        nlohmann::ordered_json e;
        e["name"] = k.name;
        e["segment"] = k.segment;
        e["fields"] = fields;
        e["locks"] = locks;
        e["params"] = params;
        kinds.push_back(e);
    }
    nlohmann::ordered_json s;
    s["kinds"] = kinds;
    s["colours"] = {{"red", Space::RED}, {"green", Space::GREEN}, {"blue", Space::BLUE}, {"white", Space::WHITE}};
    return s;
}

}  // namespace lumora::levels
