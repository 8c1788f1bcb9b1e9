/*
 * Measures the matching light that falls inside a circle and turns it into a smoothed level, from
 * which it decides whether the receiver is ready. A breakable receiver whose level climbs too high
 * breaks and starts a step timer on its space. The level keeps following the light while broken,
 * and the timer's tick repairs the receiver once the level is low enough.
 */
#include "game/optics/receiver.h"

namespace lumora {

Receiver::Receiver(double x, double y, double radius, std::uint32_t color_, double target, bool transparent_,
                   bool breakable_, bool speedSensitive_)
    : AbstractOpt(x, y, radius),
      color(color_),
      targetPhotonsPerFrame(target),
      transparent(transparent_),
      speedSensitive(speedSensitive_),
      breakable(breakable_) {}

Receiver::~Receiver() { stopRecoveryTimer(); }

void Receiver::update(Space& sp) {
    photonsPerFrame = 0;
    const bool white = color == Space::WHITE;
    const double factor = sp.screenSizeCorrectionFactor;
    forEachPhoton(sp, [&](Photon& p) {
        if (!(left < p.x && p.x < right && top < p.y && p.y < bottom)) return;
        const double dx = p.x - x, dy = p.y - y;
        if (!(dx * dx + dy * dy < radius2)) return;
        const bool match = white || p.c == color;
        if (!transparent) {
            p.destroy(sp);
            if (match) photonsPerFrame += speedSensitive ? p.s : 1;
        } else if (match) {
            photonsPerFrame += speedSensitive ? p.s * factor : factor;
        }
    });
    const bool wasReady = ready;
    const double ratio = photonsPerFrame / targetPhotonsPerFrame;
    // The level tested is the one left by the previous update, so a break comes one update after
    // the limit is passed.
    if (value > OVERLOAD_THRESH && breakable && !broken) {
        broken = true;
        ready = false;
        sp.sounds().playSound("crash");
        startRecoveryTimer(sp);
    } else {
        // The level moves slowly when low and quickly when high: at 0 the share is 1 - 1001 /
        // 1035, about 0.033, and at 500 about 0.52. The limits below keep it a partial move toward
        // the ratio.
        smoothing = 1 - (1000 - value + 1) / 1035;
        if (smoothing < 0.03) smoothing = 0.03;
        if (smoothing > 0.98) smoothing = 0.98;
        value += (ratio - value) * smoothing;
        ready = value > READY_THRESH;
    }
    if (ready != wasReady && !broken) sp.sounds().playSound(ready ? "powerup" : "powerdown");
}

void Receiver::onRecoveryTick() {
    if (!broken) {
        stopRecoveryTimer();
        return;
    }
    if (value < RECOVERY_THRESH) {
        broken = false;
        value = 0;
        // The timer only runs while the part is in a space (detaching stops it).
        if (Space* sp = space()) sp->sounds().playSound("powerup");
        // Clearing the timer from its own callback works because runDueTimers calls a copy of the
        // function.
        stopRecoveryTimer();
    }
}

void Receiver::startRecoveryTimer(Space& sp) {
    // Drops an earlier timer first, so one receiver holds at most one and timer_ names it.
    stopRecoveryTimer();
    timerSpace_ = &sp;
    // On the space's steps: 500 ms of the game's time at its frame rate.
    timer_ = sp.setStepInterval(sp.stepsFor(RECOVERY_PERIOD_MS), this, [this] { onRecoveryTick(); });
}

void Receiver::stopRecoveryTimer() {
    if (!timerSpace_) return;
    timerSpace_->clearStepTimer(timer_);
    timerSpace_ = nullptr;
    timer_ = 0;
}

}  // namespace lumora
