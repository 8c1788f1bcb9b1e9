// Real pixels from Mesa's GLES under the offscreen video driver.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <cstdlib>
#include <memory>

#include "platform/app.h"
#include "platform/atlas.h"
#include "platform/text_layout.h"
#include "test_assets.h"

namespace lumora {
namespace {

// The last argument 0 keeps a value that is already in the environment, so a run can still pick
// another driver from outside. This has to happen before the App is built, because SDL reads the
// driver names when it starts.
void headless() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
}

// Gives each test a 64 × 64 App with its own renderer, the test atlas in slot 0 and a frame
// already open on opaque black. The app owns the renderer and r only borrows it, so r is dead once
// TearDown resets the app. Tests that count draw calls or filled area close this first frame and
// open a new one.
class Render : public ::testing::Test {
protected:
    void SetUp() override {
        headless();
        AppOptions o;
        o.width = 64;
        o.height = 64;
        o.virtualTime = true;
        app = std::make_unique<App>(o);
        r = &app->renderer();
        test::writeTestAtlas(dir.path);
        auto a = Atlas::load(dir.file("atlas0.json"));
        ASSERT_TRUE(a);
        atlases.set(0, std::move(*a));
        r->beginFrame();
        r->clear(Color{0, 0, 0, 1});
    }
    void TearDown() override {
        atlases = Atlases{};  // textures go before the context
        app.reset();
    }
    const TextureRegion& frame(const char* name) {
        const TextureRegion* t = atlases.getTexture(name);
        EXPECT_NE(t, nullptr) << name;
        return *t;
    }
    // Pixel of the current target.
    std::array<int, 4> px(int x, int y) {
        // Tests call this straight after a draw, with the frame still open, so the read has to
        // include quads that are still waiting in the batch. Rows count from the top.
        Image img = r->readPixels(x, y, 1, 1);
        return {img.rgba[0], img.rgba[1], img.rgba[2], img.rgba[3]};
    }

    test::TempDir dir;
    std::unique_ptr<App> app;
    Renderer* r = nullptr;
    Atlases atlases;
};

TEST_F(Render, AdditiveBlendingAddsAndNormalBlendingCovers) {
    struct Case {
        const char* name;
        Color background;
        const char* frame;  // null: a solid fill of `color`
        Color color;
        BlendMode mode;
        std::array<int, 3> expected;
    };
    // Colours are premultiplied. Add sums the channels: 0.2 + 0.3 = 0.5 gives 128, and white at
    // half opacity over 0.2 gives 0.7, so 179. Normal first scales the background by 1 − alpha:
    // the half texel over 0.5 gives 0.5 + 0.5 × 0.5 = 0.75, about 192, and red at 0.25 over blue
    // leaves 64 red and 191 blue.
    const Case cases[] = {
        {"fill adds", {0.2f, 0.1f, 0.0f, 1}, nullptr, {0.3f, 0.3f, 0.3f, 1}, BlendMode::Add, {128, 102, 77}},
        {"opaque texel adds", {0.2f, 0.2f, 0.2f, 1}, "red", {1, 1, 1, 1}, BlendMode::Add, {255, 51, 51}},
        {"half opacity adds half", {0.2f, 0.2f, 0.2f, 1}, "white", {0.5f, 0.5f, 0.5f, 0.5f}, BlendMode::Add,
         {179, 179, 179}},
        {"translucent texel adds its colour", {0.5f, 0.5f, 0.5f, 1}, "half", {1, 1, 1, 1}, BlendMode::Add,
         {255, 255, 255}},
        {"translucent texel covers half", {0.5f, 0.5f, 0.5f, 1}, "half", {1, 1, 1, 1}, BlendMode::Normal,
         {192, 192, 192}},
        {"opacity covers part", {0, 0, 1, 1}, nullptr, premultiplied(0xFF0000, 0.25f), BlendMode::Normal,
         {64, 0, 191}},
    };
    for (const Case& c : cases) {
        r->clear(c.background);
        const Affine m = Affine::scaling(4, 4);  // 16 × 16 frames cover the 64 × 64 screen
        if (c.frame) r->drawRegion(frame(c.frame), m, c.color, c.mode);
        else r->fillRect(64, 64, Affine{}, c.color, c.mode);
        auto p = px(32, 32);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], c.expected[i], 2) << c.name << " channel " << i;
    }
}

