#pragma once
// A flat mirror: "tip" caps and "segment" strip, with an overlay that shows
// what its back does: "bars_asimm" (reflects), "half_segment" (absorbs) or
// "tris" (lets light through).
#include "view/bodies/segment_part_body.h"

namespace lumora {

class Mirror;

class MirrorBody : public SegmentPartBody {
public:
    explicit MirrorBody(Mirror& mirror);
    Mirror* mirror;
    int cachedBackState = 0;  // 0: never drawn

    static const char* overlayFor(int backState);
    void redraw() override;
};

}  // namespace lumora
