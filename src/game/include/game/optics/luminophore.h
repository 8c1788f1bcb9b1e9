#pragma once
#include <cstdint>

#include "game/optics/abstract_segm_opt.h"

namespace lumora {

// Recolours every crossing photon; may scatter it (shared table, two steps).
class Luminophore : public AbstractSegmOpt {
public:
    Luminophore(double x, double y, double radius, double angle, std::uint32_t color, double diffuse = 0);

    std::uint32_t color;
    double diffuse;      // fraction of a full turn; write through setDiffuse
    double diffuseRads;  // diffuse * 2 pi

    void setDiffuse(double value);

    std::string toString() const override { return "Luminophore"; }
    static constexpr PartKind KIND = PartKind::Luminophore;
    PartKind kind() const override { return KIND; }
    void update(Space& sp) override;
    void processPhoton(Space& sp, Photon& p) override;

protected:
    bool readParameter(ParamType type, double& out) const override;
    bool writeParameter(ParamType type, double value) override;
};

}  // namespace lumora
