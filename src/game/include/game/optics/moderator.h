/*
 * Scales light's speed at a straight segment, relying on the crossing test it inherits from
 * AbstractSegmOpt.
 */
#pragma once
#include "game/optics/abstract_segm_opt.h"

namespace lumora {

// Multiplies the speed of every crossing photon by `speed`.
class Moderator : public AbstractSegmOpt {
public:
    Moderator(double x, double y, double radius, double angle, double speed = 1.5);

    // A factor, so crossings compound: at 1.5 a photon of speed 2 leaves at 3, then 4.5 after a
    // second.
    double speed;

    std::string toString() const override { return "Moderator"; }
    static constexpr PartKind KIND = PartKind::Moderator;
    PartKind kind() const override { return KIND; }
    void update(Space& sp) override;
    void processPhoton(Space& sp, Photon& p) override;

protected:
    bool readParameter(ParamType type, double& out) const override;
    bool writeParameter(ParamType type, double value) override;
};

}  // namespace lumora
