#include "view/controllers/dragging_area.h"

#include "display/stage.h"
#include "view/render_root.h"

namespace lumora {

DraggingArea::DraggingArea() {
    touchable = false;
    alpha = 0;
    radiusImage = std::make_shared<DisplayImage>(RenderRoot::getTexture("draggingAreaFinal0000"));
    radiusImage->alignPivot();
    radiusImage->alpha = 0.5;
    radiusImage->touchable = false;
    addChild(radiusImage);
}

DraggingArea::~DraggingArea() {
    for (auto* t : {areaFade_.get(), imageFade_.get()})
        if (t && t->juggler()) t->juggler()->remove(t);
}

void DraggingArea::fade(TweenPtr& tween, DisplayObject& target, double to, double seconds) {
    if (tween && tween->juggler()) tween->juggler()->remove(tween.get());
    if (!tween) tween = std::make_shared<Tween>(&target, seconds);
    tween->reset(&target, seconds, Transitions::get(Transitions::LINEAR));
    tween->fadeTo(target, to);
    // Fades run on the clock of the stage the area is shown on; off the
    // stage nobody sees a fade, so it lands at once.
    if (Stage* st = stage()) st->juggler.add(tween);
    else target.alpha = to;
}

void DraggingArea::show() { fade(areaFade_, *this, 1, FADE_SECONDS); }
void DraggingArea::hide() { fade(areaFade_, *this, 0, FADE_SECONDS); }
void DraggingArea::highlight(bool on) { fade(imageFade_, *radiusImage, on ? 1 : 0.5, HIGHLIGHT_SECONDS); }

void DraggingArea::setRadius(double r) {
    radius_ = r;
    const double side = 2 * r * IMAGE_TO_DIAMETER;
    // Size the image through its scale so a missing frame stays harmless.
    const Rectangle b = radiusImage->localBounds();
    if (b.width > 0 && b.height > 0) {
        radiusImage->scaleX = side / b.width;
        radiusImage->scaleY = side / b.height;
    } else {
        radiusImage->setSize(side, side);
        radiusImage->alignPivot();
    }
}

}  // namespace lumora
