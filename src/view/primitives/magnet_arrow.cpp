/*
 * Builds one arrow with two endless tweens, a slide and a flash, and hands them to the frame
 * juggler, which runs them until destroy takes them out.
 */
#include "view/primitives/magnet_arrow.h"

#include "body_util.h"
#include "frame_juggler.h"
#include "view/ui_sizes.h"

namespace lumora {

MagnetArrow::MagnetArrow(bool halfCycle) {
    touchable = false;
    image = bodyutil::image("triangle");
    bodyutil::centrePivot(*image);
    addChild(image);
    const double w = bodyutil::frameW(*image);
    if (w > 0) setScale(0.35 * UiSizes::textButtonHeight / w);

    image->x = w;
    slide = std::make_shared<Tween>(image.get(), SLIDE_SECONDS);
    slide->animate(image->x, -w);
    slide->repeatCount = 0;

    image->alpha = 0;
    flash = std::make_shared<Tween>(image.get(), FLASH_SECONDS);
    flash->fadeTo(*image, 1);
    flash->repeatCount = 0;
    flash->reverse = true;

    // A slide cycle is one pass, so half of it is 0.4 s; a flash cycle is there and back, so half
    // of it is one whole pass of 0.4 s, ending at full opacity.
    if (halfCycle) {
        slide->advanceTime(SLIDE_SECONDS / 2);
        flash->advanceTime(FLASH_SECONDS);
    }
    frameJuggler().add(slide);
    frameJuggler().add(flash);
}

void MagnetArrow::destroy() {
    frameJuggler().remove(slide.get());
    frameJuggler().remove(flash.get());
    frameJuggler().removeTweens(image.get());
    removeFromParent(true);
}

}  // namespace lumora
