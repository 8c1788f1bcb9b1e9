#include "view/controllers/optic_controller.h"

#include <cmath>
#include <numbers>

#include "display/touch.h"
#include "frame_juggler.h"
#include "view/colour_symbols.h"
#include "view/controllers/dragging_area.h"
#include "view/game_parts.h"
#include "view/render_root.h"
#include "view/ui_sizes.h"

namespace lumora {

namespace {
// Half a handle's side is passed along so that the handle's size on the current screen counts in
// choosing the point.
handles::Vec firstRimTouch(const AbstractOpt& part, const Space& sp) {
    return reach::firstRimTouch(part, sp.w, sp.h, currentScreen(&sp).handleSide() / 2);
}
}  // namespace

OpticController::OpticController(AbstractOpt& p, Controllers& layer) : part(&p), layer_(layer) {
    isEmitter_ = reach::heldInFront(p);
    AbstractSegmOpt* seg = p.asSegment();
    // A set flag here gives the player a handle for that property; without the flag the handle
    // pointer stays null, and the other methods test for that.
    if (p.positionLocked) {
        dragger = makeHandle(MOVE_ICON);
        dragger->addEventListener(TouchEvent::TOUCH, [this](Event& e) { onDrag(e); });
    }
    // onRotate uses the segment without a null check, which relies on this condition.
    if (p.rotationLocked && seg) {
        rotator = makeHandle(ROTATION_ICON);
        rotator->addEventListener(TouchEvent::TOUCH, [this](Event& e) { onRotate(e); });
    }
    if (p.diameterLocked) {
        scaler = makeHandle(SCALE_ICON);
        if (seg) {
            scaler->rotation = seg->angle;
        } else {
            // A round part has no angle to place its scaler by, so a point on the rim, relative to
            // the centre, is remembered instead. The icon turns to face that way: a point at (0,
            // 30) gives a quarter turn.
            lastRoundBodyScaleTouch = firstRimTouch(p, space());
            scaler->rotation = std::atan2(lastRoundBodyScaleTouch->y, lastRoundBodyScaleTouch->x);
        }
        scaler->addEventListener(TouchEvent::TOUCH, [this](Event& e) { onScale(e); });
    }
    if (p.parameterLocked) {
        // Starts without an icon; updateChangerIcon() below sets the one that matches the part's
        // current value.
        changer = makeHandle("");
        if (seg) changer->rotation = seg->angle;
        changer->addEventListener(TouchEvent::TOUCH, [this](Event& e) { onChange(e); });
        updateChangerIcon();
    }
    setPosition(p.x, p.y);
    update();
}

OpticController::~OpticController() = default;

// Null when the layer's area is something else, such as the plain sprite used without a factory,
// so callers must check.
DraggingArea* OpticController::area() const { return dynamic_cast<DraggingArea*>(layer_.draggingArea().get()); }

UIButtonPtr OpticController::makeHandle(const char* icon) {
    auto b = std::make_shared<UIButton>(icon, BUTTON_BG);
    // Cancels the handle layer's enlargement: a handle is roundButtonHeight
    // screen pixels wide on any stage.
    b->scaleFactor2 = RenderRoot::stageScaleFactor;
    addChild(b);
    return b;
}

void OpticController::updateChangerSymbol() {
    const ParamType type = part->lockedParameterType;
    const bool picker = changer && (type == ParamType::ColorPicker3 || type == ParamType::ColorPicker4);
    const char* frame = picker && ColourSymbols::on ? ColourSymbols::frame(std::uint32_t(part->parameterValue())) : nullptr;
    if (frame == changerSymbolFrame_) return;
    changerSymbolFrame_ = frame;
    if (changerSymbol_) changerSymbol_->removeFromParent(true);
    changerSymbol_.reset();
    if (!frame) return;
    changerSymbol_ = std::make_shared<DisplayImage>(RenderRoot::getTexture(frame));
    const Rectangle b = changerSymbol_->localBounds();
    changerSymbol_->pivotX = b.width / 2;
    changerSymbol_->pivotY = b.height / 2;
    // Half the button, upright whatever the part's angle.
    const double bgW = changer->bg ? changer->bg->localBounds().width : b.width;
    changerSymbol_->setScale(b.width > 0 ? 0.5 * bgW / b.width : 1);
    changerSymbol_->touchable = false;
    changer->addChild(changerSymbol_);
}

void OpticController::update() {
    const AbstractOpt& p = *part;
    if (arc_ && arcFrames_ > 0) {
        --arcFrames_;
        arc_->alpha = std::min(1.0, double(arcFrames_) / ARC_FADE_FRAMES);
        arc_->visible = arcFrames_ > 0;
        if (arcFrames_ == 0) atLimit_ = false;
    }
    updateChangerSymbol();
    if (changerSymbol_) changerSymbol_->rotation = -changer->rotation;
    setPosition(p.x, p.y);
    if (changer && !p.asSegment() && dragger && !lastRoundBodyScaleTouch) lastRoundBodyScaleTouch = firstRimTouch(p, space());
    reach::partHandles(p, -1, lastRoundBodyScaleTouch.value_or(handles::Vec{}), currentScreen(&space()), spots_);
    for (const auto& s : spots_) {
        UIButton* b = handleFor(s.kind);
        if (b) b->setPosition(s.at.x - p.x, s.at.y - p.y);
    }
}

UIButton* OpticController::handleFor(reach::Handle kind) const {
    switch (kind) {
        case reach::Handle::Dragger: return dragger.get();
        case reach::Handle::Rotator: return rotator.get();
        case reach::Handle::Scaler: return scaler.get();
        case reach::Handle::Changer: return changer.get();
    }
    return nullptr;
}

std::vector<DisplayObject*> OpticController::handleObjects() {
    std::vector<DisplayObject*> out;
    appendHandleObjects(out);
    return out;
}

// Appends without clearing, so the caller empties the list first if it wants these handles alone.
void OpticController::appendHandleObjects(std::vector<DisplayObject*>& out) {
    for (UIButton* b : {dragger.get(), rotator.get(), scaler.get(), changer.get()})
        if (b) out.push_back(b);
}

void OpticController::updateChangerIcon() {
    if (changer) changer->changeIcon(handles::changerIcon(*part));
}

void OpticController::applyNextValue() { handles::applyNextValue(*part); }

void OpticController::onDrag(Event& e) {
    auto* te = e.as<TouchEvent>();
    DraggingArea* area = this->area();
    const Touch* touch = te ? te->getTouch(dragger.get()) : nullptr;
    if (touch && touch->phase == TouchPhase::Moved) {
        const Space& sp = space();
        // The rule returns the position to use, whether the touch lies outside the permitted area,
        // and the radius of that area for the circle.
        const auto target = handles::dragTarget(*part, touch->globalX, touch->globalY, RenderRoot::stageScaleFactor,
                                                UiSizes::textButtonHeight, sp.w, sp.h, sp.diag);
        if (area) area->highlight(target.outside);
        part->setX(target.x);
        part->setY(target.y);
        // The controller moves along at once, so the handles stay with the part before the next
        // update().
        setPosition(target.x, target.y);
        if (area) {
            area->setRadius(target.allowedRadius);
            area->setPosition(part->lockedPositionCenter.x, part->lockedPositionCenter.y);
            area->show();
        }
    } else if (!touch || touch->phase == TouchPhase::Ended) {
        // Reached when the finger lifts or the event holds no touch on the dragger, so the circle
        // does not stay behind.
        if (area) area->hide();
    }
}

void OpticController::onRotate(Event& e) {
    auto* te = e.as<TouchEvent>();
    const Touch* touch = te ? te->getTouch(rotator.get(), TouchPhase::Moved) : nullptr;
    if (!touch) return;
    AbstractSegmOpt* seg = part->asSegment();
    const Point loc = touch->getLocation(this);
    const double a = handles::rotationTarget(*seg, isEmitter_, loc.x, loc.y);
    // Where the finger points, before the limit: the arc warns when they part.
    double wanted = std::atan2(loc.y, loc.x) - (isEmitter_ ? std::numbers::pi / 2 : 0);
    if (wanted < 0) wanted += 2 * std::numbers::pi;
    seg->setAngle(a);
    if (scaler) scaler->rotation = a;
    if (changer) changer->rotation = a;
    turned(wanted, a);
}

void OpticController::onScale(Event& e) {
    auto* te = e.as<TouchEvent>();
    const Touch* touch = te ? te->getTouch(scaler.get(), TouchPhase::Moved) : nullptr;
    if (!touch) return;
    const Point loc = touch->getLocation(this);
    // The touch is kept as it is, even where the rule limits the radius, since update() passes it
    // on to place a round part's handles.
    lastRoundBodyScaleTouch = handles::Vec{loc.x, loc.y};
    part->setRadius(handles::scaleTarget(*part, loc.x, loc.y, space().diag));
    if (!part->asSegment()) scaler->rotation = std::atan2(loc.y, loc.x);
}

void OpticController::onChange(Event& e) {
    auto* te = e.as<TouchEvent>();
    // Acts on release alone, so one tap moves one value on however long it is held.
    if (!te || !te->getTouch(changer.get(), TouchPhase::Ended)) return;
    applyNextValue();
    updateChangerIcon();
}

void OpticController::setFocused(bool on) {
    // Earlier rings go first, so calling this twice in a row does not stack them.
    for (auto& r : rings_) r->removeFromParent(true);
    rings_.clear();
    if (!on) {
        // stepMove() leaves the circle showing, and losing the focus is what hides it.
        if (DraggingArea* a = area()) a->hide();
        return;
    }
    for (UIButtonPtr* h : {&dragger, &rotator, &scaler, &changer}) {
        if (!*h) continue;
        auto ring = std::make_shared<DisplayImage>(RenderRoot::getTexture(FOCUS_RING));
        const Rectangle b = ring->localBounds();
        ring->pivotX = b.width / 2;
        ring->pivotY = b.height / 2;
        // Just outside the round background, whatever the handle's scale.
        const double bgW = (*h)->bg ? (*h)->bg->localBounds().width : b.width;
        // With a background 100 wide and a ring image 65 wide the scale is 2, so the ring is drawn
        // 130 wide.
        ring->setScale(b.width > 0 ? 1.3 * bgW / b.width : 1);
        ring->touchable = false;
        (*h)->addChildAt(ring, 0);
        rings_.push_back(ring);
    }
}

void OpticController::stepMove(double dx, double dy) {
    if (!dragger) return;
    const Space& sp = space();
    // Rounding puts the wanted position on whole units before the limits apply: from x = 10.4 a
    // step of 1 asks for 11.
    const auto target = handles::dragTargetUnits(*part, std::round(part->x + dx), std::round(part->y + dy),
                                                 RenderRoot::stageScaleFactor, UiSizes::textButtonHeight, sp.w, sp.h,
                                                 sp.diag);
    part->setX(target.x);
    part->setY(target.y);
    setPosition(target.x, target.y);
    if (DraggingArea* area = this->area()) {
        area->highlight(target.outside);
        area->setRadius(target.allowedRadius);
        area->setPosition(part->lockedPositionCenter.x, part->lockedPositionCenter.y);
        area->show();
    }
}

void OpticController::stepTurn(double delta) {
    AbstractSegmOpt* seg = part->asSegment();
    if (!rotator || !seg) return;
    double candidate = seg->angle + delta;
    if (candidate < 0) candidate += 2 * std::numbers::pi;
    const double a = handles::clampRotation(*seg, candidate);
    seg->setAngle(a);
    if (scaler) scaler->rotation = a;
    if (changer) changer->rotation = a;
    turned(candidate, a);
}

namespace {
// The shortest signed turn from a to b.
double turnBetween(double a, double b) {
    double d = std::fmod(b - a, 2 * std::numbers::pi);
    if (d > std::numbers::pi) d -= 2 * std::numbers::pi;
    if (d < -std::numbers::pi) d += 2 * std::numbers::pi;
    return d;
}
}  // namespace

void OpticController::turned(double wanted, double got) {
    // A part free to turn all the way round has no limit to show.
    if (!part->rotationLocked || part->lockedMaxDeltaRotation >= 1 || !rotator) return;
    const bool limited = std::fabs(turnBetween(got, wanted)) > 1e-6;
    if (!arc_) buildArc();
    arcFrames_ = ARC_FRAMES;
    arc_->visible = true;
    arc_->alpha = 1;
    for (std::size_t i = 0; i < arc_->numChildren(); ++i)
        if (auto* q = dynamic_cast<DisplayQuad*>(arc_->getChildAt(i))) q->color = limited ? ARC_LIMIT_COLOUR : ARC_COLOUR;
    // The bump: the handle gives a little, once, as the part meets its stop.
    if (limited && !atLimit_) {
        if (bump_ && bump_->juggler()) bump_->juggler()->remove(bump_.get());
        UIButtonPtr h = rotator;
        h->scaleFactor3 = 1;
        bump_ = std::make_shared<Tween>(static_cast<const void*>(&h->scaleFactor3), BUMP_SECONDS, Transitions::EASE_OUT);
        bump_->animate(h->scaleFactor3, BUMP_SCALE);
        bump_->reverse = true;
        bump_->repeatCount = 2;
        bump_->onUpdate = [h] { h->updateScale(); };
        bump_->onComplete = [h] {
            h->scaleFactor3 = 1;
            h->updateScale();
        };
        frameJuggler().add(bump_);
        if (Space* sp = layer_.space()) sp->sounds().playSound("click");
    }
    atLimit_ = limited;
}

void OpticController::buildArc() {
    // Drawn in the controller's frame (the part's centre, space units) at
    // the rotation handle's distance: the arc the handle may travel.
    arc_ = std::make_shared<Sprite>();
    arc_->touchable = false;
    addChildAt(arc_, 0);
    const AbstractSegmOpt* seg = part->asSegment();
    // Just outside the rotation handle, so the handles do not hide it.
    const double R = std::hypot(rotator->x, rotator->y) + 0.6 * UiSizes::roundButtonHeight * RenderRoot::stageScaleFactor;
    const double handleOffset = std::atan2(rotator->y, rotator->x) - seg->angle;
    const double M = part->lockedMaxDeltaRotation * std::numbers::pi;
    const double from = part->originalRotation - M + handleOffset;
    const double t = std::max(1.5, 0.08 * UiSizes::textButtonHeight * RenderRoot::stageScaleFactor);
    const int n = std::max(8, int(std::ceil(2 * M * R / (4 * t))));
    auto at = [&](double a) { return Point{float(R * std::cos(a)), float(R * std::sin(a))}; };
    for (int i = 0; i < n; ++i) {
        const double a0 = from + 2 * M * i / n, a1 = from + 2 * M * (i + 1) / n;
        const Point p0 = at(a0), p1 = at(a1);
        // Dashes: three quarters drawn, a gap after each.
        const double len = 0.75 * std::hypot(p1.x - p0.x, p1.y - p0.y);
        auto q = std::make_shared<DisplayQuad>(len, t, ARC_COLOUR);
        q->pivotY = t / 2;
        q->setPosition(p0.x, p0.y);
        q->rotation = std::atan2(p1.y - p0.y, p1.x - p0.x);
        q->touchable = false;
        arc_->addChild(q);
    }
    // A stop at each end, across the arc.
    for (double a : {from, from + 2 * M}) {
        const double len = 5 * t;
        auto q = std::make_shared<DisplayQuad>(len, 1.6 * t, ARC_COLOUR);
        q->pivotX = len / 2;
        q->pivotY = 0.8 * t;
        const Point p = at(a);
        q->setPosition(p.x, p.y);
        q->rotation = a;
        q->touchable = false;
        arc_->addChild(q);
    }
}

void OpticController::stepScale(double factor) {
    if (!scaler) return;
    // The step is a ratio, so a factor of 1.1 takes a radius of 50 to 55 before clamping. The
    // remembered touch stays, and with it the direction of a round part's scaler.
    part->setRadius(handles::clampRadius(*part, part->radius * factor, space().diag));
}

void OpticController::tapChanger() {
    if (!changer) return;
    applyNextValue();
    updateChangerIcon();
}

// Has to run before a layer is first attached or focused, because a layer without these factories
// falls back to an empty area and empty handle sets.
void OpticController::installFactories() {
    Controllers::handleFactory = [](AbstractOpt& part, Controllers& layer) -> HandleSetPtr {
        return std::make_shared<OpticController>(part, layer);
    };
    // Each handle layer gets its own circle.
    Controllers::draggingAreaFactory = []() -> DisplayObjectPtr { return std::make_shared<DraggingArea>(); };
}

void OpticController::destroy() {
    // Rings and the symbol are children of the handles, so these references are dropped before the
    // handles themselves are removed and disposed of.
    rings_.clear();
    changerSymbol_.reset();
    for (UIButtonPtr* h : {&dragger, &rotator, &scaler, &changer}) {
        if (*h) {
            removeChild(h->get(), true);
            h->reset();
        }
    }
    auto keep = shared_from_this();  // outlive our own removal
    removeFromParent(true);
}

}  // namespace lumora
