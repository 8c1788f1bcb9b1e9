// The blotter's descriptor: a round part without fields that may be moved.
#include "blotter.h"

#include <memory>

namespace lumora::testing {

PartKind blotterKind() {
    static const PartKind kind = registerPartKind({
        PartKind{},
        "Blotter",
        false,
        {},
        LOCK_POSITION | LOCK_SIZE,
        {},
        [](const PartDef& d) -> std::unique_ptr<AbstractOpt> { return std::make_unique<Blotter>(d.x, d.y, d.radius); },
        [](const AbstractOpt&) -> std::vector<double> { return {}; },
    });
    return kind;
}

// Registered before main(), as a kind of the game's own would be built in.
const PartKind registered = blotterKind();

}  // namespace lumora::testing
