#pragma once
// What a player can reach with the handles, as plain geometry: the sizes a
// screen gives the buttons, the drag circle and the edge margin the move
// handle keeps, the size bounds, and where every handle of a level sits. The
// game's handles and the level checker both use these, so what the checker
// proves is what the player gets.
#include <cstdint>
#include <vector>

namespace lumora {

class AbstractOpt;
class AbstractSegmOpt;

namespace reach {

struct Vec {
    double x = 0, y = 0;
};

// The largest width of the simulation space, in units.
constexpr int STAGE_WIDTH = 1024;
// Screens above this density get the larger buttons.
constexpr double HIGH_DPI = 200;

// Simulation units per screen pixel: min(1, STAGE_WIDTH / screen width).
double stageScaleFactor(int screenW);

// What one screen gives the play field: the space it holds and the button
// sizes (screen pixels) the handles are made from.
struct Screen {
    int w = 1024, h = 768;
    double dpi = 96;
    double f = 1;                       // stageScaleFactor
    std::uint32_t spaceW = 1024, spaceH = 768;
    double textButtonHeight = 0.06 * 768;  // screen pixels
    double roundButtonHeight = 0.08 * 768;
    // A handle's width in space units: the handles cancel the play field's
    // enlargement, so they are roundButtonHeight pixels wide on any stage.
    double handleSide() const { return roundButtonHeight * f; }
};
// 0.08 and 0.11 of the shorter side above HIGH_DPI, 0.06 and 0.08 otherwise.
Screen screenFor(int screenW, int screenH, double dpi);

// The move handle keeps a part this many space units from each edge.
int dragMargin(double textButtonHeight);

// Where the move handle puts its part for a finger at (stageX, stageY)
// stage pixels. The allowed circle comes first, then the edge margin, so near
// an edge the result may lie outside the circle.
struct DragTarget {
    double x = 0, y = 0;       // new centre, whole space units
    double allowedRadius = 0;  // R, for the dragging area
    bool outside = false;      // the finger was beyond R (the circle lights up)
};
// The allowed circle's radius: the scramble radius enlarged with the stage.
double dragRadius(const AbstractOpt& part, double spaceDiag, double stageScaleFactor);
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

// The radius bounds of a size lock; the lower wins when they cross.
struct SizeBounds {
    double lo = 0, hi = 0;
};
SizeBounds sizeBounds(const AbstractOpt& part, double spaceDiag);
// The new radius for the scale handle held at (localX, localY).
double scaleTarget(const AbstractOpt& part, double localX, double localY, double spaceDiag);
// The bounds alone: a wanted radius held within the part's size bounds.
double clampRadius(const AbstractOpt& part, double radius, double spaceDiag);

// Handle positions relative to the part's centre (space units).
Vec rotatorPosition(const AbstractSegmOpt& part, bool isEmitter, double textButtonHeight, double stageScaleFactor);
Vec scalerPosition(const AbstractOpt& part, Vec lastRoundBodyScaleTouch);
// For a circular part: on the rim, opposite the scale handle. For a segment
// part with a move handle: beside it, away from the emission side.
Vec changerPosition(const AbstractOpt& part, bool hasScaler, bool hasDragger, Vec lastRoundBodyScaleTouch,
                    double textButtonHeight);

// The first direction of a circular part's rim handles: toward the middle of
// the space, unless that puts the scale handle or the parameter button less
// than `inset` (half a handle: wholly shown) inside the space; then the
// nearest turn of it that keeps both in. A part without rim handles gets the
// direction toward the middle.
Vec firstRimTouch(const AbstractOpt& part, double spaceW, double spaceH, double inset);

enum class Handle { Dragger, Rotator, Scaler, Changer };
struct HandleSpot {
    int part = -1;  // index in the space's parts
    Handle kind = Handle::Dragger;
    Vec at;  // centre, space units
};

// The handles of one part at their places (space units), in the order they
// are made: move, rotation, scale, parameter.
// rimTouch is the circular part's lastRoundBodyScaleTouch.
std::vector<HandleSpot> partHandles(const AbstractOpt& part, int index, Vec rimTouch, const Screen& screen);
// The same into `out` (cleared first), for callers that run every frame.
void partHandles(const AbstractOpt& part, int index, Vec rimTouch, const Screen& screen,
                 std::vector<HandleSpot>& out);

// Whether a part kind takes its rotation handle in front (emitters).
bool heldInFront(const AbstractOpt& part);

// Settles a level's handles, earliest first: a handle whose centre is off
// the space comes back inside, and one within half a handle of an earlier
// one moves aside by a handle's width. Every other handle keeps its place.
void settle(std::vector<HandleSpot>& spots, const Screen& screen);

}  // namespace reach
}  // namespace lumora
