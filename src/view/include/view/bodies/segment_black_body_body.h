#pragma once
// A segment absorber: "tip" and "segment", or "half_tip" and "half_segment"
// when it is one-way.
#include "view/bodies/segment_part_body.h"

namespace lumora {

class SegmentBlackBody;

class SegmentBlackBodyBody : public SegmentPartBody {
public:
    explicit SegmentBlackBodyBody(SegmentBlackBody& part);
    SegmentBlackBody* segmentBlackBody;
    bool cachedOneway = false;  // the look it is made with

    void redraw() override;
};

}  // namespace lumora
