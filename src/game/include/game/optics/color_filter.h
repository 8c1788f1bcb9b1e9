#pragma once
#include "game/optics/luminophore.h"

namespace lumora {

// Passes its colour and WHITE (turning WHITE into its colour), destroys the
// rest; may scatter (platform source, one step).
class ColorFilter : public Luminophore {
public:
    ColorFilter(double x, double y, double radius, double angle, std::uint32_t color, double diffuse = 0);

    std::string toString() const override { return "ColorFilter"; }
    static constexpr PartKind KIND = PartKind::ColorFilter;
    PartKind kind() const override { return KIND; }
    void update(Space& sp) override;
    void processPhoton(Space& sp, Photon& p) override;
};

}  // namespace lumora
