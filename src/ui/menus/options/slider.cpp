/*
 * A horizontal slider holding a value from 0 to 1 as the x position of a button on a line. The
 * line's width is known only once the slider joins a parent, so the stored value is applied again
 * then. Setting the value in code tweens the button without a CHANGE event; dragging moves it at
 * once and dispatches CHANGE.
 */
#include <algorithm>

#include "display/stage.h"
#include "display/touch.h"
#include "ui/options.h"
#include "ui/screen_kit.h"
#include "view/render_root.h"

namespace lumora {

Slider::Slider(GameSession& session) : session_(session) {
    line = std::make_shared<DisplayImage>(RenderRoot::getTexture("line"));
    line->pivotX = 0;
    line->pivotY = line->localBounds().height / 2;
    line->touchable = false;
    addChild(line);
    triangleButton = std::make_shared<UIButton>("speed0", "buttonBG0000");
    addChild(triangleButton);
    triangleButton->addEventListener(TouchEvent::TOUCH, [this](Event& e) { onHandleTouch(e); });
    addEventListener(Event::ADDED, [this](Event& e) {
        if (e.target() == this && !added_) onAdded();
    });
}

Slider::~Slider() {
    stop(move_);
    stop(scale_);
}

// The tweens were given raw pointers to this slider or its button, so they leave the juggler
// before either dies or a new tween replaces them.
void Slider::stop(TweenPtr& t) {
    if (t && t->juggler()) t->juggler()->remove(t.get());
    t.reset();
}

void Slider::onAdded() {
    added_ = true;
    setChildIndex(line.get(), 0);
    lineWidth = LINE_WIDTH_SHARE * (session_.stage ? session_.stage->stageWidth : 0);
    line->setSize(lineWidth, line->localBounds().height);
    setValue(value_);
}

// With a lineWidth of 400, 0.25 puts the button at x 100, and 1.4 is stored as 1.
void Slider::setValue(double v) {
    value_ = std::clamp(v, 0.0, 1.0);
    stop(move_);
    move_ = std::make_shared<Tween>(triangleButton.get(), MOVE_SECONDS, Transitions::EASE_OUT);
    move_->animate(triangleButton->x, value_ * lineWidth);
    if (Juggler* j = stageJuggler(session_)) j->add(move_);
    else triangleButton->x = value_ * lineWidth;
}

void Slider::onHandleTouch(Event& e) {
    auto* te = e.as<TouchEvent>();
    const Touch* t = te ? te->getTouch(triangleButton.get(), TouchPhase::Moved) : nullptr;
    // Without a width the division below would be by zero.
    if (!t || lineWidth <= 0) return;
    // A running tween would pull the button away from the finger.
    stop(move_);
    triangleButton->x = std::clamp(double(t->getLocation(this).x), 0.0, lineWidth);
    value_ = triangleButton->x / lineWidth;
    dispatchEventWith(Event::CHANGE);
}

void Slider::show() {
    triangleButton->show();
    stop(scale_);
    scale_ = std::make_shared<Tween>(this, SHOW_SECONDS, Transitions::EASE_OUT_ELASTIC);
    scale_->scaleTo(*this, 1);
    if (Juggler* j = stageJuggler(session_)) j->add(scale_);
}

void Slider::hide() {
    triangleButton->hide();
    stop(scale_);
    scale_ = std::make_shared<Tween>(this, SHOW_SECONDS, Transitions::LINEAR);
    scale_->scaleTo(*this, 0);
    if (Juggler* j = stageJuggler(session_)) j->add(scale_);
}

}  // namespace lumora
