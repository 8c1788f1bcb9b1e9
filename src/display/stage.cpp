#include "display/stage.h"

#include <algorithm>
#include <cmath>

#include "display/painter.h"

namespace lumora {

Stage* Stage::INSTANCE = nullptr;

namespace {
constexpr double MULTI_TAP_TIME = 0.3;      // seconds between taps of a double tap
constexpr double MULTI_TAP_DISTANCE = 25;   // pixels between them

// Objects not held by a shared pointer (a stage on the stack) get a
// non-owning one, so every object can be a touch target.
std::shared_ptr<DisplayObject> sharedOf(DisplayObject* o) {
    if (!o) return nullptr;
    if (auto p = o->weak_from_this().lock()) return p;
    return std::shared_ptr<DisplayObject>(std::shared_ptr<void>(), o);
}

void collectFrameListeners(DisplayObject* o, std::vector<std::shared_ptr<DisplayObject>>& out) {
    if (o->hasEventListener(Event::ENTER_FRAME)) out.push_back(sharedOf(o));
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(o))
        for (const auto& child : c->children()) collectFrameListeners(child.get(), out);
}
}  // namespace

Stage::Stage(int width, int height, Renderer* renderer)
    : stageWidth(width), stageHeight(height), renderer_(renderer) {
    INSTANCE = this;
}

void Stage::setTextOn(bool on) {
    if (textOn_ == on) return;
    textOn_ = on;
    if (wantsText) wantsText(on);
}

void Stage::takeTextFocus(const std::shared_ptr<TextTarget>& target) {
    auto old = textFocus_.lock();
    textFocus_ = target;
    if (old && old != target) old->textFocusLost();
    setTextOn(target != nullptr);
}

void Stage::releaseTextFocus(const TextTarget* target) {
    if (textFocus_.lock().get() != target) return;
    textFocus_.reset();
    setTextOn(false);
}

TextTarget* Stage::textFocus() const { return textFocus_.lock().get(); }

void Stage::processText(const TextInput& text) {
    if (auto t = textFocus_.lock()) t->typeText(text);
}

bool Stage::processTextKey(const KeyEvent& key) {
    auto t = textFocus_.lock();
    if (!t) {
        // Its box went away while it typed: stop the typing too.
        setTextOn(false);
        return false;
    }
    return t->typeKey(key);
}

Stage::~Stage() {
    if (INSTANCE == this) INSTANCE = nullptr;
    // Held touch targets would otherwise outlive their tree by a little.
    touches_.clear();
    juggler.purge();
}

DisplayObject* Stage::hitTest(Point local) {
    if (!visible || !touchable) return nullptr;
    if (DisplayObject* hit = DisplayObjectContainer::hitTest(local)) return hit;
    return localBounds().contains(local.x, local.y) ? this : nullptr;
}

std::shared_ptr<DisplayObject> Stage::targetAt(double x, double y) {
    const Point local = transformationMatrix().inverted().transform(x, y);
    return sharedOf(hitTest(local));
}

void Stage::dispatchTouch(Touch& touch, const std::shared_ptr<DisplayObject>& previousHover) {
    TouchEvent event({touch});
    std::shared_ptr<DisplayObject> target = touch.target;
    if (target) target->dispatchEvent(event);
    // The object the pointer left hears about it too, once per object: the
    // ancestors it shares with the new target got the event already.
    if (previousHover && previousHover != target && !previousHover->contains(target.get())) {
        TouchEvent left({touch});
        std::vector<EventDispatcher*> chain;
        for (DisplayObject* o = previousHover->parent(); o && !o->contains(target.get()); o = o->parent())
            chain.push_back(o);
        dispatchAlong(left, previousHover.get(), chain);
    }
}

