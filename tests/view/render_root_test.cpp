// The render root: frame lookup over four atlases, the stage scale factor and
// the space sized from the stage; the sizes derived from the screen.
#include <cmath>
#include <stdexcept>

#include "base/trace.h"
#include "display/text_field.h"
#include "game/space.h"
#include "view_fixture.h"

namespace lumora::testing {
namespace {

// Exercises the render root without real data files: atlasWith makes an atlas with a single frame,
// whose width serves as a tag to show which atlas a lookup used. A second root is refused while
// one exists, and texture lookup is static and finds nothing without a root, so each test keeps
// its root in its own scope. The scale factor and the button heights are static as well, so the
// tests that change them put the old values back. The remaining tests check sizes worked out from
// the screen.
Atlas atlasWith(const std::string& frame, int w) {
    const std::string json = R"({"image": "a.png", "width": 512, "height": 512, "frames": {")" + frame +
                             R"(": {"x": 0, "y": 0, "w": )" + std::to_string(w) + R"(, "h": 8}}})";
    auto a = Atlas::parse(json, nullptr);
    EXPECT_TRUE(a);
    return *a;
}

TEST(RenderRoot, SecondRootIsRefusedAndTheFirstStays) {
    RenderRoot first;
    EXPECT_THROW({ RenderRoot second; }, std::logic_error);
    // The refused root must not have overwritten the static pointer on its way to the exception.
    EXPECT_EQ(RenderRoot::INSTANCE, &first);
}

TEST(RenderRoot, HighestNumberedAtlasWinsAndMissingFramesGiveNothing) {
    RenderRoot root;
    root.setAtlas(1, atlasWith("tip", 11));
    // Atlas 3 is set before atlas 2, so the order of the calls differs from the numbering. Both 1
    // and 3 have "tip", and width 33 shows that number 3 supplied it.
    root.setAtlas(3, atlasWith("tip", 33));
    root.setAtlas(2, atlasWith("segment", 22));
    ASSERT_NE(RenderRoot::getTexture("tip"), nullptr);
    EXPECT_EQ(RenderRoot::getTexture("tip")->w, 33);
    EXPECT_EQ(RenderRoot::getTexture("segment")->w, 22);
    EXPECT_EQ(RenderRoot::getTexture("no such frame"), nullptr);
    EXPECT_EQ(root.names[3], std::vector<std::string>{"tip"});
    EXPECT_TRUE(root.names[0].empty());
}

// Also relies on the roots of earlier tests having cleared the static pointer when they were
// destroyed.
TEST(RenderRoot, NoRootNoTexture) { EXPECT_EQ(RenderRoot::getTexture("tip"), nullptr); }

TEST(RenderRoot, MissingDataIsTracedAndStartUpGoesOn) {
    RenderRoot root;
    std::vector<std::string> lines;
    setTraceSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_FALSE(root.initAtlasesAndFonts("/nonexistent-data-dir"));
    // The sink writes to a local vector, so it is taken out before that vector goes out of scope.
    setTraceSink(nullptr);
    EXPECT_GE(lines.size(), 6u);  // four atlases, two fonts
    EXPECT_EQ(RenderRoot::getTexture("tip"), nullptr);
}

TEST(RenderRoot, FontNeedsItsGlyphPage) {
    RenderRoot root;
    const std::string font =
        R"({"face": "gothic", "size": 72, "lineHeight": 86, "base": 68, "page": "gothic", "chars": {}})";
    EXPECT_FALSE(root.registerFont("gothic", font));
    // The font's "page" is the name of an atlas frame. The same font text that was refused above
    // is accepted once a frame called "gothic" can be found.
    root.setAtlas(0, atlasWith("gothic", 64));
    EXPECT_TRUE(root.registerFont("gothic", font));
    EXPECT_NE(TextField::getBitmapFont("gothic"), nullptr);
}

TEST(RenderRoot, FontsLeaveTheRegistryWithTheRoot) {
    {
        // The inner block ends the root's life before the lookup; the registry is static and would
        // otherwise keep the font.
        RenderRoot root;
        root.setAtlas(0, atlasWith("gothic_ch", 64));
        ASSERT_TRUE(root.registerFont(
            "gothic_ch", R"({"face": "gothic_ch", "size": 72, "lineHeight": 86, "base": 68, "page": "gothic_ch", "chars": {}})"));
    }
    EXPECT_EQ(TextField::getBitmapFont("gothic_ch"), nullptr);
}