TEST_F(Render, HueRotationOfHalfATurnMapsRedToCyan) {
    // At half a turn each channel is mirrored about the luminance, 0.299 for pure red. Green and
    // blue become 2 × 0.299 − 0 = 0.598, and red becomes 2 × 0.299 − 1 = −0.402, which clamps to
    // 0.
    r->setColorMatrix(ColorMatrix::hue(1));
    r->drawRegion(frame("red"), Affine::scaling(4, 4));
    r->setPlainShader();
    auto p = px(20, 20);
    EXPECT_LE(p[0], 3);
    EXPECT_NEAR(p[1], p[2], 3);
    EXPECT_NEAR(p[1], 0.598 * 255, 4);  // luminance-keeping rotation: a dark cyan
    // And the plain shader is back afterwards.
    r->drawRegion(frame("red"), Affine{});
    auto q = px(4, 4);
    EXPECT_EQ(q[0], 255);
    EXPECT_EQ(q[1], 0);
}

TEST_F(Render, ColourMatrixRespectsOpacityAndAdditiveDraws) {
    r->clear(Color{0, 0, 0, 1});
    // The matrix may change the colour but must leave the opacity of the draw alone. Additive
    // black then adds nothing, while normal blending at 0.5 still lets half of the white through:
    // 0 + 255 × 0.5, about 128.
    r->setColorMatrix(ColorMatrix::brightness(-1));  // everything black
    r->drawRegion(frame("white"), Affine::scaling(4, 4), Color{0.5f, 0.5f, 0.5f, 0.5f}, BlendMode::Add);
    EXPECT_EQ(px(30, 30)[0], 0);
    r->clear(Color{1, 1, 1, 1});
    r->drawRegion(frame("white"), Affine::scaling(4, 4), Color{0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_NEAR(px(30, 30)[0], 128, 2);  // half-opaque black over white
    r->setPlainShader();
}

TEST_F(Render, PersistentTargetKeepsPointNineThreeToTheTenthAfterTenDarkenings) {
    RenderTarget trail(32, 32);
    // The target is cleared once, here. Everything read from it later depends on its contents
    // surviving the frame changes in the loop.
    r->pushTarget(trail);
    r->clear(Color{1, 1, 1, 1});
    r->popTarget();
    for (int frameNo = 0; frameNo < 10; ++frameNo) {
        r->endFrame();
        r->beginFrame();
        r->clear(Color{0, 0, 0, 1});
        r->pushTarget(trail);
        // Black at alpha 0.07 adds no colour and keeps 0.93 of what is there, so ten passes
        // multiply white by 0.93 ten times.
        r->fillRect(32, 32, Affine{}, premultiplied(0x000000, 0.07f));
        r->popTarget();
        r->drawRegion(trail.region(), Affine{});  // showing it does not change it
    }
    r->pushTarget(trail);
    auto p = px(16, 16);
    r->popTarget();
    // Each pass rounds to 8 bits: the result lies between always rounding
    // down and always rounding up, around 255 × 0.93^10 = 123.4.
    double lo = 255, hi = 255;
    // The first pass gives 255 × 0.93 = 237.15, so lo is 237 and hi 238; the second gives 220 and
    // 222. The bounds drift apart with each pass because each one starts from an already rounded
    // value.
    for (int i = 0; i < 10; ++i) {
        lo = std::floor(lo * 0.93);
        hi = std::ceil(hi * 0.93);
    }
    for (int c = 0; c < 3; ++c) {
        EXPECT_GE(p[c], lo) << c;
        EXPECT_LE(p[c], hi) << c;
    }
    EXPECT_NEAR(p[0], 255 * std::pow(0.93, 10), 5);
    // The screen shows the target upright: its top-left is the screen's.
    r->pushTarget(trail);
    r->clear(Color{0, 0, 0, 0});
    // The red strip fills rows 0 to 3 only. If the target were drawn upside down it would land in
    // rows 28 to 31, and the probe at (1, 1) would read black.
    r->fillRect(8, 4, Affine{}, Color{1, 0, 0, 1});
    EXPECT_EQ(px(1, 1)[0], 255);
    EXPECT_EQ(px(1, 6)[0], 0);
    r->popTarget();
    r->clear(Color{0, 0, 0, 1});
    r->drawRegion(trail.region(), Affine{});
    EXPECT_EQ(px(1, 1)[0], 255);
    EXPECT_EQ(px(1, 6)[0], 0);
}

TEST_F(Render, FiveHundredImagesOfOneAtlasAreOneDrawCall) {
    const char* names[] = {"red", "green", "white", "half", "dot"};
    // Starts a fresh frame so that the count covers only the draws below.
    r->endFrame();
    r->beginFrame();
    r->fillRect(64, 64, Affine{}, premultiplied(0, 0.07f));  // the trail fade joins the batch
    for (int i = 0; i < 500; ++i) {
        const Affine m = Affine::translation(float(i % 60), float(i / 10)) * Affine::rotation(float(i) * 0.1f);
        // Add and Normal alternate from quad to quad, yet one call is expected. That can only hold
        // if both modes use the same GL blend state and differ in the vertex data alone.
        r->drawRegion(frame(names[i % 5]), m, Color{1, 1, 1, 1}, i % 2 ? BlendMode::Add : BlendMode::Normal);
    }
    r->endFrame();
    EXPECT_EQ(r->lastFrameDrawCalls(), 1);

    // What breaks a batch: another texture, another shader, blending off.
    r->beginFrame();
    EXPECT_EQ(r->drawCalls(), 0);
    RenderTarget other(4, 4);
    // Five calls: the atlas, the other texture, the atlas again, the atlas through the matrix
    // shader, and the plain shader with Copy. Draws are not reordered, so going back to an earlier
    // texture costs a new call.
    r->drawRegion(frame("red"), Affine{});
    r->drawRegion(other.region(), Affine{});
    r->drawRegion(frame("red"), Affine{});
    r->setColorMatrix(ColorMatrix::hue(0.5f));
    r->drawRegion(frame("red"), Affine{});
    r->setPlainShader();
    r->drawRegion(frame("red"), Affine{}, Color{}, BlendMode::Copy);
    r->endFrame();
    EXPECT_EQ(r->lastFrameDrawCalls(), 5);
}

TEST_F(Render, AFullBatchIsSentAndTheRestGoesOn) {
    // 16-bit indices: 16383 quads a call at most.
    std::vector<Quad> quads(16383 + 10);
    // Strips one pixel wide sweep over the 64 columns again and again: quad 63 covers x from 63 to
    // 64, and quad 64 starts at 0 once more.
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const float x = float(i % 64);
        quads[i].v[0] = Vertex{x, 0, 0, 0, Color{}};
        quads[i].v[1] = Vertex{x + 1, 0, 0, 0, Color{}};
        quads[i].v[2] = Vertex{x + 1, 64, 0, 0, Color{}};
        quads[i].v[3] = Vertex{x, 64, 0, 0, Color{}};
    }
    r->endFrame();
    r->beginFrame();
    r->clear(Color{0, 0, 0, 1});
    r->drawQuads(nullptr, quads.data(), quads.size(), BlendMode::Normal);
    r->endFrame();
    // 16393 quads split into 16383 and 10. The clear is not counted as a draw call.
    EXPECT_EQ(r->lastFrameDrawCalls(), 2);
    EXPECT_EQ(px(63, 40)[0], 255);
}

TEST_F(Render, TrimmedFramesDrawAtTheirOffsetInsideTheFrame) {
    r->drawRegion(frame("dot"), Affine::translation(10, 10));  // 4 × 4 texels at (2, 3) of an 8 × 8 frame
    // The trim offset adds to the translation: columns 10 + 2 = 12 to 15 and rows 10 + 3 = 13 to
    // 16. The first two probes are opposite corners of that box; the other three lie one pixel to
    // the left, above and to the right.
    EXPECT_EQ(px(12, 13)[0], 255);
    EXPECT_EQ(px(15, 16)[0], 255);
    EXPECT_EQ(px(11, 13)[0], 0);
    EXPECT_EQ(px(12, 12)[0], 0);
    EXPECT_EQ(px(16, 13)[0], 0);
    // A part of a frame: the right half of "green", stretched to 16 × 8.
    r->clear(Color{0, 0, 0, 1});
    // The first four numbers pick the source in frame texels, the next four the destination before
    // the transform. The result covers x 20 to 35 and y 20 to 27, so 36 and 28 are the first
    // pixels outside.
    r->drawRegionPart(frame("green"), 8, 0, 8, 16, 0, 0, 16, 8, Affine::translation(20, 20));
    EXPECT_EQ(px(20, 20)[1], 255);
    EXPECT_EQ(px(35, 27)[1], 255);
    EXPECT_EQ(px(36, 27)[1], 0);
    EXPECT_EQ(px(20, 28)[1], 0);
}

TEST_F(Render, ReadBackSavesTheFrameAsPng) {
    r->clear(Color{0, 0, 1, 1});
    // Covers columns 3 to 12 and rows 2 to 6, which makes row 7 the first blue one below it.
    r->fillRect(10, 5, Affine::translation(3, 2), Color{1, 1, 0, 1});
    Image shot = r->readPixels();
    ASSERT_EQ(shot.width, 64);
    EXPECT_EQ(shot.pixel(3, 2)[0], 255);   // top-left of the rectangle: rows run top-down
    EXPECT_EQ(shot.pixel(3, 2)[2], 0);
    EXPECT_EQ(shot.pixel(3, 7)[2], 255);
    ASSERT_TRUE(savePng(shot, dir.file("shot.png")));
    auto back = loadImage(dir.file("shot.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 64);
    // PNG is lossless, so the bytes must match exactly, with no tolerance.
    EXPECT_EQ(back->rgba, shot.rgba);
    // An image without pixels is refused, and a missing file gives an empty result; neither one
    // throws.
    EXPECT_FALSE(savePng(Image{}, dir.file("empty.png")));
    EXPECT_FALSE(loadImage(dir.file("missing.png")));
}

TEST_F(Render, BlurSpreadsAndAlphaTintColoursTheGlow) {
    RenderTarget content(32, 32), tmp(32, 32), blurred(32, 32);
    r->pushTarget(content);
    // The clear without a colour has to leave alpha at 0, or the far probe below would not read 0.
    r->clear();
    r->fillRect(4, 4, Affine::translation(14, 14), Color{1, 1, 1, 1});
    r->popTarget();
    r->blur(*content.texture(), tmp, blurred, 6);
    r->pushTarget(blurred);
    // The square covers 14 to 17 both ways. The centre probe is inside it and loses alpha to its
    // surroundings, the near one is 3 pixels left of the edge and gains some, and (2, 2) is out of
    // the blur's reach.
    auto centre = px(15, 15), near = px(11, 15), far = px(2, 2);
    r->popTarget();
    EXPECT_LT(centre[3], 255);
    EXPECT_GT(centre[3], near[3]);
    EXPECT_GT(near[3], 0);
    EXPECT_EQ(far[3], 0);
    // The glow: the blurred alpha tinted red beneath the sharp content.
    r->clear(Color{0, 0, 0, 1});
    // The alpha tint takes only alpha from the texture and the colour from the draw. The blurred
    // square is white, so its green would show in the glow if the texture's own colour got
    // through.
    r->setAlphaTint();
    r->drawRegion(blurred.region(), Affine{}, Color{1, 0, 0, 1});
    r->setPlainShader();
    r->drawRegion(content.region(), Affine{});
    auto glow = px(11, 15), core = px(15, 15);
    EXPECT_GT(glow[0], 0);
    EXPECT_EQ(glow[1], 0);
    EXPECT_EQ(core[1], 255);
}

TEST_F(Render, TargetsNestAndAreNotPushedTwice) {
    RenderTarget a(8, 8), b(8, 8);
    r->pushTarget(a);
    r->clear(Color{1, 0, 0, 1});
    r->pushTarget(b);
    r->clear(Color{0, 1, 0, 1});
    // a is still on the stack beneath b. The refused push must leave the stack as it was, so that
    // the next pop goes from b back to a.
    EXPECT_THROW(r->pushTarget(a), std::logic_error);
    r->popTarget();
    EXPECT_EQ(px(0, 0)[0], 255) << "back in a";
    r->popTarget();
    r->popTarget();  // one too many: ignored
    EXPECT_EQ(px(0, 0)[0], 0) << "the screen";
}

TEST_F(Render, TextDrawsGlyphBoxesFromThePage) {
    BitmapFont font = test::testFont();
    // A solid white frame stands in for the glyph page, so each glyph fills its whole box with the
    // text colour and the box edges can be probed.
    font.pageRegion = frame("white");
    TextFormat f;
    f.hAlign = HAlign::Left;
    f.vAlign = VAlign::Top;
    TextLayout l = layoutText(font, "A\xD0\x96", 64, 64, f);  // "AЖ"
    r->endFrame();
    r->beginFrame();
    r->clear(Color{0, 0, 0, 1});
    r->drawText(font, l, Affine{}, premultiplied(0x00FF00));
    r->endFrame();
    EXPECT_EQ(r->lastFrameDrawCalls(), 1);
    EXPECT_EQ(px(1, 4)[1], 255);    // first glyph box (1, 4, 8, 12)
    EXPECT_EQ(px(8, 15)[1], 255);
    EXPECT_EQ(px(9, 4)[1], 0);      // gap before the second at x = 11
    EXPECT_EQ(px(11, 4)[1], 255);
    EXPECT_EQ(px(1, 3)[1], 0);
}

// Glyph pages ship as grey coverage: one channel that draws as premultiplied
// white at that coverage, tinted like any texel, in every shader.
TEST_F(Render, CoverageAtlasDrawsWhiteAtItsCoverage) {
    // Coverage in red (the game's own pages are grey files; both read alike).
    Image cover;
    cover.width = 12;  // coverage 255, 128 and 0, four texels each
    cover.height = 1;
    for (const std::uint8_t v : {255, 128, 0})
        for (int i = 0; i < 4; ++i) cover.rgba.insert(cover.rgba.end(), {v, v, v, 255});
    ASSERT_TRUE(savePng(cover, dir.file("cover.png")));
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // atlas is loaded.
    std::ofstream(dir.file("cover.json"))
        << R"({"image": "cover.png", "width": 12, "height": 1, "format": "alpha",
              "frames": {"glyphs": {"x": 0, "y": 0, "w": 12, "h": 1}}})";
    auto atlas = Atlas::load(dir.file("cover.json"));
    ASSERT_TRUE(atlas);
    const TextureRegion* g = atlas->find("glyphs");
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->texture->alphaOnly());
    struct Case { const char* shader; int x; std::uint32_t tint; std::array<int, 3> expect; };
    for (const Case c : {Case{"plain", 0, 0x00FF00, {0, 255, 0}}, Case{"plain", 1, 0x00FF00, {0, 128, 0}},
                         Case{"plain", 2, 0x00FF00, {0, 0, 0}}, Case{"tint", 1, 0x00FF00, {0, 128, 0}},
                         Case{"matrix", 0, 0xFFFFFF, {255, 255, 0}}}) {
        SCOPED_TRACE(std::string(c.shader) + " block " + std::to_string(c.x));
        r->clear(Color{0, 0, 0, 1});
        if (std::string(c.shader) == "tint") r->setAlphaTint();
        if (std::string(c.shader) == "matrix") {
            ColorMatrix noBlue;
            // Row 2, column 2 of five: 2 × 5 + 2 = 12, the weight from blue to blue. The rest
            // stays identity.
            noBlue.m[12] = 0;  // white loses its blue
            r->setColorMatrix(noBlue);
        }
        // The middle of block c.x stretched over the 8 × 8 corner.
        r->drawRegionPart(*g, float(c.x) * 4 + 1.5f, 0.25f, 1, 0.5f, 0, 0, 8, 8, Affine{}, premultiplied(c.tint));
        r->setPlainShader();
        const auto p = px(4, 4);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[std::size_t(k)], c.expect[std::size_t(k)], 1) << "channel " << k;
    }
}

