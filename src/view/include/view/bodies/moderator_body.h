#pragma once
// An accelerator: "tip" and "segment" with four "line" images beside it that
// spring from it and drift away while they flash when it speeds light up, and
// drift in toward it when it slows light down; the further its value lies from
// a speed factor of 1, the faster they move.
#include <array>
#include <limits>

#include "display/display_image.h"
#include "display/tween.h"
#include "view/bodies/segment_part_body.h"

namespace lumora {

class Moderator;

class ModeratorBody : public SegmentPartBody {
public:
    explicit ModeratorBody(Moderator& part);
    Moderator* moderator;
    std::shared_ptr<Sprite> lines;
    std::array<DisplayImagePtr, 4> line;
    double cachedSpeed = std::numeric_limits<double>::quiet_NaN();

    // The signed step entry for the n values below 1 and the current value
    // index: negative slows (lines drift in), the magnitude falls by 0.25 per
    // step away from the boundary between slowing and speeding up.
    static double animationEntry(int valuesBelowOne, int currentValueID);
    // n and the current index as the part has them. A part whose speed is not
    // locked has no four values; it counts as one value, its own speed.
    static double animationEntryFor(const Moderator& part);
    static double periodFor(double entry) { return 1.5 * (entry < 0 ? -entry : entry); }

    // The animation now running: its period and direction.
    double period = 0;
    bool inward = false;

    void redraw() override;
    void destroy() override;

protected:
    void angleChanged(double angle) override;
    void radiusChanged(double radius) override;

private:
    void animate();
    void stopLines();
};

}  // namespace lumora