void Stage::processTouch(const TouchPoint& p) {
    auto it = touches_.find(p.id);
    Touch* t = it == touches_.end() ? nullptr : &it->second;
    std::shared_ptr<DisplayObject> previousHover = (t && t->phase == TouchPhase::Hover) ? t->target : nullptr;

    switch (p.phase) {
    case TouchPhase::Hover:
    case TouchPhase::Began: {
        if (!t) {
            Touch fresh;
            fresh.id = p.id;
            fresh.previousGlobalX = p.x;
            fresh.previousGlobalY = p.y;
            t = &touches_.emplace(p.id, fresh).first->second;
        } else {
            t->previousGlobalX = t->globalX;
            t->previousGlobalY = t->globalY;
        }
        t->globalX = p.x;
        t->globalY = p.y;
        t->phase = p.phase;
        t->mouse = p.mouse;
        t->timestamp = time_;
        t->target = targetAt(p.x, p.y);
        if (p.phase == TouchPhase::Began) {
            Tap& tap = lastTaps_[p.id];
            const bool again = tap.time >= 0 && time_ - tap.time <= MULTI_TAP_TIME &&
                               std::hypot(p.x - tap.x, p.y - tap.y) <= MULTI_TAP_DISTANCE;
            tap.count = again ? tap.count + 1 : 1;
            tap.time = time_;
            tap.x = p.x;
            tap.y = p.y;
            t->tapCount = tap.count;
        }
        Touch copy = *t;
        if (p.phase == TouchPhase::Hover && !copy.target) touches_.erase(p.id);  // pointer left the stage
        dispatchTouch(copy, previousHover);
        break;
    }
    case TouchPhase::Moved:
    case TouchPhase::Ended: {
        if (!t || t->phase == TouchPhase::Hover) {
            // A move or release without a press we saw (the press went to
            // another window): nothing owns it, but a hover there may end.
            if (previousHover) {
                Touch gone = *t;
                gone.target = nullptr;
                touches_.erase(p.id);
                dispatchTouch(gone, previousHover);
            }
            break;
        }
        t->previousGlobalX = t->globalX;
        t->previousGlobalY = t->globalY;
        t->globalX = p.x;
        t->globalY = p.y;
        t->phase = p.phase;
        t->timestamp = time_;
        Touch copy = *t;
        if (p.phase == TouchPhase::Ended) touches_.erase(p.id);
        dispatchTouch(copy, nullptr);
        break;
    }
    }
}

void Stage::processQueuedTouches() {
    while (!queued_.empty()) {
        const Queued q = queued_.front();
        queued_.pop_front();
        if (q.wheel) processWheel(*q.wheel);
        else processTouch(q.touch);
    }
}

void Stage::processWheel(const WheelInput& w) {
    std::shared_ptr<DisplayObject> target = targetAt(w.x, w.y);
    if (!target) return;
    const double notch = ScrollEvent::NOTCH_SHARE * std::min(stageWidth, stageHeight);
    ScrollEvent e(w.notches * notch);
    target->dispatchEvent(e);
}

void Stage::cancelTouches() {
    queued_.clear();
    std::map<int, Touch> all;
    all.swap(touches_);
    for (auto& [id, t] : all) {
        if (t.phase == TouchPhase::Hover) {
            std::shared_ptr<DisplayObject> old = t.target;
            t.target = nullptr;
            dispatchTouch(t, old);
        } else {
            t.phase = TouchPhase::Ended;
            t.previousGlobalX = t.globalX;
            t.previousGlobalY = t.globalY;
            dispatchTouch(t, nullptr);
        }
    }
}

void Stage::advanceTime(double seconds) {
    if (seconds < 0) seconds = 0;
    time_ += seconds;
    processQueuedTouches();
    // Per-frame listeners first, then the animations (Starling's order).
    // The list's storage is kept from frame to frame (taken, so a nested
    // call would simply make its own).
    std::vector<std::shared_ptr<DisplayObject>> listeners = std::move(frameListeners_);
    listeners.clear();
    collectFrameListeners(this, listeners);
    EnterFrameEvent e(seconds);
    for (auto& o : listeners) o->dispatchEvent(e);
    listeners.clear();
    frameListeners_ = std::move(listeners);
    juggler.advanceTime(seconds);
}

void Stage::renderFrame() {
    // Not drawing: the walk would only build batches that are dropped.
    if (!renderer_ || !renderer_->drawing()) return;
    renderer_->clear(premultiplied(color, 1));
    Painter painter(*renderer_);
    painter.drawObject(*this);
    renderer_->flush();
}

}  // namespace lumora
