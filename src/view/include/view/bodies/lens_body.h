#pragma once
// A lens: a concave pair ("lens_concave") when it spreads light (ior < 0),
// a convex pair ("lens_convex") otherwise; the halves are point-symmetric.
#include "view/bodies/lens_shape.h"

namespace lumora {

class Lens;

class LensBody : public LensShapeBody {
public:
    explicit LensBody(Lens& part);
    Lens* lens;
    DisplayImagePtr lensConcave1, lensConcave2, lensConvex1, lensConvex2;

    // ior is read every frame.
    void redraw() override;
};

}  // namespace lumora
