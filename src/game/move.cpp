/*
 * Reads and writes the four adjustable properties of a part as plain values, so that a change can
 * be recorded, applied, undone and listed. moveTo only records: it takes the present state as
 * `from` and leaves the part alone until apply writes `to`. revert writes `from` instead, and
 * inverse swaps the two. These writes end in writeProperty, which answers bad input with false,
 * and parameters pass through readParameterState, so that mirror backs and switches can be handled
 * as numbers too.
 */
#include "game/move.h"

#include <cmath>
#include <type_traits>

#include "game/optics/abstract_opt.h"
#include "game/optics/abstract_segm_opt.h"
#include "game/optics/director.h"
#include "game/optics/lens_mirror.h"
#include "game/optics/mirror.h"
#include "game/optics/receiver.h"
#include "game/optics/segment_black_body.h"
#include "game/space.h"

namespace lumora {

namespace {

// The order in which lockedState lists the moves of one part.
constexpr MoveProperty ALL[] = {MoveProperty::Position, MoveProperty::Angle, MoveProperty::Size,
                                MoveProperty::Parameter};

// The parameter types whose state is not a number of the part: the back of a
// mirror and the switches. Their state is read and written here, as an
// integer in PropertyValue::x.

// A dynamic_cast that keeps the part's constness.
template <class T, class Part>
auto* as(Part& p) {
    return dynamic_cast<std::conditional_t<std::is_const_v<Part>, const T, T>*>(&p);
}

// The return type follows the constness of the part: a const part gives a const pointer, so the
// reading side cannot write through it. Null means the part has no back state.
template <class Part>
auto backState(Part& p) -> decltype(&as<Mirror>(p)->backState) {
    if (auto* m = as<Mirror>(p)) return &m->backState;
    if (auto* lm = as<LensMirror>(p)) return &lm->backState;
    return nullptr;
}

// Both the locked type and the class must fit; a Director locked on another type gives null here
// and is then handled as a numeric parameter.
template <class Part>
auto switchOf(Part& p) -> decltype(&as<Receiver>(p)->transparent) {
    const ParamType t = p.lockedParameterType;
    if (t == ParamType::BackBlack)
        if (auto* b = as<SegmentBlackBody>(p)) return &b->oneway;
    if (t == ParamType::Concentrator)
        if (auto* d = as<Director>(p)) return &d->isConcentrator;
    if (t == ParamType::Transparent)
        if (auto* r = as<Receiver>(p)) return &r->transparent;
    return nullptr;
}

// The part's parameter state as a number; false when it has none.
bool readParameterState(const AbstractOpt& p, double& out) {
    // The back state is tested first and a switch second, because neither goes through
    // readParameter. The numeric route comes last, and hasParameterValue is asked before
    // parameterValue, which throws for a type the part cannot read.
    if (p.lockedParameterType == ParamType::OnewayBlackBack) {
        const int* b = backState(p);
        if (!b) return false;
        out = *b;
        return true;
    }
    if (const bool* s = switchOf(p)) {
        out = *s ? 1 : 0;
        return true;
    }
    if (!p.hasParameterValue(p.lockedParameterType)) return false;
    out = p.parameterValue();
    return true;
}

bool finite(const PropertyValue& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

bool locks(const AbstractOpt& part, MoveProperty property) {
    switch (property) {
        case MoveProperty::Position: return part.positionLocked;
        // A rotation lock on a part that is not a segment does not count, since there is no angle
        // to read or set.
        case MoveProperty::Angle: return part.rotationLocked && part.asSegment();
        case MoveProperty::Size: return part.diameterLocked;
        case MoveProperty::Parameter: return part.parameterLocked;
    }
    return false;
}

// A property the part does not have leaves v.x at its default, without an error.
PropertyValue readProperty(const AbstractOpt& part, MoveProperty property) {
    PropertyValue v;
    switch (property) {
        case MoveProperty::Position:
            v.x = part.x;
            v.y = part.y;
            break;
        case MoveProperty::Angle:
            if (const AbstractSegmOpt* s = part.asSegment()) v.x = s->angle;
            break;
        case MoveProperty::Size: v.x = part.radius; break;
        case MoveProperty::Parameter:
            v.step = part.currentValueID;
            readParameterState(part, v.x);
            break;
    }
    return v;
}

bool writeProperty(AbstractOpt& part, MoveProperty property, const PropertyValue& v) {
    // Both numbers are checked, even where only x is used, and before a setter runs, so a refused
    // position cannot leave x moved and y not.
    if (!finite(v)) return false;
    switch (property) {
        case MoveProperty::Position:
            part.setX(v.x);
            part.setY(v.y);
            return true;
        case MoveProperty::Angle:
            if (AbstractSegmOpt* s = part.asSegment()) {
                s->setAngle(v.x);
                return true;
            }
            return false;
        case MoveProperty::Size: part.setRadius(v.x); return true;
        case MoveProperty::Parameter: {
            // A step outside the four values would index past the button's
            // icons and the level's values.
            double now = 0;
            // readParameterState is called for its result alone: once it succeeds for
            // OnewayBlackBack, backState below cannot be null.
            if (v.step < 0 || v.step > 3 || !readParameterState(part, now)) return false;
            if (part.lockedParameterType == ParamType::OnewayBlackBack) {
                const int b = int(v.x);
                // Only the whole numbers 1, 2 and 3 pass; 2.5 is cut to 2, differs from v.x and is
                // refused.
                if (b < 1 || b > 3 || b != v.x) return false;
                *backState(part) = b;
            } else if (bool* s = switchOf(part)) {
                *s = v.x != 0;
            } else {
                part.applyParameterValue(v.x);
            }
            // Stored last, so a refused value leaves the old step in place as well.
            part.currentValueID = v.step;
            return true;
        }
    }
    return false;
}

Move moveTo(const Space& sp, int index, MoveProperty property, const PropertyValue& to, std::uint64_t frame) {
    Move m;
    m.part = index;
    m.property = property;
    m.to = to;
    m.frame = frame;
    // With an index outside sp.optics, `from` keeps its default, and apply and revert return false
    // for such a move.
    if (index >= 0 && std::size_t(index) < sp.optics.size()) m.from = readProperty(*sp.optics[index], property);
    return m;
}

namespace {
bool write(Space& sp, int index, MoveProperty property, const PropertyValue& v) {
    if (index < 0 || std::size_t(index) >= sp.optics.size()) return false;
    return writeProperty(*sp.optics[index], property, v);
}
}  // namespace

bool apply(Space& sp, const Move& m) { return write(sp, m.part, m.property, m.to); }
bool revert(Space& sp, const Move& m) { return write(sp, m.part, m.property, m.from); }

Move inverse(const Move& m) {
    Move r = m;
    r.from = m.to;
    r.to = m.from;
    return r;
}

// Each move has equal `from` and `to`, so applying or reverting it writes the same recorded state.
// Parts are named by their index in sp.optics, so the list fits only while that order stands.
std::vector<Move> lockedState(const Space& sp) {
    std::vector<Move> out;
    for (std::size_t i = 0; i < sp.optics.size(); ++i)
        for (MoveProperty p : ALL)
            if (locks(*sp.optics[i], p)) {
                Move m;
                m.part = int(i);
                m.property = p;
                m.from = m.to = readProperty(*sp.optics[i], p);
                out.push_back(m);
            }
    return out;
}

}  // namespace lumora
