/*
 * Steps a part's adjustable parameter through its choices and names the icon for the current one.
 * Both jobs branch on the string in lockedParameterType. For numbers, palettes and back states,
 * currentValueID is the position in the cycle, while the two-way types flip a flag on the part and
 * leave the ID alone. Stepping an unknown type throws, whereas asking for its icon gives an empty
 * name.
 */
#include "view/controllers/handle_rules.h"

#include <stdexcept>

#include "game/optics/abstract_opt.h"
#include "game/optics/director.h"
#include "game/optics/lens_mirror.h"
#include "game/optics/mirror.h"
#include "game/optics/prism.h"
#include "game/optics/receiver.h"
#include "game/optics/segment_black_body.h"
#include "game/space.h"

namespace lumora::handles {

namespace {
// The order here is the order in which the colours come up, since currentValueID is the index.
constexpr std::uint32_t PALETTE3[] = {Space::RED, Space::BLUE, Space::GREEN};
constexpr std::uint32_t PALETTE4[] = {Space::RED, Space::BLUE, Space::GREEN, Space::WHITE};

bool isNumeric(const std::string& t) {
    return t == "UI_Force" || t == "UI_Diffuser" || t == "UI_Flux" || t == "UI_IOR" || t == "UI_EmittingWidth" ||
           t == "UI_Separator";
}

[[noreturn]] void unhandled(const std::string& type) { throw std::runtime_error("Unhandled parameter: " + type); }

// Casts to the class a parameter type needs, and throws with the type's name when the part is of
// another class.
template <class T>
T& as(AbstractOpt& part) {
    if (auto* p = dynamic_cast<T*>(&part)) return *p;
    unhandled(part.lockedParameterType);
}
}  // namespace

void applyNextValue(AbstractOpt& part) {
    const std::string& type = part.lockedParameterType;
    if (isNumeric(type)) {
        // Four evenly spaced values with both ends included: a range of 10 to 40 gives 10, 20, 30,
        // 40, and after ID 3 the cycle wraps to 0.
        part.currentValueID = (part.currentValueID + 1) % 4;
        const double value = part.lockedParameterMin +
                             (part.lockedParameterMax - part.lockedParameterMin) * part.currentValueID / 3;
        part.applyParameterValue(value);
    } else if (type == "UI_ColorPicker3") {
        part.currentValueID = (part.currentValueID + 1) % 3;
        part.applyParameterValue(PALETTE3[part.currentValueID]);
    } else if (type == "UI_ColorPicker4") {
        part.currentValueID = (part.currentValueID + 1) % 4;
        part.applyParameterValue(PALETTE4[part.currentValueID]);
    } else if (type == "UI_OnewayBlackBack") {
        // Mirror and LensMirror each have their own backState, so a pointer picks the right one
        // before the ID changes; a part of any other class throws with its ID untouched.
        int* backState = nullptr;
        if (auto* m = dynamic_cast<Mirror*>(&part)) backState = &m->backState;
        else if (auto* lm = dynamic_cast<LensMirror*>(&part)) backState = &lm->backState;
        else unhandled(type);
        // The ID runs from 0 to 2 and backState from 1 to 3, so ID 2 wraps to 0 and sets state 1.
        part.currentValueID = (part.currentValueID + 1) % 3;
        *backState = part.currentValueID + 1;
    } else if (type == "UI_BackBlack") {
        auto& b = as<SegmentBlackBody>(part);
        b.oneway = !b.oneway;
    } else if (type == "UI_Concentrator") {
        auto& d = as<Director>(part);
        d.isConcentrator = !d.isConcentrator;
    } else if (type == "UI_Transparent") {
        auto& r = as<Receiver>(part);
        r.transparent = !r.transparent;
    } else {
        unhandled(type);
    }
}

int magnetIconOffset(const std::array<double, 4>& v) {
    // A force of exactly 0 takes an attracting icon: levels whose lowest
    // force is 0 would otherwise show repelling icons for pulling values.
    int k = 0;
    // Assumes ascending values, for which k ends up as the number of values that are 0 or more.
    // For {-3, -1, 1, 3} k is 2, so IDs 0 to 3 use magnet2 to magnet5: negative forces stay below
    // magnet4 and the others start there.
    if (v[3] < 0) k = 0;
    if (v[2] < 0 && v[3] >= 0) k = 1;
    if (v[1] < 0 && v[2] >= 0) k = 2;
    if (v[0] < 0 && v[1] >= 0) k = 3;
    if (v[0] >= 0) k = 4;
    return k;
}

std::string changerIcon(const AbstractOpt& part) {
    const std::string& type = part.lockedParameterType;
    const std::string id = std::to_string(part.currentValueID);
    if (type == "UI_BackBlack") {
        // A part of another class gets the two-sided default icon here instead of an exception.
        const auto* b = dynamic_cast<const SegmentBlackBody*>(&part);
        return b && b->oneway ? "OnewayBlackBack3" : "OnewayBlackBack2";
    }
    if (type == "UI_OnewayBlackBack") {
        int backState = 1;
        if (const auto* m = dynamic_cast<const Mirror*>(&part)) backState = m->backState;
        else if (const auto* lm = dynamic_cast<const LensMirror*>(&part)) backState = lm->backState;
        return "OnewayBlackBack" + std::to_string(backState);
    }
    if (type == "UI_ColorPicker3") return "color3";
    if (type == "UI_ColorPicker4") return "color4";
    if (type == "UI_Force") {
        // On segments a force has its own icon family, and the sign of the values plays no role.
        if (part.asSegment()) return "speed" + id;
        return "magnet" + std::to_string(magnetIconOffset(part.lockedParameterValues) + part.currentValueID);
    }
    if (type == "UI_EmittingWidth") return "concentrator" + id;
    if (type == "UI_IOR") return (dynamic_cast<const Prism*>(&part) ? "spread" : "ior") + id;
    if (type == "UI_Diffuser") return "ior" + id;
    if (type == "UI_Flux") return "flux" + id;
    if (type == "UI_Separator") return "separation" + id;
    return "";
}

}  // namespace lumora::handles
