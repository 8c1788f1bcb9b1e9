#pragma once
// Every kind of optical part, described once: its name in a level file, its
// fields in constructor order, which locks and parameter types it takes,
// whether it is a segment, and how to make one and read one back. The loader,
// the level writer, the checker, the editor and the tests walk this table, so
// a new kind is one entry here (plus its drawing and handle rule in the view).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace lumora {

class AbstractOpt;

enum class PartKind : std::uint8_t {
    Emitter,
    Receiver,
    Mirror,
    SegmentBlackBody,
    RoundBlackBody,
    Lens,
    LensMirror,
    Prism,
    Luminophore,
    ColorFilter,
    Moderator,
    Stabilisator,
    Director,
    Magnet,
};
inline constexpr std::size_t PART_KIND_COUNT = 14;

// What a parameter lock steps. The level file names them with texts
// ("UI_Force", ...); inside the program only the enum is used.
enum class ParamType : std::uint8_t {
    None,             // no parameter lock
    ColorPicker3,     // colour from RED, BLUE, GREEN
    ColorPicker4,     // colour from RED, BLUE, GREEN, WHITE
    Force,            // speed of a segment part, force of a magnet
    Diffuser,         // spread of an emitter, diffuse of a colour part
    Flux,             // photons per frame of an emitter
    IOR,              // refraction of a lens, spread of a prism
    EmittingWidth,    // concentration of a director
    Separator,        // separation of a prism
    OnewayBlackBack,  // back side of a mirror: mirror, black, transparent
    BackBlack,        // one-way absorber on or off
    Concentrator,     // director concentrates or spreads (handles only)
    Transparent,      // receiver lets light through (handles only)
};
inline constexpr std::size_t PARAM_TYPE_COUNT = 13;

// The four numeric ones step through lockedParameterValues; the others pick
// a colour or toggle a state.
bool isNumericParam(ParamType t);
// The level file's text for a type ("UI_Force"); "" for None.
std::string_view paramTypeName(ParamType t);
// The type a level file's text names; nullopt for an unknown text.
std::optional<ParamType> parseParamType(std::string_view name);

// How an editor shows and edits a field, and how the reader converts it.
enum class FieldType : std::uint8_t {
    Number,  // any real
    Angle,   // radians
    Colour,  // one of Space::RED, GREEN, BLUE, WHITE (stored as an unsigned)
    Count,   // an unsigned whole number
    Choice,  // a whole number from min to max (a back state)
    Bool,
};

// One constructor argument after x, y and radius.
struct FieldDesc {
    const char* key;     // the level file's key ("spread")
    FieldType type;
    double def;          // when the argument is not passed at all
    double min = 0, max = 0;  // a range where one exists (min < max), else 0, 0
    bool hasRange() const { return min < max; }
};

// A parameter type a kind takes, and the field it steps ("" when the handle
// toggles a state that no field of the level holds).
struct ParamDesc {
    ParamType type;
    const char* field;
};

// Which lock kinds a part of the kind may carry.
enum LockBits : std::uint8_t {
    LOCK_POSITION = 1,
    LOCK_ROTATION = 2,
    LOCK_SIZE = 4,
    LOCK_PARAMETER = 8,
};

// A part as a level describes it, in space units: the kind, its centre and
// radius and one value per field of its descriptor (in the descriptor's
// order, converted to the field's type: colours and counts as unsigned,
// choices as whole numbers, booleans as 0 or 1).
struct PartDef {
    PartKind kind = PartKind::RoundBlackBody;
    double x = 0, y = 0, radius = 0;
    std::vector<double> values;
    double value(std::size_t i) const { return i < values.size() ? values[i] : 0; }
};

struct PartKindDesc {
    PartKind kind;
    const char* name;  // the level file's "partClassName"
    bool segment;      // a straight segment with an angle (else round)
    // Constructor arguments after x, y, radius; a segment's first is "angle".
    std::vector<FieldDesc> fields;
    std::uint8_t locks;              // LockBits a level may set
    std::vector<ParamDesc> params;   // the parameter types a level may lock
    std::unique_ptr<AbstractOpt> (*make)(const PartDef&);
    // The part's current field values, in the order of `fields`.
    std::vector<double> (*write)(const AbstractOpt&);

    bool takesParam(ParamType t) const;
    // The field a parameter type steps on this kind, or -1.
    int paramField(ParamType t) const;
    // The index of a field by key, or -1.
    int field(std::string_view key) const;
};

// All kinds, indexed by PartKind: the core's 14, then any registered.
std::span<const PartKindDesc> partKinds();
// Adds a kind beyond the core's own (its `kind` is set to the next free
// value, which is returned). Meant for start-up, before any level loads:
// the tests add a throwaway kind this way to show what a new kind needs.
PartKind registerPartKind(PartKindDesc desc);
const PartKindDesc& partKind(PartKind k);
// By the level file's name; nullptr for an unknown name.
const PartKindDesc* findPartKind(std::string_view name);
// A definition holding the kind's defaults, centred at (x, y).
PartDef defaultDef(PartKind k, double x, double y, double radius);
// Makes the part (not yet in any space).
std::unique_ptr<AbstractOpt> makePart(const PartDef& def);
// The part read back into a definition: make(defOf(p)) rebuilds its fields.
PartDef defOf(const AbstractOpt& part);

}  // namespace lumora
