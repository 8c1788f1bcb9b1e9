/*
 * Sets light's speed at a straight segment, relying on the crossing test it inherits from
 * AbstractSegmOpt.
 */
#pragma once
#include "game/optics/abstract_segm_opt.h"

namespace lumora {

// Gives every crossing photon the speed `speed`.
class Stabilisator : public AbstractSegmOpt {
public:
    Stabilisator(double x, double y, double radius, double angle, double speed = 3);

    // Units per frame, not a factor: at 3, photons arriving at 2 or 6 both leave at 3.
    double speed;

    std::string toString() const override { return "Stabilisator"; }
    static constexpr PartKind KIND = PartKind::Stabilisator;
    PartKind kind() const override { return KIND; }
    void update(Space& sp) override;
    void processPhoton(Space& sp, Photon& p) override;

protected:
    bool readParameter(ParamType type, double& out) const override;
    bool writeParameter(ParamType type, double value) override;
};

}  // namespace lumora
