/*
 * Base for the drawings of optical parts: GET_BODY picks the drawing by the part's kind, and
 * redraw() copies the part's position only when it has changed.
 */
#include "view/bodies/abstract_body.h"

#include <stdexcept>

#include "game/optics/abstract_opt.h"
#include "view/part_views.h"
#include "view/ui_sizes.h"

namespace lumora {

AbstractBodyPtr AbstractBody::GET_BODY(AbstractOpt& part) {
    const PartView& view = partView(part.kind());
    if (!view.present()) throw std::invalid_argument("No drawing for part kind " + part.toString());
    return view.body(part);
}

AbstractBody::AbstractBody(AbstractOpt& p) : part(&p) { touchable = false; }

double AbstractBody::t() { return UiSizes::textButtonHeight; }

void AbstractBody::redraw() {
    if (differs(cachedX, part->x) || differs(cachedY, part->y)) {
        x = part->x;
        y = part->y;
        cachedX = part->x;
        cachedY = part->y;
    }
}

void AbstractBody::destroy() {
    // A body with a parent is detached and disposed in one call; one without is disposed directly.
    if (parent()) removeFromParent(true);
    else dispose();
}

}  // namespace lumora
