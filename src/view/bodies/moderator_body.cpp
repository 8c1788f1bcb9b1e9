/*
 * Draws a moderator as a segment with four lines that drift towards it or away from it. A change
 * of speed is turned into a signed entry, whose sign gives the direction and from which the period
 * is derived; animate() then restarts the tweens on the shared frame juggler.
 */
#include "view/bodies/moderator_body.h"

#include <algorithm>

#include "body_util.h"
#include "frame_juggler.h"
#include "view/game_parts.h"

namespace lumora {

ModeratorBody::ModeratorBody(Moderator& p) : SegmentPartBody(p, "tip", "segment"), moderator(&p) {
    lines = std::make_shared<Sprite>();
    lines->touchable = false;
    for (auto& l : line) {
        l = bodyutil::image("line");
        bodyutil::centrePivot(*l);
        l->alpha = 0;
        lines->addChild(l);
    }
    addChild(lines);
}

// Entries below n are negative and grow towards the boundary, the rest are positive and shrink
// away from it. For n = 2 the indexes 0 to 3 give -0.75, -1, 1 and 0.75.
double ModeratorBody::animationEntry(int n, int i) {
    n = std::clamp(n, 0, 4);
    i = std::clamp(i, 0, 3);
    if (i < n) return -(1 - 0.25 * (n - 1 - i));
    return 1 - 0.25 * (i - n);
}

// An unlocked part gets -1 below speed 1 and otherwise 1. A locked one counts its values below 1,
// which must stand first in the list for the index to fall on the right side.
double ModeratorBody::animationEntryFor(const Moderator& m) {
    if (!m.parameterLocked) return animationEntry(m.speed < 1 ? 1 : 0, 0);
    const int n = int(std::count_if(m.lockedParameterValues.begin(), m.lockedParameterValues.end(),
                                    [](double v) { return v < 1; }));
    return animationEntry(n, m.currentValueID);
}

void ModeratorBody::angleChanged(double angle) { lines->rotation = angle; }

void ModeratorBody::radiusChanged(double radius) {
    for (auto& l : line) {
        const double w = bodyutil::frameW(*l);
        l->scaleX = w > 0 ? 2 * radius / w : 0;
    }
}

void ModeratorBody::redraw() {
    if (differs(cachedSpeed, moderator->speed)) {
        cachedSpeed = moderator->speed;
        animate();
    }
    SegmentPartBody::redraw();
}

// Tweens live in a shared juggler, so they are removed line by line and other drawings keep
// theirs.
void ModeratorBody::stopLines() {
    Juggler& j = frameJuggler();
    for (auto& l : line) j.removeTweens(l.get());
}

void ModeratorBody::animate() {
    const double e = animationEntryFor(*moderator);
    period = periodFor(e);
    inward = e < 0;
    const double a = inward ? 0.4 * t() : 0;
    const double b = inward ? 0 : 0.4 * t();
    const double T = period;
    // Old tweens must go before the lines are reset, or they would keep moving them alongside the
    // new ones.
    stopLines();
    Juggler& j = frameJuggler();
    for (int k = 0; k < 4; ++k) {
        DisplayImage& l = *line[k];
        const double side = k < 2 ? 1 : -1;
        const bool late = k == 1 || k == 3;
        l.y = side * a;
        l.alpha = 0;
        auto move = j.tween(&l, T);
        move->animate(l.y, side * b);
        move->repeatCount = 0;
        if (late) move->delay = T / 2;
        // The fade takes T / 2 and reverses, so one rise and fall fills one move of length T.
        auto flash = j.tween(&l, T / 2);
        flash->fadeTo(l, 1);
        flash->repeatCount = 0;
        flash->reverse = true;
        if (late) flash->delay = T / 2;
    }
}

// The tweens are stopped before the lines they act on are disposed.
void ModeratorBody::destroy() {
    stopLines();
    lines->removeFromParent(true);
    SegmentPartBody::destroy();
}

}  // namespace lumora
