#pragma once
#include "game/optics/abstract_segm_opt.h"

namespace lumora {

// Splits WHITE photons into RED, GREEN and BLUE, fanned out by spread, and
// bends coloured photons by the same rule.
class Prism : public AbstractSegmOpt {
public:
    static constexpr double PRISM_MAX_SEP = 10;
    static constexpr double MAX_SEP_STORED = 65535;

    Prism(double x, double y, double radius, double angle, double spread = 0.4, double separation = 10);

    double spread;
    double separation;  // write through setSeparation

    // PRISM_MAX_SEP is stored as 65535, the sharpest fan.
    void setSeparation(double value);

    std::string toString() const override { return "Prism"; }
    static constexpr PartKind KIND = PartKind::Prism;
    PartKind kind() const override { return KIND; }
    void update(Space& sp) override;
    void processPhoton(Space& sp, Photon& p) override;

protected:
    bool readParameter(ParamType type, double& out) const override;
    bool writeParameter(ParamType type, double value) override;
};

}  // namespace lumora
