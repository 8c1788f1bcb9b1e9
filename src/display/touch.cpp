/*
 * Answers where a touch is, how far it moved and which touches of an event concern a display
 * object. Positions are kept in global coordinates and converted on request, with a null space
 * meaning global. The event queries walk touches_ in order through isTouching and return pointers
 * into that list, which must outlive them.
 */
#include "display/touch.h"

#include "display/display_object.h"

namespace lumora {

Point Touch::getLocation(const DisplayObject* space) const {
    const Point g{float(globalX), float(globalY)};
    return space ? space->globalToLocal(g) : g;
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    const Point g{float(previousGlobalX), float(previousGlobalY)};
    return space ? space->globalToLocal(g) : g;
}

Point Touch::getMovement(const DisplayObject* space) const {
    // Both ends are converted before subtracting, so the movement comes out in the space's own
    // units and axes.
    const Point now = getLocation(space), before = getPreviousLocation(space);
    return {now.x - before.x, now.y - before.y};
}

bool Touch::isTouching(const DisplayObject* object) const {
    return object && target && object->contains(target.get());
}

const Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase, int id) const {
    for (const Touch& t : touches_) {
        if (!t.isTouching(target)) continue;
        if (phase && t.phase != *phase) continue;
        if (id >= 0 && t.id != id) continue;
        return &t;
    }
    return nullptr;
}

const Touch* TouchEvent::getTap(DisplayObject* target) const {
    const Touch* t = getTouch(target, TouchPhase::Ended);
    if (!t) return nullptr;
    // A null target matched no touch and has left above. The hit test uses the touch's current
    // point, so one that ended off the target is no tap.
    const Point local = target->globalToLocal({float(t->globalX), float(t->globalY)});
    return target->hitTest(local) ? t : nullptr;
}

std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject* target, std::optional<TouchPhase> phase) const {
    std::vector<const Touch*> out;
    for (const Touch& t : touches_)
        if (t.isTouching(target) && (!phase || t.phase == *phase)) out.push_back(&t);
    return out;
}

bool TouchEvent::interactsWith(const DisplayObject* target) const { return getTouch(target) != nullptr; }

}  // namespace lumora
