#pragma once
// The rules of the on-screen handles, free of any drawing: where a dragged
// part may go, how far it may turn and grow, and what the parameter button
// steps to next. OpticController applies them to touches; tests call them
// directly.
#include <array>
#include <string>

namespace lumora {

class AbstractOpt;
class AbstractSegmOpt;

namespace handles {

struct Vec {
    double x = 0, y = 0;
};

// Where the move handle puts its part for a finger at (stageX, stageY)
// stage pixels. The allowed circle comes first, then the edge margin, so near
// an edge the result may lie outside the circle.
struct DragTarget {
    double x = 0, y = 0;      // new centre, whole space units
    double allowedRadius = 0;  // R, for the dragging area
    bool outside = false;      // the finger was beyond R (the circle lights up)
};
DragTarget dragTarget(const AbstractOpt& part, double stageX, double stageY, double stageScaleFactor,
                      double textButtonHeight, double spaceW, double spaceH, double spaceDiag);
// The same for a wanted centre (px, py) in whole space units (keys, the pad).
DragTarget dragTargetUnits(const AbstractOpt& part, double px, double py, double stageScaleFactor,
                           double textButtonHeight, double spaceW, double spaceH, double spaceDiag);

// The new angle for the rotation handle held at (localX, localY) relative to
// the part's centre, within lockedMaxDeltaRotation * pi of originalRotation.
// Emitters are held in front (the handle sits in the emission direction).
double rotationTarget(const AbstractSegmOpt& part, bool isEmitter, double localX, double localY);
// The limit alone: a wanted angle held within the part's turn.
double clampRotation(const AbstractSegmOpt& part, double candidate);

// The new radius for the scale handle held at (localX, localY); the lower
// bound wins when the bounds cross.
double scaleTarget(const AbstractOpt& part, double localX, double localY, double spaceDiag);
// The bounds alone: a wanted radius held within the part's size bounds.
double clampRadius(const AbstractOpt& part, double radius, double spaceDiag);

// Steps the locked parameter to its next value. Throws std::runtime_error
// "Unhandled parameter: <type>" for a type the game does not know.
void applyNextValue(AbstractOpt& part);

// The parameter button's icon frame for the part's current state ("" for
// types that show the background only).
std::string changerIcon(const AbstractOpt& part);

// The magnet icon's offset k: magnet frame = k + currentValueID.
int magnetIconOffset(const std::array<double, 4>& values);

// Handle positions relative to the part's centre (space units).
Vec rotatorPosition(const AbstractSegmOpt& part, bool isEmitter, double textButtonHeight, double stageScaleFactor);
Vec scalerPosition(const AbstractOpt& part, Vec lastRoundBodyScaleTouch);
// For a circular part: on the rim, opposite the scale handle. For a segment
// part with a move handle: beside it, away from the emission side.
Vec changerPosition(const AbstractOpt& part, bool hasScaler, bool hasDragger, Vec lastRoundBodyScaleTouch,
                    double textButtonHeight);

}  // namespace handles
}  // namespace lumora