// The fill count sums the quads' areas in real pixels, split between the
// screen and off-screen targets, and starts again with every frame.
TEST_F(Render, FillCountsQuadAreasOnScreenAndInTargets) {
    r->endFrame();
    r->beginFrame();
    r->fillRect(10, 10, Affine{}, premultiplied(0xFFFFFF));
    // Turned by 45 degrees the area stays 64.
    const float c = std::sqrt(0.5f);
    r->fillRect(8, 8, Affine{c, c, -c, c, 30, 30}, premultiplied(0xFFFFFF), BlendMode::Add);
    RenderTarget target(16, 16);
    r->pushTarget(target);
    r->drawRegion(frame("red"), Affine{});  // 16 × 16
    r->popTarget();
    r->endFrame();
    // 10 × 10 + 8 × 8 = 164 on the screen and 16 × 16 = 256 in the target. The rotated square
    // overlaps nothing, but the count is a sum of areas and would include overlaps too.
    EXPECT_NEAR(r->lastFrameFilled().screen, 164, 1e-3);
    EXPECT_NEAR(r->lastFrameFilled().targets, 256, 1e-3);
    EXPECT_NEAR(r->lastFrameFilled().total(), 420, 1e-3);
    // A window twice the stage's size fills four real pixels per logical one.
    r->setOutputSize(128, 128);
    r->beginFrame();
    r->fillRect(10, 10, Affine{}, premultiplied(0xFFFFFF));
    r->endFrame();
    EXPECT_NEAR(r->lastFrameFilled().screen, 400, 1e-3);
    r->beginFrame();
    r->endFrame();
    EXPECT_EQ(r->lastFrameFilled().total(), 0);
}

TEST_F(Render, MissingTexturesDrawNothingAndDoNotCrash) {
    // A region without a texture must be dropped, not drawn as a plain fill. The frame has been
    // open since SetUp, so a count of 0 covers all three calls.
    TextureRegion none;
    r->drawRegion(none, Affine{});
    r->drawRegionPart(none, 0, 0, 1, 1, 0, 0, 1, 1, Affine{});
    r->drawText(BitmapFont{}, TextLayout{}, Affine{});
    EXPECT_EQ(atlases.getTexture("no such frame"), nullptr);
    r->endFrame();
    EXPECT_EQ(r->lastFrameDrawCalls(), 0);
}

}  // namespace
}  // namespace lumora