struct ScreenCase {
    int w, h;
    double factor;
    std::uint32_t spaceW, spaceH;
};

TEST(RenderRoot, ScaleFactorAndSpaceSizeFollowTheStage) {
    // The factor depends on width alone and stays 1 up to 1024, even for the tall 720x1280. Above
    // that the space is 1024 wide and its height is scaled and cut off, not rounded: 768 * 1024 /
    // 1366 is about 575.7 and gives 575.
    const ScreenCase cases[] = {
        {1024, 768, 1, 1024, 768},  {800, 480, 1, 800, 480},         {720, 1280, 1, 720, 1280},
        {1920, 1080, 1024.0 / 1920, 1024, 576}, {1366, 768, 1024.0 / 1366, 1024, 575},
        {2048, 1536, 0.5, 1024, 768},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_DOUBLE_EQ(RenderRoot::scaleFactorFor(c.w), c.factor);
        const auto [w, h] = RenderRoot::spaceSizeFor(c.w, c.h);
        EXPECT_EQ(w, c.spaceW);
        EXPECT_EQ(h, c.spaceH);
    }
}

TEST(RenderRoot, OnAddedSizesTheSpaceAndScalesThePlayFieldLayers) {
    Xoshiro256 rng(1);
    Space space(rng);
    Stage stage(1920, 1080);
    auto root = std::make_shared<RenderRoot>();
    stage.addChild(root);
    auto screen = std::make_shared<Sprite>();
    auto photons = std::make_shared<SpaceRenderer>(&space);
    auto optics = std::make_shared<Optics>(&space);
    auto handles = std::make_shared<Controllers>(&space);
    screen->addChild(photons);
    screen->addChild(optics);
    screen->addChild(handles);
    const double saved = RenderRoot::stageScaleFactor;
    root->onAdded(1920, 1080, "/nonexistent-data-dir", space, screen);
    EXPECT_DOUBLE_EQ(RenderRoot::stageScaleFactor, 1024.0 / 1920);
    EXPECT_EQ(space.w, 1024u);
    EXPECT_EQ(space.h, 576u);
    EXPECT_EQ(screen->parent(), root.get());
    for (DisplayObject* layer : {(DisplayObject*)photons.get(), (DisplayObject*)optics.get(), (DisplayObject*)handles.get()}) {
        // The inverse of the factor: 1920 / 1024 = 1.875, so a space 1024 wide fills the whole
        // stage.
        EXPECT_DOUBLE_EQ(layer->scaleX, 1.875);
        EXPECT_DOUBLE_EQ(layer->scaleY, 1.875);
    }
    RenderRoot::stageScaleFactor = saved;
    root->removeFromParent(true);
}

TEST(UiSizes, ButtonHeightsByDensity) {
    const double t0 = UiSizes::textButtonHeight, r0 = UiSizes::roundButtonHeight;
    struct Case {
        int w, h;
        double dpi, text, round;
    } cases[] = {
        {1024, 768, 96, 0.06 * 768, 0.08 * 768},
        {1024, 768, 200, 0.06 * 768, 0.08 * 768},  // exactly 200 is still low density
        {1024, 768, 200.5, 0.08 * 768, 0.11 * 768},
        {1080, 1920, 440, 0.08 * 1080, 0.11 * 1080},
    };
    // Heights are shares of the shorter side, whichever way the screen is turned: 1080x1920 at 440
    // dpi gives 0.08 * 1080 = 86.4 for text buttons.
    for (const Case& c : cases) {
        UiSizes::compute(c.w, c.h, c.dpi);
        EXPECT_DOUBLE_EQ(UiSizes::textButtonHeight, c.text);
        EXPECT_DOUBLE_EQ(UiSizes::roundButtonHeight, c.round);
    }
    UiSizes::textButtonHeight = t0;
    UiSizes::roundButtonHeight = r0;
}

TEST(UiSizes, FrameRateGrowsWithTheDiagonal) {
    // All three rows fit 30 + 0.015 times the diagonal: 1024x768 has a diagonal of 1280, which
    // gives 30 + 19.2 = 49.2.
    EXPECT_NEAR(screenFrameRate(1920, 1080), 63.04, 0.005);
    EXPECT_NEAR(screenFrameRate(1024, 768), 49.2, 1e-9);
    EXPECT_NEAR(screenFrameRate(800, 480), 43.99, 0.005);
}

}  // namespace
}  // namespace lumora::testing
