#pragma once
// A stabiliser: "tip", "segment" and the "stabilizer" overlay. Its speed is
// not shown.
#include "view/bodies/segment_part_body.h"

namespace lumora {

class Stabilisator;

class StabilisatorBody : public SegmentPartBody {
public:
    explicit StabilisatorBody(Stabilisator& part);
    Stabilisator* stabilisator;
};

}  // namespace lumora
