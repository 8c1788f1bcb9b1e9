#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "game/game.h"
#include "game/part_kind.h"

namespace lumora::test {
namespace {

TEST(PartKinds, TableIsIndexedByKindAndNamesRoundTrip) {
    ASSERT_EQ(partKinds().size(), PART_KIND_COUNT);
    std::set<std::string> names;
    for (const PartKindDesc& k : partKinds()) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(&partKind(k.kind), &k);
        EXPECT_EQ(findPartKind(k.name), &k);
        EXPECT_TRUE(names.insert(k.name).second);
        // A segment's first argument is its angle; a round kind has none.
        EXPECT_EQ(k.segment, k.field("angle") == 0);
        for (const ParamDesc& p : k.params) EXPECT_GE(k.paramField(p.type), 0) << paramTypeName(p.type);
        // Made from its defaults, a part reads back the same definition.
        const PartDef def = defaultDef(k.kind, 300, 200, 40);
        const auto part = makePart(def);
        EXPECT_EQ(part->kind(), k.kind);
        EXPECT_EQ(part->toString(), k.name);
        EXPECT_EQ(part->asSegment() != nullptr, k.segment);
        EXPECT_EQ(defOf(*part).values.size(), k.fields.size());
    }
    EXPECT_EQ(findPartKind("Wormhole"), nullptr);
    for (std::size_t i = 1; i < PARAM_TYPE_COUNT; ++i)
        EXPECT_EQ(parseParamType(paramTypeName(ParamType(i))), ParamType(i));
    EXPECT_EQ(parseParamType("UI_Bogus"), std::nullopt);
    EXPECT_EQ(parseParamType(""), std::nullopt);
}

// The fuzzer's dictionary holds every word of the table: a kind, key or
// parameter type added without it would go unfuzzed.
TEST(PartKinds, FuzzDictionaryHoldsEveryNameAndKey) {
    std::ifstream in(LUMORA_LOADER_DICT);
    ASSERT_TRUE(in) << LUMORA_LOADER_DICT;
    std::stringstream s;
    s << in.rdbuf();
    const std::string dict = s.str();
    const auto has = [&](const std::string& word) { return dict.find("\"" + word + "\"") != std::string::npos; };
    const auto hasKey = [&](const std::string& key) { return dict.find("\"\\\"" + key + "\\\":\"") != std::string::npos; };
    for (const PartKindDesc& k : partKinds()) {
        EXPECT_TRUE(has("\\\"" + std::string(k.name) + "\\\"") || has(k.name)) << k.name;
        for (const FieldDesc& f : k.fields) EXPECT_TRUE(hasKey(f.key)) << k.name << " " << f.key;
    }
    for (std::size_t i = 1; i < PARAM_TYPE_COUNT; ++i) {
        const std::string name(paramTypeName(ParamType(i)));
        EXPECT_TRUE(has("\\\"" + name + "\\\"") || has(name)) << name;
    }
}

}  // namespace
}  // namespace lumora::test
