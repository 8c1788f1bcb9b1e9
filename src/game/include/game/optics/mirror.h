#pragma once
#include "game/optics/abstract_segm_opt.h"

namespace lumora {

// A flat mirror; its back reflects, absorbs or lets light through.
class Mirror : public AbstractSegmOpt {
public:
    static constexpr int BACK_MIRROR = 1;
    static constexpr int BACK_BLACK = 2;
    static constexpr int BACK_TRANSPARENT = 3;

    Mirror(double x, double y, double radius, double angle, int backState = BACK_MIRROR);

    int backState;

    std::string toString() const override { return "Mirror"; }
    static constexpr PartKind KIND = PartKind::Mirror;
    PartKind kind() const override { return KIND; }
    void update(Space& sp) override;
    void processPhoton(Space& sp, Photon& p) override;

    // Mirror image of the direction about the line of angle theta, one step
    // on, path ended.
    static void reflect(Photon& p, double theta);
};

}  // namespace lumora
