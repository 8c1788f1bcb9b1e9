// The photon layer on real pixels (Mesa GLES, offscreen): trails that keep
// 0.93 of their brightness per paint, photons drawn in their colour.
#include <gtest/gtest.h>

#include <cmath>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "display/display_image.h"
#include "display/text_field.h"
#include "platform/app.h"
#include "game/space.h"
#include "view/render_root.h"
#include "view_fixture.h"

namespace lumora::testing {
namespace {

// App, space and stage share this size, so a photon's position is also its pixel in a full-size
// readback.
constexpr int W = 128, H = 96;

// App and texture are static and made once for the suite, while space, stage, root and layer are
// built anew for each test, so no trail or photon leaks from one test into the next.
class PhotonRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The last argument 0 keeps a value already set in the environment, so a run can choose
        // another driver. Both variables must be in place before App is constructed.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        AppOptions o;
        o.width = W;
        o.height = H;
        o.virtualTime = true;
        o.resizable = false;
        app = new App(o);
        // Four solid 8 × 8 photon frames: red, green, blue, white.
        Image img;
        img.width = 32;
        img.height = 8;
        img.rgba.assign(32 * 8 * 4, 0);
        const std::uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 32; ++x) {
                std::uint8_t* p = img.pixel(x, y);
                // Integer division picks the frame: x = 17 gives 17 / 8 = 2, blue.
                const auto& c = colours[x / 8];
                p[0] = c[0];
                p[1] = c[1];
                p[2] = c[2];
                // Full alpha makes straight and premultiplied colour the same, so the checks need
                // no conversion.
                p[3] = 255;
            }
        tex = Texture::fromImage(img);
    }
    static void TearDownTestSuite() {
        // The static pointer would otherwise keep the texture past the App it was made under, so
        // it is dropped first.
        tex.reset();
        delete app;
        app = nullptr;
    }

    // The atlas is registered before the SpaceRenderer is made. Space and layer then know each
    // other by raw pointer, which fixes the order in TearDown.
    void SetUp() override {
        space = std::make_unique<Space>(rng);
        space->init(W, H);
        stage = std::make_unique<Stage>(W, H, &app->renderer());
        root = std::make_shared<RenderRoot>();
        const std::string json = R"({"image": "p.png", "width": 32, "height": 8, "frames": {
            "red": {"x": 0, "y": 0, "w": 8, "h": 8}, "green": {"x": 8, "y": 0, "w": 8, "h": 8},
            "blue": {"x": 16, "y": 0, "w": 8, "h": 8}, "white": {"x": 24, "y": 0, "w": 8, "h": 8}}})";
        auto atlas = Atlas::parse(json, tex);
        // A fatal failure here makes gtest skip the test body but still run TearDown, with layer
        // still null.
        ASSERT_TRUE(atlas);
        root->setAtlas(0, std::move(*atlas));
        stage->addChild(root);
        layer = std::make_shared<SpaceRenderer>(space.get());
        root->addChild(layer);
        space->setPhotonLayer(layer.get());
    }
    // The space drops its raw pointer to the layer first, and the layer, which was given a raw
    // pointer to the space, goes before the space does.
    void TearDown() override {
        space->setPhotonLayer(nullptr);
        root->removeFromParent(true);
        layer.reset();
        root.reset();
        stage.reset();
        space.reset();
    }

    // What the screen shows after the stage has been composed. The readback sits between drawing
    // and endFrame, so it sees the frame just drawn.
    Image frame() {
        app->renderer().beginFrame();
        stage->renderFrame();
        Image img = app->renderer().readPixels();
        app->renderer().endFrame();
        return img;
    }
    // The layer's own trail texture, before the stage draws it. Its size follows the trail scale,
    // so its coordinates match the stage's at scale 1.
    Image target() { return layer->renderTexture->readPixels(); }

    static inline App* app = nullptr;
    static inline std::shared_ptr<Texture> tex;
    // A fixed seed makes each run draw the same numbers.
    Xoshiro256 rng{3};
    std::unique_ptr<Space> space;
    std::unique_ptr<Stage> stage;
    std::shared_ptr<RenderRoot> root;
    std::shared_ptr<SpaceRenderer> layer;
};

