#pragma once
#include "game/optics/abstract_opt.h"

namespace lumora {

// Pulls photons inside it towards its centre (pushes for negative force).
class Magnet : public AbstractOpt {
public:
    Magnet(double x, double y, double radius, double force = 1);

    double force;

    std::string toString() const override { return "Magnet"; }
    PartKind kind() const override { return PartKind::Magnet; }
    void update(Space& sp) override;
    void processPhoton(Space& sp, Photon& p) override;

protected:
    bool readParameter(std::string_view type, double& out) const override;
    bool writeParameter(std::string_view type, double value) override;
};

}  // namespace lumora
