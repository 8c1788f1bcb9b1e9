/*
 * Draws the part as two centred images scaled to the same diameter, with the smaller-ring image
 * fading in on top as the radius shrinks.
 */
#include "view/bodies/round_black_body_body.h"

#include <algorithm>

#include "body_util.h"
#include "view/game_parts.h"

namespace lumora {

// Squares the ratio of the frame's half width to r. With w0 = 40, r = 40 gives 0.25, and r of 20
// or less gives 1.
double smallRingAlpha(double w0, double r) {
    if (r <= 0) return 1;
    const double k = w0 / (2 * r);
    return std::min(1.0, k * k);
}

RoundBlackBodyBody::RoundBlackBodyBody(RoundBlackBody& p) : AbstractBody(p), roundBlackBody(&p) {
    circle = bodyutil::image("blackRing0000");
    smallerCircle = bodyutil::image("blackRingSmall0000");
    for (auto& img : {circle, smallerCircle}) {
        bodyutil::centrePivot(*img);
        img->touchable = false;
        addChild(img);
    }
    smallerCircle->alpha = 0;
}

void RoundBlackBodyBody::redraw() {
    if (differs(cachedRadius, part->radius)) {
        const double r = cachedRadius = part->radius;
        bodyutil::sizeTo(*circle, 2 * r, 2 * r);
        bodyutil::sizeTo(*smallerCircle, 2 * r, 2 * r);
        smallerCircle->alpha = smallRingAlpha(bodyutil::frameW(*smallerCircle), r);
    }
    AbstractBody::redraw();
}

}  // namespace lumora