TEST_F(PhotonRenderTest, PhotonsAddTheirColourIntoTheTarget) {
    ASSERT_TRUE(layer->renderTexture);
    // Creating a photon and adding it to the space are separate steps, and the tests do both
    // before they expect it to be painted.
    Photon& r = space->createPhoton(20, 20, 0, 0, Space::RED);
    space->addPhoton(r);
    Photon& g = space->createPhoton(60, 20, 0, 0, Space::GREEN);
    space->addPhoton(g);
    Photon& w = space->createPhoton(100, 20, 0, 0, 0x123456);  // no such colour: white
    space->addPhoton(w);
    layer->update();
    Image img = target();
    const std::uint8_t* pr = img.pixel(20, 20);
    const std::uint8_t* pg = img.pixel(60, 20);
    const std::uint8_t* pw = img.pixel(100, 20);
    EXPECT_GT(pr[0], 200);
    EXPECT_LT(pr[1], 30);
    EXPECT_GT(pg[1], 200);
    EXPECT_LT(pg[0], 30);
    EXPECT_GT(pw[0], 200);
    EXPECT_GT(pw[1], 200);
    EXPECT_GT(pw[2], 200);
    // The screen shows the target added over the black stage.
    Image shown = frame();
    EXPECT_GT(shown.pixel(20, 20)[0], 200);
    // No photon was near (40, 60), so an additive layer must leave the stage black there.
    EXPECT_LT(shown.pixel(40, 60)[0], 5);
}

TEST_F(PhotonRenderTest, TrailKeepsPoint93OfItsBrightnessPerPaint) {
    Photon& p = space->createPhoton(40, 40, 0, 0, Space::WHITE);
    space->addPhoton(p);
    layer->update();
    // With the photon destroyed and the removal list cleared, later updates paint nothing new at
    // this place and the pixel can only fade.
    p.destroy(*space);
    space->clearRemovePhotonsList();
    const double start = target().pixel(40, 40)[0];
    ASSERT_GT(start, 250);
    for (int n = 1; n <= 10; ++n) {
        layer->update();
        const double now = target().pixel(40, 40)[0];
        // Eight-bit rounding costs up to about one step per paint.
        EXPECT_NEAR(now, start * SpaceRenderer::trailLeft(n), 1.0 + n * 0.6) << n;
    }
    // The literal ties the result to a number that does not come from trailLeft: 0.93 to the 10th
    // is 0.484, so about 123 of 255 is expected, give or take 8.
    EXPECT_NEAR(target().pixel(40, 40)[0], 255 * 0.484, 8);  // about half after 10 paints
}

TEST_F(PhotonRenderTest, MovingPhotonLeavesAFadingTrailBehind) {
    Photon& p = space->createPhoton(10, 60, 0, 4, Space::RED);
    space->addPhoton(p);
    for (int i = 0; i < 20; ++i) {
        // The space is not stepped here, so the test moves the photon itself: 20 steps of 4 take x
        // from 10 to 90.
        p.x += 4;
        layer->update();
    }
    Image img = target();
    const int head = img.pixel(int(p.x), 60)[0];
    // With the head at 90, mid is read at 60 and tail at 30. The photon stood at 30 in step 5, so
    // that spot has faded for 15 paints, longer than the one at 60.
    const int mid = img.pixel(int(p.x) - 30, 60)[0];
    const int tail = img.pixel(int(p.x) - 60, 60)[0];
    EXPECT_GT(head, mid);
    EXPECT_GT(mid, tail);
    EXPECT_GT(tail, 0);
    EXPECT_LT(img.pixel(int(p.x), 60)[1], 40);  // still red
}

