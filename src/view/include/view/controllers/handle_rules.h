#pragma once
// The rules of the on-screen handles, free of any drawing: where a dragged
// part may go, how far it may turn and grow (game/reach.h), and what the
// parameter button steps to next. OpticController applies them to touches;
// tests call them directly.
#include <array>
#include <string>

#include "game/reach.h"

namespace lumora {

class AbstractOpt;
class AbstractSegmOpt;

namespace handles {

// The geometry lives with the core, where the level checker uses it too.
using reach::changerPosition;
using reach::clampRadius;
using reach::clampRotation;
using reach::dragTarget;
using reach::DragTarget;
using reach::dragTargetUnits;
using reach::rotationTarget;
using reach::rotatorPosition;
using reach::scalerPosition;
using reach::scaleTarget;
using reach::Vec;

// Steps the locked parameter to its next value. Throws std::runtime_error
// "Unhandled parameter: <type>" for a type the game does not know.
void applyNextValue(AbstractOpt& part);

// The parameter button's icon frame for the part's current state ("" for
// types that show the background only).
std::string changerIcon(const AbstractOpt& part);

// The magnet icon's offset k: magnet frame = k + currentValueID.
int magnetIconOffset(const std::array<double, 4>& values);

}  // namespace handles
}  // namespace lumora
