/*
 * A segment drawing with the "stabilizer" overlay; its redrawing is all inherited.
 */
#include "view/bodies/stabilisator_body.h"

#include "view/game_parts.h"

namespace lumora {

StabilisatorBody::StabilisatorBody(Stabilisator& p)
    : SegmentPartBody(p, "tip", "segment", "stabilizer"), stabilisator(&p) {}

}  // namespace lumora
