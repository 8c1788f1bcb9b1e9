#pragma once
// Hints: which scrambled property to put back, and where it goes. Each locked
// property is measured from its solved value on a scale of 0 to 1 (position:
// distance over the allowed radius; angle: difference over pi, modulo pi for
// a mirror that reflects on both sides; radius: difference over the size
// range; parameter or colour: 1 unless it is the solved value); the hint
// takes the farthest, the first in level order on a tie.
#include <optional>
#include <string_view>
#include <vector>

namespace lumora {

class AbstractOpt;
class Space;

namespace hints {

enum class Property { Position, Angle, Radius, Parameter };

// One locked property of one part and the value that solves it.
struct Fix {
    int part = -1;  // index in the space's parts
    Property property = Property::Position;
    double x = 0, y = 0;  // Position, space units
    double value = 0;     // Angle (radians), Radius (units), Parameter (its value)
};

// How far the property is from solved, 0..1; 0 for a property the part does not lock.
double offset(const AbstractOpt& part, Property property, double spaceDiag);

// The solved value of a scrambled property (the part's original values).
Fix solvedFix(const AbstractOpt& part, int index, Property property);

// The scrambled property farthest from solved, or nothing when all are solved.
std::optional<Fix> next(const std::vector<AbstractOpt*>& parts, double spaceDiag);

// Every scrambled property with its fix and how far it is from solved.
struct Candidate {
    Fix fix;
    double offset = 0;
};
std::vector<Candidate> candidates(const std::vector<AbstractOpt*>& parts, double spaceDiag);

// Steps each fix is tried for (8 s at 30 frames a second).
inline constexpr int EFFECT_FRAMES = 240;

// The scrambled property whose fix makes the most visible progress: the
// level is played on a scratch copy (built from levelText, every part set as
// in `live`) for `frames` steps with each fix in turn, and the fix that
// brings the receivers the most light wins; on a tie (a part off the beam
// changes nothing) the property farthest from solved, then level order.
// The light counted is each receiver's share of its target, averaged over
// the run and capped at 1. Falls back to next() when the text does not
// build the same parts.
std::optional<Fix> nextByEffect(const Space& live, std::string_view levelText, int frames = EFFECT_FRAMES);

// Sets a locked parameter to value, with the button index of the nearest of
// its four values (the palette index for a colour), as a tap would leave it.
void applyParameter(AbstractOpt& part, double value);

}  // namespace hints
}  // namespace lumora
