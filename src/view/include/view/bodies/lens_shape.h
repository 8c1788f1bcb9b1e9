#pragma once
// What the three lens-shaped bodies share: images laid along one half of the
// segment each (as long as the part's radius, pivot at the centre end), in a
// container turned by the part's angle, drawn thinner when the part is short.
#include <limits>
#include <string>

#include "display/display_image.h"
#include "view/bodies/abstract_body.h"

namespace lumora {

class AbstractSegmOpt;

class LensShapeBody : public AbstractBody {
public:
    explicit LensShapeBody(AbstractSegmOpt& part);

    std::shared_ptr<Sprite> body;
    double cachedAngle = std::numeric_limits<double>::quiet_NaN();
    double cachedRadius = std::numeric_limits<double>::quiet_NaN();

    // Vertical scale for a part of radius r: full from 4 t on, down to half
    // at r = 0.
    static double thicknessFor(double r, double t);

    // Angle and radius (length and thickness of every half image), then
    // position.
    void redraw() override;

protected:
    AbstractSegmOpt& segmentPart() const;
    // A half image of `frame`, `h` high; `anchorY` is its vertical pivot as a
    // share of its height (0.5 centred, 0 top edge, 1 bottom edge on the segment).
    DisplayImagePtr halfImage(const std::string& frame, double h, double anchorY, Sprite& into);
    // Containers besides `body` that turn and thin with it.
    std::vector<Sprite*> turned_;

private:
    struct Half {
        DisplayImagePtr image;
        double h;
        double anchorY;
    };
    std::vector<Half> halves_;
};

}  // namespace lumora
