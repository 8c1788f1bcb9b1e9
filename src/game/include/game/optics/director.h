#pragma once
#include "game/optics/abstract_segm_opt.h"

namespace lumora {

// Sends every crossing photon out along its normal; as a concentrator it
// first gathers them into a band around its centre.
class Director : public AbstractSegmOpt {
public:
    Director(double x, double y, double radius, double angle, double concentrationWidthPerc = 0,
             bool isConcentrator = false);

    bool isConcentrator;
    double concentrationWidthPerc = 0;  // in [0, 1]; write through the setter
    double concentrationWidth = 0;      // radius * perc * 2
    PartPoint concentratorDimensions;       // (cos angle, sin angle) * width

    void setConcentrationWidthPerc(double value);
    void setConcentrationWidth(double value);
    void setRadius(double value) override;
    void setAngle(double value) override;

    std::string toString() const override { return "Director"; }
    static constexpr PartKind KIND = PartKind::Director;
    PartKind kind() const override { return KIND; }
    void update(Space& sp) override;
    void processPhoton(Space& sp, Photon& p) override;

protected:
    bool readParameter(ParamType type, double& out) const override;
    bool writeParameter(ParamType type, double value) override;

private:
    void updateConcentration();
};

}  // namespace lumora
