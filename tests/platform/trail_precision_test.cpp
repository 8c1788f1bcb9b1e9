// Half-float render targets on Mesa's GLES under the offscreen video driver:
// content darkened by translucent black must fade all the way to black,
// where eight bits stop at about 7/255.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/app.h"

namespace lumora {
namespace {

constexpr int SIZE = 32;
const Color FADE = premultiplied(0x000000, 0.07f);

class TrailPrecision : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        AppOptions o;
        o.width = 64;
        o.height = 64;
        o.virtualTime = true;
        app = std::make_unique<App>(o);
        r = &app->renderer();
        r->beginFrame();
    }
    void TearDown() override {
        RenderTarget::allowHalf(true);
        app.reset();
    }

    std::unique_ptr<RenderTarget> halfTarget() {
        auto t = std::make_unique<RenderTarget>(SIZE, SIZE, TargetPrecision::Half);
        if (t->precision() != TargetPrecision::Half) ADD_FAILURE() << "no half-float target on this driver";
        return t;
    }
    void fill(RenderTarget& t, Color c, BlendMode mode = BlendMode::Normal) {
        r->pushTarget(t);
        r->fillRect(SIZE, SIZE, Affine{}, c, mode);
        r->popTarget();
    }
    void darken(RenderTarget& t, int times) {
        for (int i = 0; i < times; ++i) fill(t, FADE);
    }
    std::array<int, 4> px(RenderTarget& t, int x, int y) {
        r->pushTarget(t);
        Image img = r->readPixels(x, y, 1, 1);
        r->popTarget();
        return {img.rgba[0], img.rgba[1], img.rgba[2], img.rgba[3]};
    }

    std::unique_ptr<App> app;
    Renderer* r = nullptr;
};

TEST_F(TrailPrecision, HalfTargetWhereTheDriverOffersOneAndByteOtherwise) {
    const bool offered = SDL_GL_ExtensionSupported("GL_EXT_color_buffer_half_float") ||
                         SDL_GL_ExtensionSupported("GL_EXT_color_buffer_float");
    RenderTarget half(SIZE, SIZE, TargetPrecision::Half);
    if (offered) {
        EXPECT_EQ(half.precision(), TargetPrecision::Half);
    }
    EXPECT_EQ(RenderTarget(SIZE, SIZE).precision(), TargetPrecision::Byte);

    // A driver without half floats: the target is made in eight bits and
    // works as any other.
    RenderTarget::allowHalf(false);
    RenderTarget without(SIZE, SIZE, TargetPrecision::Half);
    EXPECT_EQ(without.precision(), TargetPrecision::Byte);
    EXPECT_EQ(px(without, 3, 3), (std::array<int, 4>{0, 0, 0, 0}));
    fill(without, Color{0.5f, 0.25f, 0, 1});
    const auto p = px(without, 3, 3);
    EXPECT_NEAR(p[0], 128, 1);
    EXPECT_NEAR(p[1], 64, 1);
    EXPECT_EQ(p[3], 255);
}

TEST_F(TrailPrecision, DarkenedHalfTargetReachesBlackInEveryChannel) {
    auto t = halfTarget();
    fill(*t, Color{1, 1, 1, 1});
    // From white, 0.93^n falls under half a step of eight bits after 86
    // darkenings; an eight-bit target stays at about 7/255 for ever.
    darken(*t, 120);
    r->pushTarget(*t);
    const Image img = r->readPixels();
    r->popTarget();
    int brightest = 0;
    for (std::size_t i = 0; i < img.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c) brightest = std::max<int>(brightest, img.rgba[i + c]);
    EXPECT_EQ(brightest, 0);
    EXPECT_EQ(img.pixel(SIZE / 2, SIZE / 2)[3], 255);  // opaque black, as the fade leaves it
}

TEST_F(TrailPrecision, HalfTargetFollowsPointNineThreeToTheNWithinOneStep) {
    auto t = halfTarget();
    fill(*t, Color{1, 1, 1, 1});
    for (int n = 1; n <= 10; ++n) {
        darken(*t, 1);
        const auto p = px(*t, 16, 16);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], 255 * std::pow(0.93, n), 1.0) << "paint " << n;
    }
}

TEST_F(TrailPrecision, LightAboveOneIsBroughtBackByAMinDraw) {
    auto t = halfTarget();
    fill(*t, Color{0.75f, 0.75f, 0.25f, 0}, BlendMode::Add);
    fill(*t, Color{0.75f, 0.75f, 0.25f, 0}, BlendMode::Add);  // 1.5: above what eight bits hold
    EXPECT_EQ(px(*t, 5, 5)[0], 255);
    darken(*t, 1);
    EXPECT_EQ(px(*t, 5, 5)[0], 255);  // 1.395: still saturated after a darkening
    fill(*t, Color{1, 1, 1, 1}, BlendMode::Min);
    darken(*t, 1);
    const auto p = px(*t, 5, 5);
    EXPECT_NEAR(p[0], 255 * 0.93, 1);                    // from 1, as in eight bits
    EXPECT_NEAR(p[2], 255 * 0.5 * 0.93 * 0.93, 1);       // below 1: untouched by the min
}

TEST_F(TrailPrecision, SubtractTakesOneStepOffTheColourAndKeepsAlpha) {
    RenderTarget t(SIZE, SIZE);
    fill(t, premultiplied(0x808080, 1.0f));
    const int drawsBefore = r->drawCalls();
    r->pushTarget(t);
    r->fillRect(SIZE, SIZE, Affine{}, FADE);
    const float step = 1.0f / 255.0f;
    r->fillRect(SIZE, SIZE, Affine{}, Color{step, step, step, step}, BlendMode::Subtract);
    r->popTarget();
    EXPECT_EQ(r->drawCalls() - drawsBefore, 2);  // a different blend equation: its own call
    auto p = px(t, 7, 7);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], 128 * 0.93 - 1, 1) << c;
    EXPECT_EQ(p[3], 255);
    // Nothing goes below black, and later draws add again.
    fill(t, Color{0, 0, 0, 1}, BlendMode::Copy);
    fill(t, Color{step, step, step, step}, BlendMode::Subtract);
    EXPECT_EQ(px(t, 7, 7)[0], 0);
    fill(t, Color{0.5f, 0, 0, 0}, BlendMode::Add);
    EXPECT_NEAR(px(t, 7, 7)[0], 128, 1);
}

TEST_F(TrailPrecision, HalfTargetReadsUprightAndShowsOnTheScreen) {
    auto t = halfTarget();
    r->pushTarget(*t);
    r->fillRect(8, 4, Affine{}, Color{1, 0, 0, 1});
    const Image part = r->readPixels(0, 2, 4, 4);
    r->popTarget();
    ASSERT_EQ(part.width, 4);
    ASSERT_EQ(part.height, 4);
    EXPECT_EQ(part.pixel(1, 1)[0], 255);  // row 3
    EXPECT_EQ(part.pixel(1, 2)[0], 0);    // row 4
    r->clear(Color{0, 0, 0, 1});
    r->drawRegion(t->region(), Affine{});
    EXPECT_EQ(r->readPixels(1, 1, 1, 1).rgba[0], 255);
    EXPECT_EQ(r->readPixels(1, 6, 1, 1).rgba[0], 0);
}

}  // namespace
}  // namespace lumora
