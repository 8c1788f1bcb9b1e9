/*
 * A round button that draws an optional background and icon, sends a CLICK event when tapped and
 * animates its own size. Its scale is the product of a base fit and three factors, one each for
 * hover, appearing and pulse. Each factor has its own tween slot, so the three animations can
 * overlap without overwriting each other. Tweens change only the factors, and updateScale() turns
 * them into the real scale.
 */
#include "view/controllers/ui_button.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/stage.h"
#include "display/touch.h"
#include "view/render_root.h"
#include "view/ui_sizes.h"

namespace lumora {

namespace {
// The centred pivot puts the image's middle on the button's origin, so the button scales evenly
// about that point.
std::shared_ptr<DisplayImage> centredImage(const std::string& frame) {
    auto img = std::make_shared<DisplayImage>(RenderRoot::getTexture(frame));
    img->alignPivot();
    img->touchable = false;
    return img;
}
}  // namespace

UIButton::UIButton(const std::string& iconID_, const std::string& bgID) : iconID(iconID_) {
    if (!bgID.empty()) {
        bg = centredImage(bgID);
        addChild(bg);
    }
    if (!iconID.empty()) {
        icon = centredImage(iconID);
        addChild(icon);
    }
    fitToButtonHeight();
    addEventListener(Event::ADDED, [this](Event& e) {
        // Only the button's own arrival counts, not an event whose target is another object such
        // as a child.
        if (e.target() == this) onAdded();
    });
    addEventListener(TouchEvent::TOUCH, [this](Event& e) { onTouch(e); });
}

// The tween callbacks hold a bare `this`, so no tween may stay in a juggler once the button is
// gone.
UIButton::~UIButton() {
    cancel(appear_);
    cancel(pulse_);
    cancel(hover_);
}

void UIButton::dispose() {
    cancel(appear_);
    cancel(pulse_);
    cancel(hover_);
    Sprite::dispose();
}

void UIButton::onAdded() {
    if (addedOnce_) return;
    addedOnce_ = true;
    fitToButtonHeight();
    updateScale();
}

void UIButton::fitToButtonHeight() {
    // The round background decides (a clock's sand or a hint arrow must not
    // change the button's size).
    const double w = bg ? bg->getBounds(this).width : getBounds(this).width;
    // For example, a width of 200 and a roundButtonHeight of 50 give 0.25. An empty button has no
    // width and keeps its previous targetScale.
    if (w > 0) targetScale = UiSizes::roundButtonHeight / w;
}

void UIButton::updateScale() { setScale(targetScale * scaleFactor1 * scaleFactor2 * scaleFactor3); }

void UIButton::cancel(TweenPtr& t) {
    if (t && t->juggler()) t->juggler()->remove(t.get());
    t.reset();
}

// Replaces whatever runs in the slot, so a factor never has two tweens. Without a stage the tween
// is created but not added to a juggler here.
TweenPtr UIButton::startTween(TweenPtr& slot, double seconds, const char* transition) {
    cancel(slot);
    slot = std::make_shared<Tween>(this, seconds, transition);
    slot->onUpdate = [this] { updateScale(); };
    if (Stage::INSTANCE) Stage::INSTANCE->juggler.add(slot);
    return slot;
}

void UIButton::onTouch(Event& e) {
    auto* te = e.as<TouchEvent>();
    if (!te) return;
    if (te->getTap(this)) {
        UIButtonEvent click(UIButtonEvent::CLICK);
        dispatchEvent(click);
    }
    const bool hovering = te->getTouch(this, TouchPhase::Hover) != nullptr;
    startTween(hover_, HOVER_SECONDS, Transitions::LINEAR)->animate(scaleFactor1, hovering ? HOVER_SCALE : 1);
}

void UIButton::show(bool on) {
    if (!on) {
        hide();
        return;
    }
    if (!hidden) return;
    visible = true;
    touchable = true;
    hidden = false;
    cancel(pulse_);
    // Replacing the tween in appear_ also drops hide()'s pending onComplete, which would otherwise
    // make a button shown again mid-fade invisible.
    startTween(appear_, SHOW_SECONDS, Transitions::EASE_OUT)->animate(scaleFactor2, 1);
}

void UIButton::hide() {
    if (hidden) return;
    hidden = true;
    touchable = false;
    cancel(pulse_);
    auto t = startTween(appear_, SHOW_SECONDS, Transitions::EASE_OUT);
    t->animate(scaleFactor2, 0);
    // Touches stop at once, but the button stays visible until it has shrunk to nothing.
    t->onComplete = [this] { visible = false; };
}

void UIButton::hideImmidiately() {
    cancel(appear_);
    visible = false;
    setScale(0);
    hidden = true;
}

void UIButton::blink() {
    visible = true;
    // A hide still in progress would set visible to false when it completes, so it is cancelled
    // first.
    cancel(appear_);
    cancel(pulse_);
    scaleFactor2 = scaleFactor3 = 1;
    auto t = startTween(pulse_, PULSE_SECONDS, Transitions::EASE_IN);
    t->animate(scaleFactor3, PULSE_SCALE);
    t->reverse = true;
    t->repeatCount = 0;
}

// Relies on every stop going through cancel(), which empties the slot.
bool UIButton::blinking() const { return pulse_ != nullptr; }

void UIButton::stopBlinking() {
    cancel(pulse_);
    scaleFactor3 = 1;
    updateScale();
}

void UIButton::changeIcon(const std::string& id) {
    if (id == iconID) return;
    iconID = id;
    if (icon) {
        removeChild(icon.get(), true);
        icon.reset();
    }
    if (!id.empty()) {
        icon = centredImage(id);
        // Above the background, below the hint arrow.
        addChildAt(icon, bg ? std::size_t(getChildIndex(bg.get()) + 1) : 0);
    }
}

void UIButton::setHitThisVisible(bool on) {
    if (on) {
        if (hitThisSprite) return;
        hitThisSprite = std::make_shared<DisplayImage>(RenderRoot::getTexture("hitThis0000"));
        const double bgW = bg ? bg->width() : 0;
        // The pivot lies bgW beyond the image's right edge. With bgW 100 and the 1.5 scale, the
        // arrow ends 150 units from the button's origin, and the rotation swings it toward
        // negative x and positive y.
        hitThisSprite->pivotX = hitThisSprite->localBounds().width + bgW;
        hitThisSprite->pivotY = hitThisSprite->localBounds().height / 2;
        hitThisSprite->setScale(1.5);
        hitThisSprite->rotation = -std::numbers::pi / 4;
        hitThisSprite->touchable = false;
        addChild(hitThisSprite);
    } else if (hitThisSprite) {
        removeChild(hitThisSprite.get(), true);
        hitThisSprite.reset();
    }
}

DisplayObject* UIButton::hitTest(Point local) {
    if (!visible || !touchable) return nullptr;
    // A square of at least roundButtonHeight screen pixels, whatever the
    // button's current scale (pulse, hover, appear) and even where the art is
    // smaller or missing: a finger must always find it.
    const double g = std::sqrt(std::abs(getTransformationMatrix(nullptr).determinant()));
    if (g <= 0) return nullptr;
    // g is the overall scale to the screen, so dividing by it converts pixels to local units: at g
    // 0.5 the half-width is a full roundButtonHeight.
    double halfW = UiSizes::roundButtonHeight / (2 * g), halfH = halfW;
    double cx = 0, cy = 0;
    if (bg) {
        const Rectangle r = bg->getBounds(this);
        const double shrink = scaleFactor1 * scaleFactor3;
        // Undoes shrinking by hover or pulse: at 0.8 the area grows by 1.25, so its screen size
        // holds. Enlargement is left in.
        const double grow = shrink > 0 && shrink < 1 ? 1 / shrink : 1;
        cx = r.x + r.width / 2;
        cy = r.y + r.height / 2;
        halfW = std::max(halfW, r.width / 2 * grow);
        halfH = std::max(halfH, r.height / 2 * grow);
    }
    return std::abs(local.x - cx) <= halfW && std::abs(local.y - cy) <= halfH ? this : nullptr;
}

}  // namespace lumora