// Slow frames lower the trail resolution once; fast ones, or the switch
// left off, keep it. The trails already painted carry over, and photons
// still paint at their place in the smaller target.
TEST_F(PhotonRenderTest, SlowFramesHalveTheTrailResolutionKeepingTheTrails) {
    struct Case {
        bool adaptive;
        double frameMs;
        double scale;
    };
    bool fresh = true;
    for (const Case c : {Case{false, 80, 1}, Case{true, 20, 1}, Case{true, 80, SpaceRenderer::LOW_TRAIL_SCALE}}) {
        // The first case uses the objects gtest has just set up. Later ones rebuild them, because
        // a lowered scale and old trails would carry into the next case.
        if (!fresh) {
            TearDown();
            SetUp();
        }
        fresh = false;
        Photon& p = space->createPhoton(40, 40, 0, 0, Space::WHITE);
        space->addPhoton(p);
        layer->update();
        layer->adaptiveTrails = c.adaptive;
        // A whole window of equal frame times leaves no doubt about which side of the limit the
        // case lies on.
        for (std::size_t i = 0; i < SpaceRenderer::SLOW_WINDOW; ++i)
            if (c.adaptive) layer->noteFrameMs(c.frameMs);
        EXPECT_EQ(layer->trailScale(), c.scale) << c.adaptive << " " << c.frameMs;
        const Image img = target();
        // At scale 1 the target is 128 wide; a scale of 0.5 would make it 64.
        EXPECT_EQ(img.width, int(std::lround(W * c.scale)));
        // With the white photon gone, light at (40, 40) can come only from the trail painted
        // before the scale changed. One more paint leaves about 237 of 255, so 150 allows for loss
        // in resampling.
        p.destroy(*space);
        space->clearRemovePhotonsList();
        Photon& q = space->createPhoton(100, 60, 0, 0, Space::RED);
        space->addPhoton(q);
        layer->update();
        // Read from the screen rather than the target, since stage coordinates stay the same when
        // the target shrinks.
        const Image shown = frame();
        EXPECT_GT(shown.pixel(40, 40)[0], 150) << "the old trail carries over";
        EXPECT_GT(shown.pixel(100, 60)[0], 200);
        EXPECT_LT(shown.pixel(100, 60)[1], 40);
        EXPECT_LT(shown.pixel(70, 20)[0], 5);
    }
}

// The Chinese page stays on disk until a text needs it, arrives as one
// channel, and leaves again with the language.
TEST_F(PhotonRenderTest, LazyGlyphPageLoadsWhenAskedForAndLeavesWithTheLanguage) {
    RenderRoot& r = *root;
    // The list must be set before initAtlasesAndFonts, which decides by it what to leave on disk.
    r.lazyFonts = {"gothic_ch"};
    ASSERT_TRUE(r.initAtlasesAndFonts(LUMORA_TEST_DATA_DIR));
    EXPECT_NE(TextField::getBitmapFont("gothic"), nullptr);
    const TextureRegion* latin = RenderRoot::getTexture("gothic");
    ASSERT_NE(latin, nullptr);
    EXPECT_TRUE(latin->texture->alphaOnly());
    // getTexture merely looks a region up, so this check does not itself cause the load. Asking
    // getBitmapFont for the font does.
    EXPECT_EQ(RenderRoot::getTexture("gothic_ch"), nullptr) << "loaded before any text asked for it";

    r.releaseLazyFontsExcept("gothic");  // nothing loaded yet: no effect
    ASSERT_NE(TextField::getBitmapFont("gothic_ch"), nullptr);
    const TextureRegion* page = RenderRoot::getTexture("gothic_ch");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->texture->alphaOnly());
    r.releaseLazyFontsExcept("gothic_ch");  // the language that uses it
    EXPECT_NE(RenderRoot::getTexture("gothic_ch"), nullptr);

    // A weak pointer lets the test watch the texture without keeping it alive. The region behind
    // page may vanish with the release, so page is not used after it.
    const std::weak_ptr<Texture> gone = page->texture;
    r.releaseLazyFontsExcept("gothic");
    EXPECT_EQ(RenderRoot::getTexture("gothic_ch"), nullptr);
    EXPECT_TRUE(gone.expired()) << "the page's texture outlived the language";
    EXPECT_NE(TextField::getBitmapFont("gothic_ch"), nullptr) << "asked again, it comes back";
}

