/*
 * Draws a magnet as two additive rings with a circle of arrows whose direction shows the sign of
 * the force. The arrows are all created up front, and redraw() shows, places and turns as many as
 * the radius calls for.
 */
#include "view/bodies/magnet_body.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "body_util.h"
#include "view/bodies/round_black_body_body.h"
#include "view/game_parts.h"

namespace lumora {

// Two more arrows for each full 20 of radius: r = 50 gives 4 + 2 * 2 = 8. A negative radius still
// gives 4, and maxArrows is the ceiling.
int MagnetBody::arrowCount(double r) {
    const double k = std::max(0.0, std::floor(r / 20));
    return int(std::min<double>(maxArrows, 4 + 2 * k));
}

MagnetBody::MagnetBody(Magnet& p) : AbstractBody(p), magnet(&p) {
    circle = bodyutil::image("blackRing0000");
    smallerCircle = bodyutil::image("blackRingSmall0000");
    for (auto& img : {circle, smallerCircle}) {
        bodyutil::centrePivot(*img);
        img->touchable = false;
        img->blendMode = BlendMode::Add;
        addChild(img);
    }
    smallerCircle->alpha = 0;
    arrowsCont = std::make_shared<Sprite>();
    arrowsCont->touchable = false;
    for (int i = 0; i < maxArrows; ++i) {
        // Odd arrows are made differently from even ones. The count before the cap is even, so the
        // two kinds also alternate where the circle closes.
        auto a = std::make_shared<MagnetArrow>(i % 2 == 1);
        a->visible = false;
        arrowsCont->addChild(a);
        arrows.push_back(a);
    }
    addChild(arrowsCont);
}

void MagnetBody::redraw() {
    // Both comparisons are taken before either cache is written, because the second block needs
    // them as well.
    const bool radiusChanged = differs(cachedRadius, magnet->radius);
    const bool forceChanged = differs(cachedForce, magnet->force);
    if (radiusChanged) {
        const double r = magnet->radius;
        bodyutil::sizeTo(*circle, 2 * r, 2 * r);
        bodyutil::sizeTo(*smallerCircle, 2 * r, 2 * r);
        smallerCircle->alpha = smallRingAlpha(bodyutil::frameW(*smallerCircle), r);
    }
    if (radiusChanged || forceChanged) {
        cachedRadius = magnet->radius;
        cachedForce = magnet->force;
        const double r = cachedRadius;
        const int n = arrowCount(r);
        for (int i = 0; i < maxArrows; ++i) {
            MagnetArrow& a = *arrows[i];
            a.visible = i < n;
            if (i >= n) continue;
            // Arrows are spread evenly just inside the rim: with n = 8, arrow 2 stands at a
            // quarter turn.
            const double turn = 2 * std::numbers::pi * i / n;
            a.x = 0.95 * r * std::cos(turn);
            a.y = 0.95 * r * std::sin(turn);
            // A force of zero or less turns every arrow half round.
            a.rotation = cachedForce > 0 ? turn : turn + std::numbers::pi;
        }
    }
    AbstractBody::redraw();
}

// The children go first, since the base call disposes of this body. No redraw may follow, as it
// indexes the arrows emptied here.
void MagnetBody::destroy() {
    for (auto& a : arrows) a->destroy();
    arrows.clear();
    circle->removeFromParent(true);
    smallerCircle->removeFromParent(true);
    AbstractBody::destroy();
}

}  // namespace lumora
