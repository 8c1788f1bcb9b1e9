#pragma once
// An emitter: the "lumi_bar" strip with "lumi_bar_tip" caps, 1.2 text-button
// heights thick, drawn additively and tinted (and brightened) by its colour
// through a colour-matrix filter on the whole body.
#include <cstdint>

#include "display/filter.h"
#include "view/bodies/segment_part_body.h"

namespace lumora {

class Emitter;

class EmitterBody : public SegmentPartBody {
public:
    explicit EmitterBody(Emitter& part);
    Emitter* emitter;
    ColorMatrixFilterPtr tint;
    std::uint64_t cachedColor = ~std::uint64_t(0);

    void redraw() override;
};

}  // namespace lumora
