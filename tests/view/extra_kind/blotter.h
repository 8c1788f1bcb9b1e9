#pragma once
// A throwaway 15th part kind, kept in the test tree: a plain absorber under
// a new name. It shows what a new kind needs: its descriptor (blotter.cpp),
// its body and its handle rule (blotter_view.cpp), and nothing else.
#include "game/optics/round_black_body.h"
#include "game/part_kind.h"

namespace lumora::testing {

// The kind the part-kind table gave the blotter when it was registered.
PartKind blotterKind();

class Blotter final : public RoundBlackBody {
public:
    using RoundBlackBody::RoundBlackBody;
    std::string toString() const override { return "Blotter"; }
    PartKind kind() const override { return blotterKind(); }
};

}  // namespace lumora::testing
