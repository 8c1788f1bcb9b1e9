#pragma once
// A move: one change of one property of one part, as data. Handles, keys,
// the gamepad, hints, undo and reset all change parts through moves, so an
// undo history, an editor's history and a replay can share them.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace lumora {

class AbstractOpt;
class Space;

// What a move changes.
enum class MoveProperty : std::uint8_t { Position, Angle, Size, Parameter };

// The value of one property:
// - Position: (x, y), space units;
// - Angle: x, radians (segment parts only);
// - Size: x, the radius in units;
// - Parameter: step is the button's index (currentValueID) and x what the
//   locked parameter type sets: the number or colour, the back state (1 to
//   3), or 0 / 1 for a switch.
struct PropertyValue {
    double x = 0, y = 0;
    int step = 0;
    bool operator==(const PropertyValue&) const = default;
};

struct Move {
    int part = -1;  // index in the space's parts
    MoveProperty property = MoveProperty::Position;
    PropertyValue from, to;
    std::uint64_t frame = 0;  // when it was made; the producer's count
    bool operator==(const Move&) const = default;
};

// "position", "angle", "size", "parameter", and back (inline: the replay
// text's parser is built on its own, for fuzzing).
constexpr const char* propertyName(MoveProperty property) {
    switch (property) {
        case MoveProperty::Position: return "position";
        case MoveProperty::Angle: return "angle";
        case MoveProperty::Size: return "size";
        case MoveProperty::Parameter: return "parameter";
    }
    return "position";
}
constexpr std::optional<MoveProperty> propertyNamed(std::string_view name) {
    for (MoveProperty p : {MoveProperty::Position, MoveProperty::Angle, MoveProperty::Size, MoveProperty::Parameter})
        if (name == propertyName(p)) return p;
    return std::nullopt;
}

// The locked property a handle of this kind sets (Position, Angle, Size or
// Parameter); whether the part locks it.
bool locks(const AbstractOpt& part, MoveProperty property);

// The part's current value of the property.
PropertyValue readProperty(const AbstractOpt& part, MoveProperty property);
// Sets it through the part's own setters (end points, bounds and clusters
// follow). False, with the part unchanged, when the part has no such
// property (an angle on a round part, a parameter type it does not carry) or
// the value is not a finite number.
bool writeProperty(AbstractOpt& part, MoveProperty property, const PropertyValue& value);

// A move of part `index` of sp from its current value to `to`.
Move moveTo(const Space& sp, int index, MoveProperty property, const PropertyValue& to, std::uint64_t frame = 0);

// Writes m.to (apply) or m.from (revert) into the move's part. False, with
// nothing changed, for a part index outside the space or a value the part
// cannot take.
bool apply(Space& sp, const Move& m);
bool revert(Space& sp, const Move& m);
// The move that takes m back.
Move inverse(const Move& m);

// Every locked property of every part, as moves from nothing (from == to ==
// now): the state an attempt starts from.
std::vector<Move> lockedState(const Space& sp);

}  // namespace lumora
