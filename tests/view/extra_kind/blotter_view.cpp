// The blotter's body (an absorber's rings) and its handle rule (no parameter).
#include "blotter.h"
#include "view/bodies/round_black_body_body.h"
#include "view/part_views.h"

namespace lumora::testing {

class BlotterBody final : public RoundBlackBodyBody {
public:
    explicit BlotterBody(Blotter& part) : RoundBlackBodyBody(part) {}
};

namespace {
const bool viewRegistered = [] {
    registerPartView(blotterKind(), {[](AbstractOpt& p) -> std::shared_ptr<AbstractBody> {
                                         return std::make_shared<BlotterBody>(static_cast<Blotter&>(p));
                                     },
                                     HandleRule{}});
    return true;
}();
}  // namespace

}  // namespace lumora::testing
