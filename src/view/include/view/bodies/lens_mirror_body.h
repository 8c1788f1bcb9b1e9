#pragma once
// A focusing mirror: the lens pairs (the opposite pairing to the lens), bars
// on its front face, and on its back bars when the back mirrors, nothing when
// it absorbs, triangles when it lets light through. The front face is the
// local +y side of the segment.
#include <limits>

#include "view/bodies/lens_shape.h"

namespace lumora {

class LensMirror;

class LensMirrorBody : public LensShapeBody {
public:
    explicit LensMirrorBody(LensMirror& part);
    LensMirror* lensMirror;
    DisplayImagePtr lensConcave1, lensConcave2, lensConvex1, lensConvex2;
    std::shared_ptr<Sprite> overlay;
    DisplayImagePtr overlayConcave1_1, overlayConcave2_1, overlayConcave2_2, overlayConcave1_2;
    DisplayImagePtr overlayConvex1_1, overlayConvex2_1, overlayConvex2_2, overlayConvex1_2;
    DisplayImagePtr overlayTriConcave1, overlayTriConcave2, overlayTriConvex2, overlayTriConvex1;
    double cachedIor = std::numeric_limits<double>::quiet_NaN();
    int cachedBackState = 0;

    void redraw() override;

private:
    void faces();
};

}  // namespace lumora
