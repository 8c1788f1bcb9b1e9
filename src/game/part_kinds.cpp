/*
 * Keeps one table that describes the kinds of optical part: their fields and defaults, their
 * locks, their adjustable parameters, and a pair of functions that build a part from a PartDef and
 * read one back. A PartDef holds its values as a plain list of doubles, so a kind's field list,
 * its make function and its write function must agree on the order. The table is built and checked
 * on first use, indexed by PartKind, and can grow through registerPartKind. The remaining
 * functions look up kinds, fields and parameter names in it.
 */
#include <array>
#include <cmath>
#include <limits>

#include "game/math.h"
#include "game/optics/color_filter.h"
#include "game/optics/director.h"
#include "game/optics/emitter.h"
#include "game/optics/lens.h"
#include "game/optics/lens_mirror.h"
#include "game/optics/luminophore.h"
#include "game/optics/magnet.h"
#include "game/optics/mirror.h"
#include "game/optics/moderator.h"
#include "game/optics/prism.h"
#include "game/optics/receiver.h"
#include "game/optics/round_black_body.h"
#include "game/optics/segment_black_body.h"
#include "game/optics/stabilisator.h"
#include "game/part_kind.h"
#include "game/space.h"

namespace lumora {

namespace {

// Stands for "not given" in a field's default. It compares unequal to everything, itself included,
// so it has to be tested for as NaN and not with ==.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

using Part = std::unique_ptr<AbstractOpt>;

// Field shorthands: the angle has no default (an angle not passed is NaN).
FieldDesc angle() { return {"angle", FieldType::Angle, NaN}; }
FieldDesc number(const char* key, double def) { return {key, FieldType::Number, def}; }
FieldDesc colour() { return {"color", FieldType::Colour, 0}; }
FieldDesc flag(const char* key) { return {key, FieldType::Bool, 0}; }
FieldDesc backState() { return {"backState", FieldType::Choice, Mirror::BACK_MIRROR, 1, 3}; }

// Field values are stored as doubles; these helpers turn entry i back into the type that a
// constructor expects.
std::uint32_t u(const PartDef& d, std::size_t i) { return math::toUint32(d.value(i)); }
int i32(const PartDef& d, std::size_t i) { return math::toInt32(d.value(i)); }
// The second test compares the value with itself, which fails only for NaN: 1 gives true, while 0
// and a value not given both give false.
bool b(const PartDef& d, std::size_t i) { return d.value(i) != 0 && d.value(i) == d.value(i); }

template <class T>
const T& as(const AbstractOpt& p) {
    // The cast is unchecked, so p must really be a T. That holds for defOf, which picks the write
    // function by the part's own kind.
    return static_cast<const T&>(p);
}

constexpr std::uint8_t SEGMENT_LOCKS = LOCK_POSITION | LOCK_ROTATION;
constexpr std::uint8_t SIZED_SEGMENT_LOCKS = LOCK_POSITION | LOCK_ROTATION | LOCK_SIZE;

// Luminophores and colour filters share their fields; a filter is a
// luminophore that passes only its own colour.
template <class T>
PartKindDesc colourPart(PartKind kind, const char* name) {
    // The numbers in value(0), value(1) and value(2) are positions in the field list: angle,
    // color, diffuse. A field put in anywhere but at the end shifts the indexes in both functions.
    return {kind,
            name,
            true,
            {angle(), colour(), number("diffuse", 0)},
            SIZED_SEGMENT_LOCKS | LOCK_PARAMETER,
            {{ParamType::ColorPicker3, "color"}, {ParamType::Diffuser, "diffuse"}},
            [](const PartDef& d) -> Part {
                return std::make_unique<T>(d.x, d.y, d.radius, d.value(0), u(d, 1), d.value(2));
            },
            [](const AbstractOpt& p) -> std::vector<double> {
                const auto& l = as<T>(p);
                // A double holds every 32-bit integer exactly, so the colour survives the trip
                // through the value list.
                return {l.angle, double(l.color), l.diffuse};
            }};
}

// Moderators and stabilisators: a segment with one speed.
template <class T>
PartKindDesc speedPart(PartKind kind, const char* name, double speed) {
    // The two kinds share the field name but not its meaning: a Moderator multiplies by its speed,
    // a Stabilisator sets it. With the defaults, a photon of speed 4 leaves the first at 6 and the
    // second at 3.
    return {kind,
            name,
            true,
            {angle(), number("speed", speed)},
            SEGMENT_LOCKS | LOCK_PARAMETER,
            {{ParamType::Force, "speed"}},
            [](const PartDef& d) -> Part { return std::make_unique<T>(d.x, d.y, d.radius, d.value(0), d.value(1)); },
            [](const AbstractOpt& p) -> std::vector<double> {
                const auto& m = as<T>(p);
                return {m.angle, m.speed};
            }};
}

// Entries stand in the order of the PartKind enum, which table() checks. The flag after the name
// is true for just those kinds whose field list starts with an angle.
std::vector<PartKindDesc> buildTable() {
    std::vector<PartKindDesc> t = {
        {PartKind::Emitter, "Emitter", true,
         {angle(), number("spread", NaN), number("speed", NaN), colour(), {"flux", FieldType::Count, 1, 1, Emitter::MAX_FLUX}},
         SEGMENT_LOCKS | LOCK_PARAMETER,
         {{ParamType::ColorPicker3, "color"},
          {ParamType::ColorPicker4, "color"},
          {ParamType::Force, "speed"},
          {ParamType::Diffuser, "spread"},
          {ParamType::Flux, "flux"}},
         [](const PartDef& d) -> Part {
             // Both colour pickers of an emitter lead to the one color field, so paramField gives
             // 3 for either of them.
             return std::make_unique<Emitter>(d.x, d.y, d.radius, d.value(0), d.value(1), d.value(2), u(d, 3), u(d, 4));
         },
         [](const AbstractOpt& p) -> std::vector<double> {
             const auto& e = as<Emitter>(p);
             return {e.angle, e.spread, e.speed, double(e.color), double(e.flux)};
         }},
        {PartKind::Receiver, "Receiver", false,
         {colour(), number("targetPhotonsPerFrame", 1), flag("transparent"), flag("breakable"), flag("speedSensitive")},
         0,
         {},
         [](const PartDef& d) -> Part {
             // The last three arguments are all bool, so the compiler would accept them in any
             // order; they must follow the constructor: transparent, breakable, speedSensitive.
             return std::make_unique<Receiver>(d.x, d.y, d.radius, u(d, 0), d.value(1), b(d, 2), b(d, 3), b(d, 4));
         },
         [](const AbstractOpt& p) -> std::vector<double> {
             const auto& r = as<Receiver>(p);
             return {double(r.color), r.targetPhotonsPerFrame, double(r.transparent), double(r.breakable),
                     double(r.speedSensitive)};
         }},
        {PartKind::Mirror, "Mirror", true,
         {angle(), backState()},
         SIZED_SEGMENT_LOCKS | LOCK_PARAMETER,
         {{ParamType::OnewayBlackBack, "backState"}},
         [](const PartDef& d) -> Part { return std::make_unique<Mirror>(d.x, d.y, d.radius, d.value(0), i32(d, 1)); },
         [](const AbstractOpt& p) -> std::vector<double> {
             const auto& m = as<Mirror>(p);
             return {m.angle, double(m.backState)};
         }},
        {PartKind::SegmentBlackBody, "SegmentBlackBody", true,
         {angle(), flag("oneway")},
         LOCK_ROTATION | LOCK_PARAMETER,
         {{ParamType::BackBlack, "oneway"}},
         [](const PartDef& d) -> Part {
             return std::make_unique<SegmentBlackBody>(d.x, d.y, d.radius, d.value(0), b(d, 1));
         },
         [](const AbstractOpt& p) -> std::vector<double> {
             const auto& s = as<SegmentBlackBody>(p);
             return {s.angle, double(s.oneway)};
         }},
        {PartKind::RoundBlackBody, "RoundBlackBody", false,
         {},
         LOCK_POSITION,
         {},
         [](const PartDef& d) -> Part { return std::make_unique<RoundBlackBody>(d.x, d.y, d.radius); },
         [](const AbstractOpt&) -> std::vector<double> { return {}; }},
        {PartKind::Lens, "Lens", true,
         {angle(), number("ior", 1)},
         SIZED_SEGMENT_LOCKS | LOCK_PARAMETER,
         {{ParamType::IOR, "ior"}},
         [](const PartDef& d) -> Part { return std::make_unique<Lens>(d.x, d.y, d.radius, d.value(0), d.value(1)); },
         [](const AbstractOpt& p) -> std::vector<double> {
             const auto& l = as<Lens>(p);
             return {l.angle, l.ior};
         }},
        {PartKind::LensMirror, "LensMirror", true,
         {angle(), number("ior", 1), backState()},
         SIZED_SEGMENT_LOCKS | LOCK_PARAMETER,
         {{ParamType::IOR, "ior"}, {ParamType::OnewayBlackBack, "backState"}},
         [](const PartDef& d) -> Part {
             return std::make_unique<LensMirror>(d.x, d.y, d.radius, d.value(0), d.value(1), i32(d, 2));
         },
         [](const AbstractOpt& p) -> std::vector<double> {
             const auto& l = as<LensMirror>(p);
             return {l.angle, l.ior, double(l.backState)};
         }},
        {PartKind::Prism, "Prism", true,
         {angle(), number("spread", 0.4), number("separation", 10)},
         SIZED_SEGMENT_LOCKS | LOCK_PARAMETER,
         {{ParamType::IOR, "spread"}, {ParamType::Separator, "separation"}},
         [](const PartDef& d) -> Part {
             return std::make_unique<Prism>(d.x, d.y, d.radius, d.value(0), d.value(1), d.value(2));
         },
         [](const AbstractOpt& p) -> std::vector<double> {
             const auto& r = as<Prism>(p);
             // This is the stored separation. A prism made with PRISM_MAX_SEP is written back as
             // MAX_SEP_STORED, and building from that again gives the same exponent.
             return {r.angle, r.spread, r.separation};
         }},
        colourPart<Luminophore>(PartKind::Luminophore, "Luminophore"),
        colourPart<ColorFilter>(PartKind::ColorFilter, "ColorFilter"),
        speedPart<Moderator>(PartKind::Moderator, "Moderator", 1.5),
        speedPart<Stabilisator>(PartKind::Stabilisator, "Stabilisator", 3),
        {PartKind::Director, "Director", true,
         {angle(), {"concentration", FieldType::Number, 0, 0, 1}, flag("isConcentrator")},
         SIZED_SEGMENT_LOCKS | LOCK_PARAMETER,
         {{ParamType::EmittingWidth, "concentration"}},
         [](const PartDef& d) -> Part {
             return std::make_unique<Director>(d.x, d.y, d.radius, d.value(0), d.value(1), b(d, 2));
         },
         [](const AbstractOpt& p) -> std::vector<double> {
             const auto& r = as<Director>(p);
             // isConcentrator has no entry among the parameters above, so it is carried by the
             // definition alone and paramField does not lead to it.
             return {r.angle, r.concentrationWidthPerc, double(r.isConcentrator)};
         }},
        {PartKind::Magnet, "Magnet", false,
         {number("force", 1)},
         LOCK_POSITION | LOCK_SIZE | LOCK_PARAMETER,
         {{ParamType::Force, "force"}},
         [](const PartDef& d) -> Part { return std::make_unique<Magnet>(d.x, d.y, d.radius, d.value(0)); },
         [](const AbstractOpt& p) -> std::vector<double> { return {as<Magnet>(p).force}; }},
    };
    return t;
}

// Indexed by the number of the ParamType, so the order must follow the enum. A surplus name fails
// to compile, but one left out goes unnoticed and leaves an empty entry at the end.
constexpr std::array<std::string_view, PARAM_TYPE_COUNT> PARAM_NAMES = {
    "",
    "UI_ColorPicker3",
    "UI_ColorPicker4",
    "UI_Force",
    "UI_Diffuser",
    "UI_Flux",
    "UI_IOR",
    "UI_EmittingWidth",
    "UI_Separator",
    "UI_OnewayBlackBack",
    "UI_BackBlack",
    "UI_Concentrator",
    "UI_Transparent",
};

}  // namespace

bool isNumericParam(ParamType t) {
    switch (t) {
        case ParamType::Force:
        case ParamType::Diffuser:
        case ParamType::Flux:
        case ParamType::IOR:
        case ParamType::EmittingWidth:
        case ParamType::Separator:
            return true;
        // A newly added ParamType counts as not numeric until it is listed above.
        default:
            return false;
    }
}

std::string_view paramTypeName(ParamType t) {
    const auto i = std::size_t(t);
    // A number past the table gives an empty view instead of a read beyond the array.
    return i < PARAM_NAMES.size() ? PARAM_NAMES[i] : std::string_view();
}

std::optional<ParamType> parseParamType(std::string_view name) {
    // Starts at 1, so the type numbered 0 is never a result. The match is exact, including case
    // and the UI_ prefix; an unknown name gives nullopt.
    for (std::size_t i = 1; i < PARAM_NAMES.size(); ++i)
        if (PARAM_NAMES[i] == name) return ParamType(i);
    return std::nullopt;
}

bool PartKindDesc::takesParam(ParamType t) const {
    for (const ParamDesc& p : params)
        if (p.type == t) return true;
    return false;
}

// Goes from the parameter to its field key and from the key to a position in the value list. For
// an Emitter, Diffuser leads to "spread" and so to 1; a parameter that the kind lacks gives -1.
int PartKindDesc::paramField(ParamType t) const {
    for (const ParamDesc& p : params)
        if (p.type == t) return field(p.field);
    return -1;
}

// Compares the text of the keys, not their pointers. The result can index PartDef::values, since
// those follow the field order; callers must check for -1 first.
int PartKindDesc::field(std::string_view key) const {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (key == fields[i].key) return int(i);
    return -1;
}

static std::vector<PartKindDesc>& table() {
    // A local static is built once, on the first call, so the table is ready even for code that
    // runs during static initialisation.
    static std::vector<PartKindDesc> t = [] {
        std::vector<PartKindDesc> t = buildTable();
        // The table is indexed by the enum: an entry out of place is a
        // programming error caught on first use.
        for (std::size_t i = 0; i < t.size(); ++i)
            if (std::size_t(t[i].kind) != i) std::abort();
        // The loop cannot notice kinds missing at the end of the table; this comparison does.
        if (t.size() != PART_KIND_COUNT) std::abort();
        return t;
    }();
    return t;
}

// The span covers the table as it is now. Registering a kind may move the entries, so spans,
// references and pointers into the table should not be held across registerPartKind.
std::span<const PartKindDesc> partKinds() { return table(); }

PartKind registerPartKind(PartKindDesc desc) {
    // Whatever kind the caller filled in is replaced by the next free index, which keeps each
    // entry at the place its kind names. The first registered kind gets the number
    // PART_KIND_COUNT.
    desc.kind = PartKind(table().size());
    table().push_back(std::move(desc));
    return table().back().kind;
}

// There is no range check: k must be a built-in kind or one returned by registerPartKind.
const PartKindDesc& partKind(PartKind k) { return table()[std::size_t(k)]; }

const PartKindDesc* findPartKind(std::string_view name) {
    // The first match wins, so a registered kind that reuses a built-in name cannot be found by
    // that name.
    for (const PartKindDesc& d : partKinds())
        if (name == d.name) return &d;
    return nullptr;
}

PartDef defaultDef(PartKind k, double x, double y, double radius) {
    PartDef d;
    d.kind = k;
    d.x = x;
    d.y = y;
    d.radius = radius;
    // Defaults are pushed in field order. A Prism gets NaN, 0.4 and 10, so its angle still has to
    // be filled in before the part is made.
    for (const FieldDesc& f : partKind(k).fields) d.values.push_back(f.def);
    return d;
}

std::unique_ptr<AbstractOpt> makePart(const PartDef& def) { return partKind(def.kind).make(def); }

// The reverse of makePart for kind, place, radius and fields. Locks and running state, such as a
// receiver's current level, are not copied.
PartDef defOf(const AbstractOpt& part) {
    PartDef d;
    d.kind = part.kind();
    d.x = part.x;
    d.y = part.y;
    d.radius = part.radius;
    d.values = partKind(d.kind).write(part);
    return d;
}

}  // namespace lumora
