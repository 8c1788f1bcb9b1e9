#pragma once
// A magnet: additive rings like the absorber's and up to 32 arrows around the
// rim that run toward the centre when it attracts and away when it repels.
#include <limits>
#include <memory>
#include <vector>

#include "display/display_image.h"
#include "view/bodies/abstract_body.h"
#include "view/primitives/magnet_arrow.h"

namespace lumora {

class Magnet;

class MagnetBody : public AbstractBody {
public:
    static constexpr int maxArrows = 32;
    // 4 + 2 × int(r / 20), at most maxArrows.
    static int arrowCount(double r);

    explicit MagnetBody(Magnet& part);
    Magnet* magnet;
    DisplayImagePtr circle, smallerCircle;
    std::shared_ptr<Sprite> arrowsCont;
    std::vector<std::shared_ptr<MagnetArrow>> arrows;
    double cachedRadius = std::numeric_limits<double>::quiet_NaN();
    double cachedForce = std::numeric_limits<double>::quiet_NaN();

    void redraw() override;
    void destroy() override;
};

}  // namespace lumora
