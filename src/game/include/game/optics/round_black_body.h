#pragma once
#include "game/optics/abstract_opt.h"

namespace lumora {

// A disc that absorbs every photon inside it.
class RoundBlackBody : public AbstractOpt {
public:
    RoundBlackBody(double x, double y, double radius);

    std::string toString() const override { return "RoundBlackBody"; }
    static constexpr PartKind KIND = PartKind::RoundBlackBody;
    PartKind kind() const override { return KIND; }
    void update(Space& sp) override;
    void processPhoton(Space& sp, Photon& p) override;
};

}  // namespace lumora
