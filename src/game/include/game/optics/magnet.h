#pragma once
#include "game/optics/abstract_opt.h"

namespace lumora {

// Pulls photons inside it towards its centre (pushes for negative force).
class Magnet : public AbstractOpt {
public:
    Magnet(double x, double y, double radius, double force = 1);

    double force;

    std::string toString() const override { return "Magnet"; }
    static constexpr PartKind KIND = PartKind::Magnet;
    PartKind kind() const override { return KIND; }
    void update(Space& sp) override;
    void processPhoton(Space& sp, Photon& p) override;

protected:
    bool readParameter(ParamType type, double& out) const override;
    bool writeParameter(ParamType type, double value) override;
};

}  // namespace lumora
