#include "view/controllers/handle_rules.h"

#include <stdexcept>

#include "game/optics/abstract_opt.h"
#include "game/space.h"
#include "view/part_views.h"

namespace lumora::handles {

namespace {
// The order here is the order in which the colours come up, since currentValueID is the index.
constexpr std::uint32_t PALETTE3[] = {Space::RED, Space::BLUE, Space::GREEN};
constexpr std::uint32_t PALETTE4[] = {Space::RED, Space::BLUE, Space::GREEN, Space::WHITE};

[[noreturn]] void unhandled(ParamType type) {
    throw std::runtime_error("Unhandled parameter: " + std::string(paramTypeName(type)));
}

const HandleRule& rule(const AbstractOpt& part) { return partView(part.kind()).handles; }

int* backStateOf(const AbstractOpt& part) {
    const HandleRule& r = rule(part);
    return r.backState ? r.backState(const_cast<AbstractOpt&>(part)) : nullptr;
}

bool* flagOf(const AbstractOpt& part, ParamType type) {
    const HandleRule& r = rule(part);
    return r.flag ? r.flag(const_cast<AbstractOpt&>(part), type) : nullptr;
}
}  // namespace

void applyNextValue(AbstractOpt& part) {
    const ParamType type = part.lockedParameterType;
    if (isNumericParam(type)) {
        part.currentValueID = (part.currentValueID + 1) % 4;
        const double value = part.lockedParameterMin +
                             (part.lockedParameterMax - part.lockedParameterMin) * part.currentValueID / 3;
        part.applyParameterValue(value);
    } else if (type == ParamType::ColorPicker3) {
        part.currentValueID = (part.currentValueID + 1) % 3;
        part.applyParameterValue(PALETTE3[part.currentValueID]);
    } else if (type == ParamType::ColorPicker4) {
        part.currentValueID = (part.currentValueID + 1) % 4;
        part.applyParameterValue(PALETTE4[part.currentValueID]);
    } else if (type == ParamType::OnewayBlackBack) {
        int* backState = backStateOf(part);
        if (!backState) unhandled(type);
        part.currentValueID = (part.currentValueID + 1) % 3;
        *backState = part.currentValueID + 1;
    } else if (bool* flag = flagOf(part, type)) {
        *flag = !*flag;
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
    const ParamType type = part.lockedParameterType;
    const std::string id = std::to_string(part.currentValueID);
    switch (type) {
        case ParamType::BackBlack: {
            const bool* oneway = flagOf(part, type);
            return oneway && *oneway ? "OnewayBlackBack3" : "OnewayBlackBack2";
        }
        case ParamType::OnewayBlackBack: {
            const int* backState = backStateOf(part);
            return "OnewayBlackBack" + std::to_string(backState ? *backState : 1);
        }
        case ParamType::ColorPicker3:
            return "color3";
        case ParamType::ColorPicker4:
            return "color4";
        default:
            break;
    }
    if (!isNumericParam(type)) return "";
    const HandleRule& r = rule(part);
    const char* own = r.icon ? r.icon(type) : nullptr;
    const std::string base = own ? own : [&]() -> const char* {
        switch (type) {
            case ParamType::Force: return "speed";
            case ParamType::EmittingWidth: return "concentrator";
            case ParamType::Flux: return "flux";
            case ParamType::Separator: return "separation";
            default: return "ior";  // IOR and Diffuser
        }
    }();
    if (base == "magnet")
        return "magnet" + std::to_string(magnetIconOffset(part.lockedParameterValues) + part.currentValueID);
    return base + id;
}

}  // namespace lumora::handles