// A placeholder fills band by band and draws only once whole; texels of
// another size or format never land in it.
TEST_F(PhotonRenderTest, PlaceholderTextureFillsInBandsAndRefusesOtherTexels) {
    auto t = Texture::placeholder(4, 4);
    ASSERT_NE(t, nullptr);
    // A side of zero gives null instead of an empty texture.
    EXPECT_EQ(Texture::placeholder(0, 4), nullptr);
    std::vector<std::uint8_t> rgba(4 * 4 * 4, 255);
    struct Case {
        int w, h;
        bool alpha;
    };
    // Wrong size, right size in the wrong format, and right width with the wrong height: each must
    // be refused, even though the rows asked for lie within the placeholder.
    for (const Case c : {Case{2, 2, false}, Case{4, 4, true}, Case{4, 8, false}}) {
        DecodedTexels other{c.w, c.h, c.alpha, rgba.data(), nullptr};
        EXPECT_FALSE(t->uploadRows(other, 0, 4)) << c.w << "x" << c.h;
    }
    DecodedTexels texels{4, 4, false, rgba.data(), nullptr};
    EXPECT_FALSE(t->uploadRows(texels, 4, 1)) << "past the last row";
    // Rows 0 to 2 are filled and row 3 is missing, so the texture must not count as ready yet.
    ASSERT_TRUE(t->uploadRows(texels, 0, 3));
    EXPECT_FALSE(t->ready());
    // Just one row is left from row 3 on; the count of 256 is cut to it.
    ASSERT_TRUE(t->uploadRows(texels, 3, 256));  // the last band may ask for more
    EXPECT_TRUE(t->ready());
}

// With first frames named, the other atlases have their frames at once and
// draw nothing until loadLaterStep has filled them; then they look exactly
// as when everything loads at once.
TEST_F(PhotonRenderTest, LaterAtlasesDrawNothingUntilFilledThenAsLoadedAtOnce) {
    const std::string frameName = "buttonBG0000";
    // Looks the region up again at each call, so it also works after root has been replaced, and
    // takes its image off again so that calls do not add up.
    auto shown = [&] {
        auto img = std::make_shared<DisplayImage>(RenderRoot::getTexture(frameName));
        root->addChild(img);
        const Image out = frame();
        img->removeFromParent(true);
        return out;
    };
    auto lit = [](const Image& img) {
        int n = 0;
        // Addition binds tighter than the comparison, so each pixel adds 1 when the sum of its
        // channels is above 0, not its brightness.
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) n += img.pixel(x, y)[0] + img.pixel(x, y)[1] + img.pixel(x, y)[2] > 0;
        return n;
    };
    root->firstFrames = {"bg", "gothic"};
    ASSERT_TRUE(root->initAtlasesAndFonts(LUMORA_TEST_DATA_DIR));
    ASSERT_NE(RenderRoot::getTexture("bg"), nullptr);
    EXPECT_TRUE(RenderRoot::getTexture("bg")->texture->ready());
    EXPECT_TRUE(RenderRoot::getTexture("gothic")->texture->ready());
    const TextureRegion* later = RenderRoot::getTexture(frameName);
    ASSERT_NE(later, nullptr);
    EXPECT_FALSE(later->texture->ready());
    EXPECT_EQ(lit(shown()), 0) << "a page still filling drew something";
    int steps = 0;
    // The step returns true while work remains. The pause gives loading time to progress between
    // calls, and the cap ends the loop if filling never finishes.
    while (root->loadLaterStep() && steps < 100000) {
        ++steps;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(steps, 1) << "filled in one step";
    EXPECT_TRUE(later->texture->ready());
    EXPECT_FALSE(root->loadLaterStep());
    const Image filled = shown();
    EXPECT_GT(lit(filled), 0);

    // A second root without firstFrames gives the reference picture. The old one is taken off the
    // stage and dropped first, so lookups cannot find its atlases.
    root->removeFromParent(true);
    root.reset();
    root = std::make_shared<RenderRoot>();
    stage->addChild(root);
    ASSERT_TRUE(root->initAtlasesAndFonts(LUMORA_TEST_DATA_DIR));
    const Image atOnce = shown();
    ASSERT_EQ(filled.rgba.size(), atOnce.rgba.size());
    // Byte for byte, with no tolerance: filling in bands must not change a single texel that
    // shows.
    EXPECT_TRUE(filled.rgba == atOnce.rgba);
}

}  // namespace
}  // namespace lumora::testing
