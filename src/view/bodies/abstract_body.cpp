/*
 * Chooses the drawing class for an optical part by the part's name, and holds what all drawings
 * share: the link to the part, the size unit, position tracking and teardown.
 */
#include "view/bodies/abstract_body.h"

#include <functional>
#include <map>
#include <stdexcept>

#include "view/bodies/all_bodies.h"
#include "view/game_parts.h"
#include "view/ui_sizes.h"

namespace lumora {

namespace {
// The cast is unchecked, so each table row must pair a name with the part class that really
// reports it.
template <class Body, class Part>
AbstractBodyPtr make(AbstractOpt& p) {
    return std::make_shared<Body>(static_cast<Part&>(p));
}

// Built on the first call and kept from then on. A new kind of part needs a row here before
// GET_BODY can draw it.
const std::map<std::string, std::function<AbstractBodyPtr(AbstractOpt&)>, std::less<>>& bodyKinds() {
    static const std::map<std::string, std::function<AbstractBodyPtr(AbstractOpt&)>, std::less<>> kinds{
        {"EmitterBody", make<EmitterBody, Emitter>},
        {"MirrorBody", make<MirrorBody, Mirror>},
        {"SegmentBlackBodyBody", make<SegmentBlackBodyBody, SegmentBlackBody>},
        {"ModeratorBody", make<ModeratorBody, Moderator>},
        {"StabilisatorBody", make<StabilisatorBody, Stabilisator>},
        {"LuminophoreBody", make<LuminophoreBody, Luminophore>},
        {"ColorFilterBody", make<ColorFilterBody, ColorFilter>},
        {"DirectorBody", make<DirectorBody, Director>},
        {"LensBody", make<LensBody, Lens>},
        {"LensMirrorBody", make<LensMirrorBody, LensMirror>},
        {"PrismBody", make<PrismBody, Prism>},
        {"RoundBlackBodyBody", make<RoundBlackBodyBody, RoundBlackBody>},
        {"MagnetBody", make<MagnetBody, Magnet>},
        {"ReceiverBody", make<ReceiverBody, Receiver>},
    };
    return kinds;
}
}  // namespace

// A part whose toString() gives "Lens" is looked up as "LensBody" and gets a LensBody. A name
// without a row throws.
AbstractBodyPtr AbstractBody::GET_BODY(AbstractOpt& part) {
    const std::string name = part.toString() + "Body";
    const auto& kinds = bodyKinds();
    auto it = kinds.find(name);
    if (it == kinds.end()) throw std::invalid_argument("No drawing for part kind " + part.toString());
    return it->second(part);
}

AbstractBody::AbstractBody(AbstractOpt& p) : part(&p) { touchable = false; }

double AbstractBody::t() { return UiSizes::textButtonHeight; }

// Copies the position only when it has moved. The derived redraws call this last, after their own
// changes.
void AbstractBody::redraw() {
    if (differs(cachedX, part->x) || differs(cachedY, part->y)) {
        x = part->x;
        y = part->y;
        cachedX = part->x;
        cachedY = part->y;
    }
}

// A body on the display list is removed and disposed in one step; one without a parent has to be
// disposed directly.
void AbstractBody::destroy() {
    if (parent()) removeFromParent(true);
    else dispose();
}

}  // namespace lumora
