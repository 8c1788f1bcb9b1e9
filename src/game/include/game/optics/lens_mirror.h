#pragma once
#include "game/optics/abstract_segm_opt.h"

namespace lumora {

// A focusing mirror, with a back side like the flat mirror's.
class LensMirror : public AbstractSegmOpt {
public:
    LensMirror(double x, double y, double radius, double angle, double ior = 1, int backState = 1);

    double ior;
    int backState;  // Mirror::BACK_MIRROR, BACK_BLACK or BACK_TRANSPARENT

    std::string toString() const override { return "LensMirror"; }
    static constexpr PartKind KIND = PartKind::LensMirror;
    PartKind kind() const override { return KIND; }
    void update(Space& sp) override;
    void processPhoton(Space& sp, Photon& p) override;

protected:
    bool readParameter(ParamType type, double& out) const override;
    bool writeParameter(ParamType type, double value) override;

private:
    void focusReflect(Photon& p, double s);
};

}  // namespace lumora
