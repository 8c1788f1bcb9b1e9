/*
 * Gives lens-like drawings their common geometry. Derived constructors register half images
 * through halfImage() and containers in turned_; redraw() then stretches, turns and thins them all
 * as the part changes.
 */
#include "view/bodies/lens_shape.h"

#include "body_util.h"
#include "view/game_parts.h"

namespace lumora {

LensShapeBody::LensShapeBody(AbstractSegmOpt& p) : AbstractBody(p), body(std::make_shared<Sprite>()) {
    body->touchable = false;
    addChild(body);
    turned_.push_back(body.get());
}

// The cast holds because the constructor accepts nothing but an AbstractSegmOpt.
AbstractSegmOpt& LensShapeBody::segmentPart() const { return static_cast<AbstractSegmOpt&>(*part); }

// Short lenses are drawn thinner. With t = 20 the full length is 80: r = 80 or more gives 1, r =
// 40 gives 0.75, and r = 0 gives 0.5.
double LensShapeBody::thicknessFor(double r, double t) {
    const double full = 4 * t;
    if (full <= 0 || r >= full) return 1;
    return 1 - 0.5 * (full - r) / full;
}

DisplayImagePtr LensShapeBody::halfImage(const std::string& frame, double h, double anchorY, Sprite& into) {
    auto img = bodyutil::image(frame);
    img->touchable = false;
    // The width stays 0 until the first redraw() supplies the radius.
    img->setSize(0, h);
    img->pivotX = 0;
    img->pivotY = anchorY * h;
    into.addChild(img);
    halves_.push_back({img, h, anchorY});
    return img;
}

void LensShapeBody::redraw() {
    const AbstractSegmOpt& s = segmentPart();
    if (differs(cachedAngle, s.angle)) {
        cachedAngle = s.angle;
        for (Sprite* c : turned_) c->rotation = s.angle;
    }
    if (differs(cachedRadius, s.radius)) {
        cachedRadius = s.radius;
        for (Half& half : halves_) half.image->setSize(s.radius, half.h);
        const double thick = thicknessFor(s.radius, t());
        for (Sprite* c : turned_) c->scaleY = thick;
    }
    AbstractBody::redraw();
}

}  // namespace lumora
