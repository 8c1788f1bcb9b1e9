#pragma once
// What the play field needs of each part kind, indexed by the core's
// PartKind: the body that draws it and the rule of its parameter handle.
// A kind of the part-kind table without an entry here has no drawing;
// missingPartViews() names such kinds, and a test walks it.
#include <memory>
#include <string>
#include <vector>

#include "game/part_kind.h"

namespace lumora {

class AbstractOpt;
class AbstractBody;

// How the parameter handle treats a kind, beyond the numeric values and the
// colour palettes that every kind shares.
struct HandleRule {
    // The back state that "OnewayBlackBack" steps 1 -> 2 -> 3; null where the
    // kind has none.
    int* (*backState)(AbstractOpt&) = nullptr;
    // The flag that a toggling type flips ("BackBlack", "Concentrator",
    // "Transparent"); null where the kind has none for that type.
    bool* (*flag)(AbstractOpt&, ParamType) = nullptr;
    // The button icon's name before the value's number for a numeric type,
    // where the kind differs from the type's usual icon; null to keep it.
    const char* (*icon)(ParamType) = nullptr;
};

struct PartView {
    std::shared_ptr<AbstractBody> (*body)(AbstractOpt&) = nullptr;
    HandleRule handles;
    bool present() const { return body != nullptr; }
};

// The entry of a kind (an empty one for a kind without a view).
const PartView& partView(PartKind k);
// Adds or replaces the view of a kind added to the part-kind table outside
// the core's own (tests do that); the core's kinds are built in.
void registerPartView(PartKind k, PartView view);
// The names of the kinds in the part-kind table without a body.
std::vector<std::string> missingPartViews();

}  // namespace lumora
