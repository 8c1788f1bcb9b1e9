/*
 * Bends light at a straight segment, taking the angle, end points and crossing test from
 * AbstractSegmOpt and adding one strength field.
 */
#pragma once
#include "game/optics/abstract_segm_opt.h"

namespace lumora {

// Turns a crossing photon by ior * (distance from centre / radius).
class Lens : public AbstractSegmOpt {
public:
    Lens(double x, double y, double radius, double angle, double ior = 1);

    // By the rule above, 1 turns a photon crossing halfway out by 0.5.
    double ior;

    std::string toString() const override { return "Lens"; }
    static constexpr PartKind KIND = PartKind::Lens;
    PartKind kind() const override { return KIND; }
    void update(Space& sp) override;
    void processPhoton(Space& sp, Photon& p) override;

protected:
    bool readParameter(ParamType type, double& out) const override;
    bool writeParameter(ParamType type, double value) override;
};

}  // namespace lumora
