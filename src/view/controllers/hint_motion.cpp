#include "view/controllers/hint_motion.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "frame_juggler.h"
#include "view/controllers.h"
#include "view/controllers/optic_controller.h"
#include "display/filter.h"
#include "view/bodies/abstract_body.h"
#include "view/game_parts.h"
#include "view/optics.h"

namespace lumora {

namespace {
std::shared_ptr<Tween> g_motion;
double g_progress = 0;

// Gives null without a layer or when no set in it is an OpticController for this part, so callers
// must check.
OpticController* controllerOf(Controllers* layer, const AbstractOpt& part) {
    if (!layer) return nullptr;
    for (const auto& c : layer->controllers)
        if (auto* oc = dynamic_cast<OpticController*>(c.get()); oc && oc->part == &part) return oc;
    return nullptr;
}

}  // namespace

void flashHint(const AbstractOpt& part, hints::Property property, Optics* optics, Controllers* layer) {
    Juggler& j = frameJuggler();
    if (optics)
        for (const auto& body : optics->optics) {
            if (!body || body->part != &part) continue;
            // A white glow that fades away; a body with a filter of its own
            // keeps it and blinks instead.
            if (!body->filter) {
                auto glow = std::make_shared<GlowFilter>(0xFFFFFF, HINT_FLASH_STRENGTH, 3);
                body->filter = glow;
                auto t = std::make_shared<Tween>(static_cast<const void*>(glow.get()), HINT_FLASH_SECONDS,
                                                 Transitions::EASE_OUT);
                t->animate(glow->strength, 0);
                std::weak_ptr<AbstractBody> weak = body;
                t->onComplete = [weak, glow] {
                    if (auto b = weak.lock(); b && b->filter == glow) b->filter = nullptr;
                };
                j.add(t);
            } else {
                auto t = std::make_shared<Tween>(body.get(), HINT_FLASH_SECONDS / 4, Transitions::EASE_IN_OUT);
                t->animate(body->alpha, 0.3);
                t->reverse = true;
                t->repeatCount = 4;
                t->onComplete = [body] { body->alpha = 1; };  // holds the body while it blinks
                j.add(t);
            }
        }
    OpticController* c = controllerOf(layer, part);
    if (!c) return;
    UIButtonPtr handle;
    switch (property) {
        case hints::Property::Position: handle = c->dragger; break;
        case hints::Property::Angle: handle = c->rotator; break;
        case hints::Property::Radius: handle = c->scaler; break;
        case hints::Property::Parameter: handle = c->changer; break;
    }
    if (!handle) return;
    auto t = std::make_shared<Tween>(static_cast<const void*>(&handle->scaleFactor3), HINT_PULSE_SECONDS,
                                     Transitions::EASE_OUT);
    handle->scaleFactor3 = 1;
    t->animate(handle->scaleFactor3, HINT_PULSE_SCALE);
    t->reverse = true;
    t->repeatCount = 2;
    t->onUpdate = [handle] { handle->updateScale(); };  // holds the handle while it pulses
    t->onComplete = [weak = std::weak_ptr<UIButton>(handle)] {
        if (auto h = weak.lock()) {
            h->scaleFactor3 = 1;
            h->updateScale();
        }
    };
    j.add(t);
}

bool hintMoving() { return g_motion && !g_motion->isComplete(); }

void stopHint() {
    // The part stays wherever the motion had brought it.
    if (g_motion) frameJuggler().remove(g_motion.get());
    g_motion.reset();
}

void playHint(AbstractOpt& part, const hints::Fix& fix, Controllers* layer, std::function<void()> done) {
    stopHint();
    const double x0 = part.x, y0 = part.y, r0 = part.radius;
    AbstractSegmOpt* seg = part.asSegment();
    const double a0 = seg ? seg->angle : 0;
    // The shorter way round, as a hand turns it.
    double da = std::fmod(fix.value - a0, 2 * std::numbers::pi);
    if (da > std::numbers::pi) da -= 2 * std::numbers::pi;
    if (da < -std::numbers::pi) da += 2 * std::numbers::pi;
    AbstractOpt* p = &part;
    const hints::Fix f = fix;
    // Every step is a move of the handle layer, all of one gesture, so one
    // undo takes the hint back; without a layer the part is set directly.
    const std::uint64_t gesture = layer ? layer->newGesture() : UndoStack::NO_GESTURE;
    auto set = [=](MoveProperty property, const PropertyValue& to) {
        if (!layer || !layer->performOn(*p, property, to, gesture)) writeProperty(*p, property, to);
    };
    auto apply = [=](double t) {
        switch (f.property) {
            case hints::Property::Position: set(MoveProperty::Position, {x0 + (f.x - x0) * t, y0 + (f.y - y0) * t, 0}); break;
            case hints::Property::Angle:
                if (seg) {
                    const double a = t >= 1 ? f.value : a0 + da * t;
                    set(MoveProperty::Angle, {a, 0, 0});
                }
                break;
            case hints::Property::Radius: set(MoveProperty::Size, {r0 + (f.value - r0) * t, 0, 0}); break;
            case hints::Property::Parameter:
                if (t >= 1) {
                    // The solved state, found on the part and put back: the
                    // change itself is the move.
                    const PropertyValue was = readProperty(*p, MoveProperty::Parameter);
                    hints::applyParameter(*p, f.value);
                    const PropertyValue solved = readProperty(*p, MoveProperty::Parameter);
                    writeProperty(*p, MoveProperty::Parameter, was);
                    set(MoveProperty::Parameter, solved);
                    if (OpticController* c = controllerOf(layer, *p)) c->updateChangerIcon();
                }
                break;
        }
    };
    g_progress = 0;
    g_motion = std::make_shared<Tween>(static_cast<const void*>(&g_progress), HINT_SECONDS, Transitions::EASE_IN_OUT);
    g_motion->animate(g_progress, 1);
    g_motion->onUpdate = [apply] { apply(g_progress); };
    g_motion->onComplete = [apply, done] {
        apply(1);
        if (done) done();
    };
    frameJuggler().add(g_motion);
}

}  // namespace lumora
