#pragma once
// A prism: two "prism" halves, mirror images of each other across the
// perpendicular through the centre.
#include "view/bodies/lens_shape.h"

namespace lumora {

class Prism;

class PrismBody : public LensShapeBody {
public:
    explicit PrismBody(Prism& part);
    Prism* prism;
    DisplayImagePtr prismImage1, prismImage2;
};

}  // namespace lumora
