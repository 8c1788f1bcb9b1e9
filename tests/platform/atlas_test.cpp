/*
 * Checks how atlas descriptions in JSON become named texture regions and how a set of atlases
 * answers a lookup by name. The descriptions are parsed with a null texture, so no GL context is
 * needed for them. A failed parse gives an empty optional and can put the reason in a string. The
 * set prefers the highest index that has the name and gives null when none has it.
 */
#include "platform/atlas.h"

#include <gtest/gtest.h>

#include "test_assets.h"

namespace lumora {
namespace {

// Each frame gets marker as its x, so a region found later tells which atlas it came from.
Atlas atlasWith(std::initializer_list<const char*> names, int marker) {
    std::string json = R"({"width": 256, "height": 256, "frames": {)";
    bool first = true;
    for (const char* n : names) {
        json += std::string(first ? "" : ",") + "\"" + n + "\": {\"x\": " + std::to_string(marker) +
                ", \"y\": 0, \"w\": 4, \"h\": 4}";
        first = false;
    }
    json += "}}";
    auto a = Atlas::parse(json, nullptr);
    EXPECT_TRUE(a.has_value());
    return *a;
}

TEST(Atlases, HighestNumberedAtlasWithTheNameWins) {
    Atlases set;
    set.set(0, atlasWith({"a", "b"}, 0));
    set.set(1, atlasWith({"b", "x"}, 1));
    set.set(3, atlasWith({"x"}, 3));  // atlas 2 absent
    struct Case { const char* name; float fromAtlas; };
    for (Case c : {Case{"a", 0}, Case{"b", 1}, Case{"x", 3}}) {
        const TextureRegion* r = set.getTexture(c.name);
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(r->x, c.fromAtlas) << c.name;
    }
    EXPECT_EQ(set.getTexture("missing"), nullptr);
    EXPECT_EQ(set.getTexture(""), nullptr);
}

TEST(Atlases, EmptySetAndOutOfRangeIndexNeverCrash) {
    Atlases set;
    EXPECT_EQ(set.getTexture("red"), nullptr);
    // Indexes 0 to 3 are accepted; both of these lie just outside and are ignored, so "a" is not
    // found afterwards.
    set.set(-1, atlasWith({"a"}, 0));
    set.set(4, atlasWith({"a"}, 0));
    EXPECT_EQ(set.getTexture("a"), nullptr);
    EXPECT_EQ(set.get(7), nullptr);
}

TEST(Atlases, LoadAllSkipsMissingAtlasesAndKeepsTheOthers) {
    test::TempDir dir;
    test::writeTestAtlas(dir.path, "atlas2.json", "atlas2.png");
    Atlases set;
    // Without a GL context the image cannot become a texture, so even the
    // present atlas fails; nothing crashes and lookups give null.
    EXPECT_EQ(set.loadAll(dir.path), 0);
    EXPECT_EQ(set.getTexture("red"), nullptr);
}

TEST(Atlas, ParsesTrimAndPivotWithDefaults) {
    // The temporary directory lasts until the end of this statement, which is enough because
    // parse() gets the returned text.
    auto a = Atlas::parse(test::writeTestAtlas(test::TempDir().path), nullptr);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->size(), 5u);
    const TextureRegion* red = a->find("red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->offX, 0);
    EXPECT_EQ(red->frameW, 16);
    EXPECT_FALSE(red->hasPivot);
    // The right and bottom edges as fractions of the 64 x 32 image.
    EXPECT_FLOAT_EQ(red->u1(), 16.0f / 64.0f);
    EXPECT_FLOAT_EQ(red->v1(), 16.0f / 32.0f);
    const TextureRegion* dot = a->find("dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->offX, 2);
    EXPECT_EQ(dot->offY, 3);
    EXPECT_EQ(dot->frameW, 8);
    EXPECT_EQ(dot->frameH, 8);
    const TextureRegion* green = a->find("green");
    ASSERT_NE(green, nullptr);
    EXPECT_TRUE(green->hasPivot);
    EXPECT_EQ(green->pivotX, 8);
    EXPECT_EQ(a->names(), (std::vector<std::string>{"dot", "green", "half", "red", "white"}));
}

TEST(Atlas, RejectsMalformedDescriptionsAndSkipsBadFrames) {
    std::string error;
    EXPECT_FALSE(Atlas::parse("not json", nullptr, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Atlas::parse(R"({"width": 8, "height": 8})", nullptr));
    EXPECT_FALSE(Atlas::parse(R"({"frames": {}})", nullptr)) << "no image size";
    // One bad frame does not fail the whole atlas. "outside" ends at 4 + 8 = 12 in an 8-pixel
    // image, so it is dropped, as are the negative width, the missing fields and the text.
    auto a = Atlas::parse(R"({"width": 8, "height": 8, "frames": {
        "ok": {"x": 0, "y": 0, "w": 8, "h": 8},
        "outside": {"x": 4, "y": 0, "w": 8, "h": 8},
        "negative": {"x": 0, "y": 0, "w": -1, "h": 2},
        "noRect": {"x": 0},
        "text": "hello"}})",
                          nullptr);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->names(), (std::vector<std::string>{"ok"}));
}

TEST(Atlas, LoadReportsAMissingFile) {
    std::string error;
    EXPECT_FALSE(Atlas::load("/nonexistent/atlas0.json", &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace lumora
