/*
 * Builds one triangle whose endless pulse the frame juggler runs until destroy removes it. The
 * normal frame and the broken flag are kept apart, and apply picks the picture from both after
 * either changes.
 */
#include "view/primitives/receiver_triangle.h"

#include <numbers>

#include "body_util.h"
#include "frame_juggler.h"
#include "view/ui_sizes.h"

namespace lumora {

ReceiverTriangle::ReceiverTriangle(bool halfCycle) {
    touchable = false;
    texture_ = RenderRoot::getTexture("speedButton0000");
    triangle = std::make_shared<DisplayImage>(texture_);
    triangle->touchable = false;
    const double w = bodyutil::frameW(*triangle);
    // Pivot at the middle of the right edge, turned half round: the image
    // reaches outward from its pivot, which sits half its length out.
    triangle->pivotX = w;
    triangle->pivotY = bodyutil::frameH(*triangle) / 2;
    triangle->rotation = std::numbers::pi;
    // With a frame 40 wide the pivot sits at 20: the image spans 20 to 52 at scale 0.8 and 20 to
    // 68 at 1.2, so the inner end stays put.
    triangle->x = w / 2;
    addChild(triangle);
    if (w > 0) setScale(0.25 * UiSizes::textButtonHeight / w);

    triangle->setScale(0.8);
    pulse = std::make_shared<Tween>(triangle.get(), PULSE_SECONDS);
    pulse->scaleTo(*triangle, 1.2);
    pulse->repeatCount = 0;
    pulse->reverse = true;
    if (halfCycle) pulse->advanceTime(PULSE_SECONDS);
    frameJuggler().add(pulse);
}

void ReceiverTriangle::setTexture(const TextureRegion* frame) {
    texture_ = frame;
    apply();
}

void ReceiverTriangle::setBroken(bool on) {
    broken_ = on;
    apply();
}

void ReceiverTriangle::apply() {
    const TextureRegion* shown = broken_ ? RenderRoot::getTexture(BROKEN_FRAME) : texture_;
    // A missing frame leaves the previous picture in place.
    if (shown) triangle->setTexture(shown);
}

void ReceiverTriangle::destroy() {
    frameJuggler().remove(pulse.get());
    frameJuggler().removeTweens(triangle.get());
    removeFromParent(true);
}

}  // namespace lumora
