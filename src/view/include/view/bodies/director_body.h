#pragma once
// A director: "tip_short" caps and a "bars_luminophore" strip; a concentrator
// adds two marks across it that bound the stretch it gathers light into.
#include <limits>

#include "view/bodies/segment_part_body.h"

namespace lumora {

class Director;

class DirectorBody : public SegmentPartBody {
public:
    explicit DirectorBody(Director& part);
    Director* director;
    std::shared_ptr<Sprite> linesContainer;
    std::shared_ptr<Sprite> emittingLine1, emittingLine2;  // at +width/2 and -width/2
    int cachedConcentrator = -1;  // never drawn
    double cachedConcentrationWidth = std::numeric_limits<double>::quiet_NaN();

    void redraw() override;

protected:
    void angleChanged(double angle) override;
};

}  // namespace lumora
