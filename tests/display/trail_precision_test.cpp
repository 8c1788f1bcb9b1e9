// Trails in a render texture that asks for fine precision, on Mesa's GLES
// under the offscreen video driver: with a half-float target and with the
// eight-bit one a driver without half floats gives. Either way a trail must
// fade to black, keep 0.93 of its light per paint and saturate as in eight
// bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "display/display.h"
#include "platform/app.h"

namespace lumora {
namespace {

constexpr int W = 64, H = 64;

class TrailTexture : public ::testing::TestWithParam<bool> {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        AppOptions o;
        o.width = W;
        o.height = H;
        o.virtualTime = true;
        o.resizable = false;
        app = new App(o);
        Image img;
        img.width = img.height = 4;
        img.rgba.assign(4 * 4 * 4, 255);
        white = TextureRegion::whole(Texture::fromImage(img), "white");
    }
    static void TearDownTestSuite() {
        white = TextureRegion{};
        delete app;
        app = nullptr;
    }
    void SetUp() override {
        RenderTarget::allowHalf(halfOffered());
        stage = std::make_unique<Stage>(W, H, &renderer());
        rt = std::make_shared<RenderTexture>(W, H, true, 1, &renderer(), TargetPrecision::Half);
        // As the photon layer paints: a translucent black field, then photons.
        auto black = std::make_shared<DisplayQuad>(W, H, 0x000000);
        black->alpha = 0.07;
        images->addChild(black);
        photon->blendMode = BlendMode::Add;
        photon->x = photon->y = 20;
        photon->visible = false;
        images->addChild(photon);
        renderer().beginFrame();
    }
    void TearDown() override {
        renderer().endFrame();
        rt.reset();
        stage.reset();
        RenderTarget::allowHalf(true);
    }

    static bool halfOffered() { return GetParam(); }
    static Renderer& renderer() { return app->renderer(); }
    void paint(int times = 1) {
        for (int i = 0; i < times; ++i) rt->draw(*images);
    }
    int red(int x, int y) { return rt->readPixels().pixel(x, y)[0]; }

    static App* app;
    static TextureRegion white;
    std::unique_ptr<Stage> stage;
    std::shared_ptr<RenderTexture> rt;
    std::shared_ptr<Sprite> images = std::make_shared<Sprite>();
    std::shared_ptr<DisplayImage> photon = std::make_shared<DisplayImage>(&white);
};

App* TrailTexture::app = nullptr;
TextureRegion TrailTexture::white;

TEST_P(TrailTexture, GetsHalfFloatOnlyWhereOfferedAndStepsOtherwise) {
    EXPECT_EQ(rt->target().precision(), halfOffered() ? TargetPrecision::Half : TargetPrecision::Byte);
    EXPECT_EQ(rt->fadesByStep(), !halfOffered());
    // An eight-bit texture that asked for nothing more fades as it always did.
    EXPECT_FALSE(RenderTexture(8, 8, true, 1, &renderer()).fadesByStep());
    // No renderer is looked up behind the caller's back, even with a stage alive.
    EXPECT_THROW(RenderTexture(8, 8, true, 1, nullptr), std::logic_error);
}

TEST_P(TrailTexture, PaintsWithoutPhotonsLeaveItBlackInEveryChannel) {
    rt->clear(0xFFFFFF, 1);
    // Under half a step of eight bits after 86 paints; the eight-bit steps
    // take another 7 × FADE_STEP_EVERY at most.
    paint(86 + 7 * RenderTexture::FADE_STEP_EVERY + 20);
    const Image img = rt->readPixels();
    int brightest = 0;
    for (std::size_t i = 0; i < img.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c) brightest = std::max<int>(brightest, img.rgba[i + c]);
    EXPECT_EQ(brightest, 0);
    // Shown on the stage over white light it adds nothing.
    auto shown = std::make_shared<RenderTextureImage>(rt);
    shown->blendMode = BlendMode::Add;
    stage->addChild(std::make_shared<DisplayQuad>(W, H, 0x404040));
    stage->addChild(shown);
    stage->renderFrame();
    const Image screen = renderer().readPixels();
    EXPECT_EQ(screen.pixel(30, 30)[0], 0x40);
}

TEST_P(TrailTexture, FirstTenPaintsKeepPointNineThreeOfTheLight) {
    rt->clear(0xFFFFFF, 1);
    // Bounds for always rounding down and always up (eight bits also lose
    // one step before every FADE_STEP_EVERY-th paint); a half-float target
    // rounds once, when it is read.
    double lo = 255, hi = 255;
    for (int n = 1; n <= 10; ++n) {
        paint();
        if (rt->fadesByStep()) {
            const int step = n % RenderTexture::FADE_STEP_EVERY == 0 ? 1 : 0;
            lo = std::floor((lo - step) * 0.93);
            hi = std::ceil((hi - step) * 0.93);
        } else {
            lo = 255 * std::pow(0.93, n) - 1;
            hi = 255 * std::pow(0.93, n) + 1;
        }
        const int v = red(10, 10);
        EXPECT_GE(v, lo) << "paint " << n;
        EXPECT_LE(v, hi) << "paint " << n;
    }
    EXPECT_NEAR(red(10, 10), 255 * std::pow(0.93, 10), rt->fadesByStep() ? 5 : 1);  // about half
}

TEST_P(TrailTexture, PiledUpLightFadesAsSoonAsThePhotonLeaves) {
    photon->visible = true;
    paint(10);  // ten photons' worth at one spot: far above what eight bits hold
    EXPECT_EQ(red(21, 21), 255);
    photon->visible = false;
    paint();
    EXPECT_NEAR(red(21, 21), 255 * 0.93, 2);
    EXPECT_LT(red(40, 40), 1);
}

TEST_P(TrailTexture, PhotonsAndTheFieldStayOneBatch) {
    for (int i = 0; i < 50; ++i) {
        auto more = std::make_shared<DisplayImage>(&white);
        more->blendMode = BlendMode::Add;
        more->x = i;
        more->y = i % 7;
        images->addChild(more);
    }
    const int before = renderer().drawCalls();
    const int paints = RenderTexture::FADE_STEP_EVERY;
    paint(paints);
    // One batch for the field and every photon, plus a full-target fill: the
    // clamp after every paint (half floats) or the step before every
    // FADE_STEP_EVERY-th paint (eight bits).
    EXPECT_EQ(renderer().drawCalls() - before, rt->fadesByStep() ? paints + 1 : 2 * paints);
}

INSTANTIATE_TEST_SUITE_P(Drivers, TrailTexture, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? std::string("HalfFloat") : std::string("EightBitOnly");
                         });

}  // namespace
}  // namespace lumora
