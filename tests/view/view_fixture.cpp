/*
 * Gives view tests a world that needs no GL: a JSON atlas description written from a table of
 * frame sizes, and a space, stage and root built around it. SetUp first saves the global UI sizes
 * and scale factor and puts fixed ones in their place, so that whatever is created later measures
 * by them. TearDown takes the objects down and then restores the globals, which keeps one test
 * from changing the sizes seen by the next.
 */
#include "game/space.h"
#include "view_fixture.h"

#include <map>
#include <sstream>

namespace lumora::testing {

std::string viewAtlasJson(const std::string& only) {
    static const std::map<std::string, std::pair<int, int>> frames{
        {"red", {32, 32}}, {"green", {32, 32}}, {"blue", {32, 32}}, {"white", {32, 32}},
        {"tip", {32, 64}}, {"segment", {64, 64}}, {"half_tip", {32, 64}}, {"half_segment", {64, 64}},
        {"bars_asimm", {64, 64}}, {"tris", {64, 64}}, {"stabilizer", {64, 64}}, {"line", {128, 16}},
        {"lumi_bar_tip", {32, 64}}, {"lumi_bar", {64, 64}}, {"bars_luminophore", {64, 64}},
        {"tip_short", {16, 64}}, {"emittingLine", {128, 16}}, {"lens_concave", {256, 96}},
        {"lens_convex", {256, 96}}, {"prism", {256, 96}}, {"bars_concave", {256, 48}},
        {"bars_convex", {256, 48}}, {"tris_concave", {256, 48}}, {"tris_convex", {256, 48}},
        {"blackRing0000", {256, 256}}, {"blackRingSmall0000", {128, 128}}, {"triangle", {64, 64}},
        {"receiverGlow0000", {256, 256}}, {"redTriangle0000", {64, 64}}, {"greenTriangle0000", {64, 64}},
        {"blueTriangle0000", {64, 64}}, {"blackCross0000", {128, 128}}, {"buttonBG0000", {200, 200}},
        {"speedButton0000", {64, 64}}, {"nextLevelButton0000", {200, 200}},
    };
    std::ostringstream j;
    j << R"({"image": "atlas.png", "width": 8192, "height": 8192, "frames": {)";
    bool first = true;
    int x = 0;
    for (const auto& [name, size] : frames) {
        // Skipped before x grows, so a single requested frame lies at 0, 0. An unknown name yields
        // an empty frame list.
        if (!only.empty() && name != only) continue;
        if (!first) j << ",";
        first = false;
        // Frames run left to right and would wrap to a new row, 256 high like the tallest frame,
        // at 8000. The widths now add up to 4224, so y is 0 throughout.
        j << "\"" << name << "\": {\"x\": " << x % 8000 << ", \"y\": " << (x / 8000) * 256 << ", \"w\": " << size.first << ", \"h\": " << size.second
          << "}";
        x += size.first;
    }
    j << "}}";
    return j.str();
}

void ViewFixture::SetUp() {
    savedT = UiSizes::textButtonHeight;
    savedRound = UiSizes::roundButtonHeight;
    savedFactor = RenderRoot::stageScaleFactor;
    UiSizes::textButtonHeight = T;
    UiSizes::roundButtonHeight = ROUND;
    RenderRoot::stageScaleFactor = 1;
    space = std::make_unique<Space>(random);
    space->init(1024, 768);
    stage = std::make_unique<Stage>(1024, 768);
    root = std::make_shared<RenderRoot>();
    std::string error;
    // The null texture suffices because the tests read names and sizes, not pixels.
    auto atlas = Atlas::parse(viewAtlasJson(), nullptr, &error);
    ASSERT_TRUE(atlas) << error;
    root->setAtlas(0, std::move(*atlas));
    stage->addChild(root);
}

void ViewFixture::TearDown() {
    if (root) root->removeFromParent(true);
    root.reset();
    stage.reset();
    space.reset();
    UiSizes::textButtonHeight = savedT;
    UiSizes::roundButtonHeight = savedRound;
    RenderRoot::stageScaleFactor = savedFactor;
}

}  // namespace lumora::testing
