#pragma once
#include <cstdint>

#include "game/optics/abstract_segm_opt.h"

namespace lumora {

// The light source: a segment that creates `flux` photons every frame along
// itself, heading along its normal within +/- spread * pi.
class Emitter : public AbstractSegmOpt {
public:
    // Photons per frame above this are refused (a level could otherwise ask
    // for billions per frame).
    static constexpr std::uint32_t MAX_FLUX = 1000;

    // x and y are truncated towards zero; flux is capped at MAX_FLUX.
    Emitter(double x, double y, double radius, double angle, double spread, double speed, std::uint32_t color,
            std::uint32_t flux = 1);

    bool enabled = true;
    double spread;
    double speed;
    std::uint32_t color;
    std::uint32_t flux;  // write through setFlux

    // Truncates to an unsigned 32-bit integer (NaN gives 0), capped at MAX_FLUX.
    void setFlux(double value);

    std::string toString() const override { return "Emitter"; }
    static constexpr PartKind KIND = PartKind::Emitter;
    PartKind kind() const override { return KIND; }
    void update(Space& sp) override;

protected:
    bool readParameter(ParamType type, double& out) const override;
    bool writeParameter(ParamType type, double value) override;
};

}  // namespace lumora
