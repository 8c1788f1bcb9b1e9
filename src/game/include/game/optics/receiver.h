#pragma once
#include <cstdint>

#include "game/optics/abstract_opt.h"

namespace lumora {

// The light target: counts the photons of its colour inside it each frame,
// smooths the ratio to its target into `value`, is ready above 0.95, and (if
// breakable) breaks above 2 until a timer of the space, every 500 ms of its
// steps, finds it below 1.5.
class Receiver : public AbstractOpt {
public:
    static constexpr double READY_THRESH = 0.95;
    static constexpr double OVERLOAD_THRESH = 2;
    static constexpr double RECOVERY_THRESH = 1.5;
    static constexpr double RECOVERY_PERIOD_MS = 500;

    Receiver(double x, double y, double radius, std::uint32_t color, double targetPhotonsPerFrame = 1,
             bool transparent = false, bool breakable = false, bool speedSensitive = false);
    ~Receiver() override;

    std::uint32_t color;
    double targetPhotonsPerFrame;
    bool transparent;
    bool speedSensitive;
    bool breakable;
    double photonsPerFrame = 0;
    double value = 0;
    double smoothing = 0.03;
    bool ready = false;
    bool broken = false;

    std::string toString() const override { return "Receiver"; }
    static constexpr PartKind KIND = PartKind::Receiver;
    PartKind kind() const override { return KIND; }
    void update(Space& sp) override;
    void removedFromSpace() override { stopRecoveryTimer(); }

    // The recovery timer's tick (public for tests and tools).
    void onRecoveryTick();
    bool recoveryTimerRunning() const { return timerSpace_ != nullptr; }

private:
    void startRecoveryTimer(Space& sp);
    void stopRecoveryTimer();
    Space* timerSpace_ = nullptr;
    std::uint64_t timer_ = 0;
};

}  // namespace lumora
