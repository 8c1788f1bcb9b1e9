/*
 * Drives a text button whose size is the product of a fitted resting scale and three factors, one
 * each for appearing, pulsing and hovering. Each animation is a tween on its own factor, and its
 * updates recompute the product through updateScale, so the animations can overlap without
 * overwriting one another. Changes of text, font or language go through fit, which sets the pivot
 * and the resting scale again. Timer, tweens and language listener call back into this object, so
 * they are cancelled before it goes.
 */
#include "ui/menu_text_button.h"

#include "display/stage.h"
#include "display/touch.h"
#include "ui/strings.h"
#include "ui/screen_kit.h"

namespace lumora {

namespace {
// The Chinese font's glyphs sit higher in their line: its middle is lower.
double pivotFactorOf(const std::string& font) { return font == "gothic_ch" ? 0.65 : 0.5; }
}  // namespace

// With appearOrder 0 the button can be used at once. Otherwise it stays hidden and untouchable
// until a timer calls show: order 2 waits 300 + 200 * 2 = 700 ms.
MenuTextButton::MenuTextButton(GameSession& session, const std::string& id, double appearOrder, double maxHeight)
    : titleID(id), session_(session), maxHeight_(maxHeight) {
    tf = std::make_shared<TextField>(0, 0, stringByID(session_, titleID), textFont(session_));
    tf->setAutoSize(TextAutoSize::BothDirections);
    tf->color = 0xFFFFFF;
    tf->batchable = true;
    tf->touchable = true;
    addChild(tf);
    fit();
    if (appearOrder != 0) {
        visible = false;
        touchable = false;
        setScale(targetScale * 0.1);
        pendingShow_ = uiTimers(session_).setTimeout(300 + 200 * appearOrder, [this] {
            pendingShow_ = 0;
            show();
        });
    }
    // ADDED events with another target are ignored. addedOnce_ keeps a re-attached button from
    // being centred again, which would undo an x set by its owner, and from getting a second touch
    // listener.
    addEventListener(Event::ADDED, [this](Event& e) {
        if (e.target() != this || addedOnce_) return;
        addedOnce_ = true;
        x = stageW(session_) / 2;
        addEventListener(TouchEvent::TOUCH, [this](Event& te) { onTouch(te); });
    });
    languageListener_ = onLanguageChange(session_, [this] {
        tf->setFontName(textFont(session_));
        tf->setText(stringByID(session_, titleID) + keyCap_);
        fit();
    });
}

MenuTextButton::~MenuTextButton() {
    cancelPendingShow();
    removeLanguageListener(session_, languageListener_);
    cancel(appear_);
    cancel(pulse_);
    cancel(hover_);
}

void MenuTextButton::fit() {
    // Pivot and resting scale follow the text and font of now, both ways: a
    // shorter text grows back, a font change takes that font's middle.
    tf->pivotX = tf->boxWidth() / 2;
    // For a box 40 high the pivot is at 20, or at 26 with gothic_ch.
    tf->pivotY = tf->boxHeight() * pivotFactorOf(tf->fontName());
    const double w = tf->boxWidth(), h = tf->boxHeight();
    // Height is fitted first, then width, and both only shrink. A text 400 by 60 with maxHeight_
    // 30 gets 0.5, so it is 200 wide; only if that is over the limit does s drop further, to limit
    // / w.
    double s = h > maxHeight_ && h > 0 ? maxHeight_ / h : 1;
    const double limit = MAX_WIDTH_SHARE * stageW(session_);
    if (limit > 0 && w * s > limit) s = limit / w;
    targetScale = s;
    updateScale();
}

void MenuTextButton::updateScale() { setScale(targetScale * scaleFactor1 * scaleFactor2 * scaleFactor3); }

void MenuTextButton::cancel(TweenPtr& t) {
    if (t && t->juggler()) t->juggler()->remove(t.get());
    t.reset();
}

void MenuTextButton::cancelPendingShow() {
    if (pendingShow_ && session_.timers) uiTimers(session_).clearTimer(pendingShow_);
    pendingShow_ = 0;
}

// A slot holds one tween, so two never drive the same factor. The caller names the value to
// animate on the returned tween.
TweenPtr MenuTextButton::startTween(TweenPtr& slot, double seconds, const char* transition) {
    cancel(slot);
    slot = std::make_shared<Tween>(this, seconds, transition);
    slot->onUpdate = [this] { updateScale(); };
    if (session_.stage) session_.stage->juggler.add(slot);
    return slot;
}

void MenuTextButton::show() {
    touchable = true;
    visible = true;
    scaleFactor1 = 0.1;
    updateScale();
    startTween(appear_, SHOW_SECONDS, Transitions::EASE_OUT_ELASTIC)->animate(scaleFactor1, 1);
}

// Touch goes off before the shrinking starts, and a pending show is dropped so that it can't bring
// the button back.
void MenuTextButton::hide() {
    touchable = false;
    startTween(appear_, HIDE_SECONDS, Transitions::EASE_IN_BACK)->animate(scaleFactor1, 0);
    cancelPendingShow();
}

void MenuTextButton::hideImmidiately() {
    touchable = false;
    visible = false;
    cancel(appear_);
    scaleFactor1 = 0;
    updateScale();
}

void MenuTextButton::blink() {
    auto t = startTween(pulse_, PULSE_SECONDS, Transitions::EASE_IN);
    t->animate(scaleFactor2, PULSE_SCALE);
    t->reverse = true;
    t->repeatCount = 0;
}

void MenuTextButton::stopBlinking() {
    cancel(pulse_);
    scaleFactor2 = 1;
    setScale(targetScale);
}

void MenuTextButton::destroy() {
    cancelPendingShow();
    cancel(appear_);
    cancel(pulse_);
    cancel(hover_);
    // Holds a reference until the method ends, since leaving the parent may release the last other
    // one.
    auto keep = weak_from_this().lock();
    removeFromParent(true);
}

void MenuTextButton::setText(const std::string& s) {
    tf->setText(s);
    fit();
}

// "K" is shown as " [K]" after the title. keyCap_ is kept so the language listener can put it back
// behind the new text.
void MenuTextButton::setKeyCap(const std::string& key) {
    keyCap_ = key.empty() ? "" : " [" + key + "]";
    setText(stringByID(session_, titleID) + keyCap_);
}

void MenuTextButton::appendText(const std::string& s) {
    tf->setText(tf->text() + s);
    fit();
}

void MenuTextButton::setLocked(bool on) {
    locked_ = on;
    alpha = on ? 0.5 : 1;
}

void MenuTextButton::onTouch(Event& e) {
    auto* te = e.as<TouchEvent>();
    if (!te) return;
    if (te->getTap(this) && !locked_) {
        Event clicked(CLICKED, true);
        dispatchEvent(clicked);
    }
    const bool hovering = te->getTouch(this, TouchPhase::Hover) != nullptr;
    startTween(hover_, HOVER_SECONDS, Transitions::LINEAR)->animate(scaleFactor3, hovering ? HOVER_SCALE : 1);
}

}  // namespace lumora
