/*
 * Maps each part kind to the function that makes its drawing and to optional hooks that reach a
 * part's fields or name an icon. The table is built on first use, so it is ready whichever caller
 * comes first. partView() reads it, registerPartView() replaces or adds an entry, and
 * missingPartViews() lists the kinds that still lack one.
 */
#include "view/part_views.h"

#include "view/game_parts.h"
#include "game/optics/director.h"
#include "game/optics/lens_mirror.h"
#include "game/optics/mirror.h"
#include "game/optics/receiver.h"
#include "game/optics/segment_black_body.h"
#include "view/bodies/all_bodies.h"

namespace lumora {

namespace {

// The cast is unchecked: a kind must be paired with the class its parts really have.
template <class Body, class Part>
std::shared_ptr<AbstractBody> body(AbstractOpt& p) {
    return std::make_shared<Body>(static_cast<Part&>(p));
}

template <class Part>
int* backState(AbstractOpt& p) {
    return &static_cast<Part&>(p).backState;
}

// Gives the address of the field for one parameter type and null for the others, so a caller can
// both read and write the flag through it.
template <class Part, bool Part::*Flag, ParamType Type>
bool* flag(AbstractOpt& p, ParamType t) {
    return t == Type ? &(static_cast<Part&>(p).*Flag) : nullptr;
}

std::vector<PartView> builtIn() {
    // Kinds not set below keep a default entry.
    std::vector<PartView> v(PART_KIND_COUNT);
    const auto set = [&](PartKind k, PartView view) { v[std::size_t(k)] = view; };
    set(PartKind::Emitter, {body<EmitterBody, Emitter>, {}});
    set(PartKind::Receiver,
        {body<ReceiverBody, Receiver>, {.flag = flag<Receiver, &Receiver::transparent, ParamType::Transparent>}});
    set(PartKind::Mirror, {body<MirrorBody, Mirror>, {.backState = backState<Mirror>}});
    set(PartKind::SegmentBlackBody,
        {body<SegmentBlackBodyBody, SegmentBlackBody>,
         {.flag = flag<SegmentBlackBody, &SegmentBlackBody::oneway, ParamType::BackBlack>}});
    set(PartKind::RoundBlackBody, {body<RoundBlackBodyBody, RoundBlackBody>, {}});
    set(PartKind::Lens, {body<LensBody, Lens>, {}});
    set(PartKind::LensMirror, {body<LensMirrorBody, LensMirror>, {.backState = backState<LensMirror>}});
    set(PartKind::Prism, {body<PrismBody, Prism>,
                          {.icon = [](ParamType t) -> const char* { return t == ParamType::IOR ? "spread" : nullptr; }}});
    set(PartKind::Luminophore, {body<LuminophoreBody, Luminophore>, {}});
    set(PartKind::ColorFilter, {body<ColorFilterBody, ColorFilter>, {}});
    set(PartKind::Moderator, {body<ModeratorBody, Moderator>, {}});
    set(PartKind::Stabilisator, {body<StabilisatorBody, Stabilisator>, {}});
    set(PartKind::Director,
        {body<DirectorBody, Director>, {.flag = flag<Director, &Director::isConcentrator, ParamType::Concentrator>}});
    set(PartKind::Magnet, {body<MagnetBody, Magnet>,
                           {.icon = [](ParamType t) -> const char* { return t == ParamType::Force ? "magnet" : nullptr; }}});
    return v;
}

std::vector<PartView>& views() {
    static std::vector<PartView> table = builtIn();
    return table;
}

}  // namespace

// The reference points into the table, so don't hold it across registerPartView(), which may move
// the entries. A kind beyond the table gets the shared empty entry.
const PartView& partView(PartKind k) {
    static const PartView none;
    const auto& t = views();
    return std::size_t(k) < t.size() ? t[std::size_t(k)] : none;
}

void registerPartView(PartKind k, PartView view) {
    auto& t = views();
    // A kind numbered 20 grows a table of 14 entries to 21; those between are left empty.
    if (t.size() <= std::size_t(k)) t.resize(std::size_t(k) + 1);
    t[std::size_t(k)] = view;
}

std::vector<std::string> missingPartViews() {
    std::vector<std::string> out;
    for (const PartKindDesc& d : partKinds())
        if (!partView(d.kind).present()) out.emplace_back(d.name);
    return out;
}

}  // namespace lumora
