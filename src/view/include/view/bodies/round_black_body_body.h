#pragma once
// A circular absorber: a ring of the part's size with a smaller ring inside
// that shows at full strength on parts about as large as its frame and fades
// out as the part grows.
#include <limits>

#include "display/display_image.h"
#include "view/bodies/abstract_body.h"

namespace lumora {

class RoundBlackBody;

// Opacity of a ring whose frame is w0 wide drawn 2r wide: (w0 / 2r)², at most 1.
double smallRingAlpha(double w0, double r);

class RoundBlackBodyBody : public AbstractBody {
public:
    explicit RoundBlackBodyBody(RoundBlackBody& part);
    RoundBlackBody* roundBlackBody;
    DisplayImagePtr circle, smallerCircle;
    double cachedRadius = std::numeric_limits<double>::quiet_NaN();

    void redraw() override;
};

}  // namespace lumora
