#pragma once
// A luminophore: the "lumi_bar" strip with "lumi_bar_tip" caps and the
// "bars_luminophore" overlay, 1.2 text-button heights thick, tinted by its
// colour through a colour-matrix filter on the strip.
#include <cstdint>

#include "display/filter.h"
#include "view/bodies/segment_part_body.h"

namespace lumora {

class Luminophore;

class LuminophoreBody : public SegmentPartBody {
public:
    explicit LuminophoreBody(Luminophore& part);
    Luminophore* luminophore;
    ColorMatrixFilterPtr tint;
    std::uint64_t cachedColor = ~std::uint64_t(0);  // never a colour

    void redraw() override;
};

}  // namespace lumora
