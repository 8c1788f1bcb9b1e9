#pragma once
#include "game/optics/abstract_segm_opt.h"

namespace lumora {

// A segment absorber; one-way lets light through from the front.
class SegmentBlackBody : public AbstractSegmOpt {
public:
    SegmentBlackBody(double x, double y, double radius, double angle, bool oneway = false);

    bool oneway;

    std::string toString() const override { return "SegmentBlackBody"; }
    static constexpr PartKind KIND = PartKind::SegmentBlackBody;
    PartKind kind() const override { return KIND; }
    void update(Space& sp) override;
    void processPhoton(Space& sp, Photon& p) override;
};

}  // namespace lumora
