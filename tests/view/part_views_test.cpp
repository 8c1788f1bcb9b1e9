// Every kind of the part-kind table has a drawing and a handle rule: walks
// the core's table, so a kind added there without its view fails here.
#include <gtest/gtest.h>

#include "game/optics/abstract_opt.h"
#include "view/bodies/abstract_body.h"
#include "view/controllers/handle_rules.h"
#include "view/part_views.h"
#include "view_fixture.h"

namespace lumora::testing {
namespace {

using PartViews = ViewFixture;

TEST_F(PartViews, EveryKindHasABodyAndItsParameterHandles) {
    EXPECT_EQ(missingPartViews(), std::vector<std::string>{});
    for (const PartKindDesc& kind : partKinds()) {
        SCOPED_TRACE(kind.name);
        auto part = makePart(defaultDef(kind.kind, 300, 200, 30));
        ASSERT_EQ(part->kind(), kind.kind);
        EXPECT_TRUE(AbstractBody::GET_BODY(*part));
        // Each parameter type the kind takes gets a button that steps it.
        for (const ParamDesc& param : kind.params) {
            SCOPED_TRACE(std::string(paramTypeName(param.type)));
            part->parameterLocked = true;
            part->lockedParameterType = param.type;
            part->lockedParameterMin = 0.25;
            part->lockedParameterMax = 1;
            EXPECT_NO_THROW(handles::applyNextValue(*part));
            EXPECT_NE(handles::changerIcon(*part), "");
        }
    }
}

}  // namespace
}  // namespace lumora::testing
