#pragma once
#include "game/optics/abstract_segm_opt.h"

namespace lumora {

// Multiplies the speed of every crossing photon by `speed`.
class Moderator : public AbstractSegmOpt {
public:
    Moderator(double x, double y, double radius, double angle, double speed = 1.5);

    double speed;

    std::string toString() const override { return "Moderator"; }
    PartKind kind() const override { return PartKind::Moderator; }
    void update(Space& sp) override;
    void processPhoton(Space& sp, Photon& p) override;

protected:
    bool readParameter(std::string_view type, double& out) const override;
    bool writeParameter(std::string_view type, double value) override;
};

}  // namespace lumora
