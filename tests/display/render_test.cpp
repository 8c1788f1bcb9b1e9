// Render tests on Mesa's GLES under the offscreen video driver: real pixels
// of frames drawn through the display tree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>

#include "display/display.h"
#include "platform/app.h"

namespace lumora {
namespace {

constexpr int W = 128, H = 128;
constexpr int TEX = 64;

// The channels are ints, so bytes read from a picture compare and print as numbers rather than
// characters.
struct Rgba {
    int r, g, b, a;
};

// A 64 × 64 test atlas: four solid 16 × 16 frames in the top row, a 4 × 4
// frame of distinct texels at (8, 24) inside magenta, so that anything read
// from outside a frame shows up.
Rgba patternTexel(int i, int j) { return {20 + 60 * i, 20 + 60 * j, 200, 255}; }

// One App and one atlas texture serve the whole suite, while each test gets its own regions and
// builds its own stage.
class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The last argument 0 keeps a value that is already in the environment, so a run can
        // choose another driver from outside. Both settings must be in place before the App starts
        // the video system.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        AppOptions o;
        o.width = W;
        o.height = H;
        o.virtualTime = true;
        o.resizable = false;
        app = new App(o);
        Image img;
        img.width = img.height = TEX;
        img.rgba.assign(TEX * TEX * 4, 0);
        for (int y = 0; y < TEX; ++y)
            for (int x = 0; x < TEX; ++x) {
                Rgba c{255, 0, 255, 255};
                if (y < 16) {
                    // Each colour takes 16 columns: x = 40 gives 40 / 16 = 2, the blue frame.
                    const int k = x / 16;
                    c = k == 0 ? Rgba{255, 0, 0, 255} : k == 1 ? Rgba{0, 255, 0, 255}
                                                    : k == 2 ? Rgba{0, 0, 255, 255}
                                                             : Rgba{255, 255, 255, 255};
                }
                // Written after the magenta base, which stays around the pattern on all sides.
                // Atlas texel (10, 25) becomes pattern texel (2, 1), with red 20 + 120 = 140 and
                // green 20 + 60 = 80. A wrong read gives green 0, which no pattern texel has.
                if (x >= 8 && x < 12 && y >= 24 && y < 28) c = patternTexel(x - 8, y - 24);
                std::uint8_t* p = img.pixel(x, y);
                p[0] = std::uint8_t(c.r);
                p[1] = std::uint8_t(c.g);
                p[2] = std::uint8_t(c.b);
                p[3] = std::uint8_t(c.a);
            }
        tex = Texture::fromImage(img);
    }
    static void TearDownTestSuite() {
        // The texture is released while the App that owns its graphics context still exists; the
        // other order would leave it to be freed without a context.
        tex.reset();
        delete app;
        app = nullptr;
    }

    // Describes an untrimmed frame: the box seen by layout, frameW × frameH, equals the pixels in
    // the atlas. Tests that need trimming change a copy.
    static TextureRegion frame(const char* name, float x, float y, float w, float h) {
        TextureRegion r;
        r.name = name;
        r.texture = tex;
        r.texWidth = r.texHeight = TEX;
        r.x = x;
        r.y = y;
        r.w = w;
        r.h = h;
        r.frameW = w;
        r.frameH = h;
        return r;
    }
    // Initialised anew for each test object, which is built after SetUpTestSuite, so tex is
    // already loaded when frame copies it.
    TextureRegion red = frame("red", 0, 0, 16, 16), green = frame("green", 16, 0, 16, 16);
    TextureRegion blue = frame("blue", 32, 0, 16, 16), white = frame("white", 48, 0, 16, 16);
    TextureRegion pattern = frame("pattern", 8, 24, 4, 4);

    Renderer& renderer() { return app->renderer(); }

    // Draws one frame of the stage and returns the screen.
    Image draw(Stage& stage) {
        renderer().beginFrame();
        stage.renderFrame();
        // Read before the frame ends, while the picture just drawn is still current.
        Image img = renderer().readPixels();
        renderer().endFrame();
        return img;
    }

    static Rgba at(const Image& img, int x, int y) {
        const std::uint8_t* p = img.pixel(x, y);
        return {p[0], p[1], p[2], p[3]};
    }
    // Compares red, green and blue but not alpha, although the expected values carry one. The
    // tolerance takes up rounding in blending and filtering.
    static void expectColor(const Image& img, int x, int y, Rgba want, int tol = 2) {
        const Rgba got = at(img, x, y);
        EXPECT_NEAR(got.r, want.r, tol) << "at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, tol) << "at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, tol) << "at " << x << "," << y;
    }

    // Static because the suite's set-up and tear-down are static functions; deleted by hand in
    // TearDownTestSuite.
    static App* app;
    static std::shared_ptr<Texture> tex;
};

App* RenderTest::app = nullptr;
std::shared_ptr<Texture> RenderTest::tex;

// Images that differ in frame, place, rotation and alpha but share a texture must be gathered into
// a single draw call.
TEST_F(RenderTest, FiveHundredImagesOfOneAtlasAreOneDrawCall) {
    Stage stage(W, H, &renderer());
    auto layer = std::make_shared<Sprite>();
    stage.addChild(layer);
    const TextureRegion* frames[4] = {&red, &green, &blue, &white};
    for (int i = 0; i < 500; ++i) {
        auto img = std::make_shared<DisplayImage>(frames[i % 4]);
        img->x = (i * 7) % W;
        img->y = (i * 13) % H;
        // Turned, faded and spread over the screen, so a batch that held only for equal transforms
        // or equal alpha would show up as extra calls.
        img->rotation = i * 0.1;
        img->alpha = 0.5 + (i % 5) * 0.1;
        layer->addChild(img);
    }
    draw(stage);
    EXPECT_EQ(renderer().lastFrameDrawCalls(), 1);
    // Fills and additive images of the same atlas stay in that call.
    layer->addChildAt(std::make_shared<DisplayQuad>(10, 10, 0x123456), 250);
    auto add = std::make_shared<DisplayImage>(&red);
    add->blendMode = BlendMode::Add;
    layer->addChild(add);
    draw(stage);
    EXPECT_EQ(renderer().lastFrameDrawCalls(), 1);
    // An invisible child costs nothing either.
    layer->getChildAt(10)->visible = false;
    draw(stage);
    EXPECT_EQ(renderer().lastFrameDrawCalls(), 1);
}

TEST_F(RenderTest, ImagesLandWhereTheirTransformPutsThem) {
    Stage stage(W, H, &renderer());
    auto holder = std::make_shared<Sprite>();
    holder->x = 64;
    holder->y = 64;
    // With y pointing down, a quarter turn sends the image's x axis down and its y axis to the
    // left.
    holder->rotation = std::numbers::pi / 2;
    auto img = std::make_shared<DisplayImage>(&green);
    img->scaleX = 2;  // 32 × 16, turned to stand 16 wide and 32 tall, left of x = 64
    holder->addChild(img);
    stage.addChild(holder);
    const Image shot = draw(stage);
    // Local point (26, 8) lands at (64 − 8, 64 + 26) = (56, 90). The turned image covers x 48 to
    // 64 and y 64 to 96, so the next two probes lie above it and to its right; without the turn,
    // (70, 70) would be green.
    expectColor(shot, 56, 90, {0, 255, 0, 255});
    expectColor(shot, 56, 60, {0, 0, 0, 255});
    expectColor(shot, 70, 70, {0, 0, 0, 255});
}

TEST_F(RenderTest, TrimmedFrameDrawsInsideItsUntrimmedBox) {
    Stage stage(W, H, &renderer());
    TextureRegion trimmed = red;
    // The 16 × 16 pixels sit at (4, 2) in a 24 × 20 box, so they fill columns 4 to 19 and rows 2
    // to 17, and the rest of the box stays clear.
    trimmed.offX = 4;
    trimmed.offY = 2;
    trimmed.frameW = 24;
    trimmed.frameH = 20;
    auto img = std::make_shared<DisplayImage>(&trimmed);
    // The size is that of the whole box, so trimming does not change layout.
    EXPECT_EQ(img->width(), 24);
    EXPECT_EQ(img->height(), 20);
    stage.addChild(img);
    const Image shot = draw(stage);
    expectColor(shot, 2, 10, {0, 0, 0, 255});
    expectColor(shot, 5, 3, {255, 0, 0, 255});
    // The last column and row that are filled; x = 21 below is inside the box but past the pixels.
    expectColor(shot, 19, 17, {255, 0, 0, 255});
    expectColor(shot, 21, 10, {0, 0, 0, 255});
}

TEST_F(RenderTest, TiledImageRepeatsAnAtlasSubRectangle) {
    for (int scale : {1, 3}) {
        Stage stage(W, H, &renderer());
        auto tiles = std::make_shared<TiledImage>(&pattern, scale);
        const int tile = 4 * scale;
        // At scale 3 a tile is 12 wide, so the area is 30 × 18: two and a half tiles across, one
        // and a half down.
        tiles->setSize(2.5 * tile, 1.5 * tile);  // cut off in both directions
        tiles->x = 10;
        tiles->y = 20;
        stage.addChild(tiles);
        const Image shot = draw(stage);
        EXPECT_EQ(renderer().lastFrameDrawCalls(), 1);
        // The centre of every texel of every (partial) tile shows that texel.
        for (int py = 0; py < int(1.5 * tile); ++py) {
            for (int px = 0; px < int(2.5 * tile); ++px) {
                // Skips pixels between texel centres, where smoothing may mix neighbours. At scale
                // 3 those with remainder 1 are left, at scale 1 all of them.
                if (px % scale != scale / 2 || py % scale != scale / 2) continue;
                // Pixel 16 of a 12-pixel tile is 4 into the second tile, and 4 / 3 = 1 is its
                // texel.
                const int i = (px % tile) / scale, j = (py % tile) / scale;
                expectColor(shot, 10 + px, 20 + py, patternTexel(i, j), 3);
            }
        }
        // Nothing beyond the area.
        expectColor(shot, 10 + int(2.5 * tile) + 1, 21, {0, 0, 0, 255});
        expectColor(shot, 11, 20 + int(1.5 * tile) + 1, {0, 0, 0, 255});
    }
}

TEST_F(RenderTest, TiledImageStartsItsTilesAtTheOrigin) {
    const int scale = 3, tile = 4 * scale;  // odd: pixel centres hit texel centres
    // Origins inside, at a tile's edge, beyond the area and before it.
    for (double origin : {0.0, 2.0 * scale, double(tile), 3.0 * tile, -1.0 * scale}) {
        Stage stage(W, H, &renderer());
        auto tiles = std::make_shared<TiledImage>(&pattern, scale);
        // Only the width is cut in mid-tile; the height is one whole tile, as this test is about
        // the horizontal origin.
        tiles->setSize(2.5 * tile, tile);
        tiles->tileOriginX = origin;
        tiles->x = 10;
        tiles->y = 20;
        stage.addChild(tiles);
        const Image shot = draw(stage);
        EXPECT_EQ(renderer().lastFrameDrawCalls(), 1);
        for (int px = scale / 2; px < int(2.5 * tile); px += scale) {
            // In C++ the remainder of a negative number is negative, so a tile is added before the
            // second %. With origin 6 and px 1: −5 % 12 = −5, plus 12 is 7, and 7 / 3 gives texel
            // 2.
            const int phase = ((px - int(origin)) % tile + tile) % tile;
            SCOPED_TRACE(testing::Message() << "origin " << origin << " px " << px);
            expectColor(shot, 10 + px, 20 + scale / 2, patternTexel(phase / scale, 0), 3);
        }
    }
}

TEST_F(RenderTest, AlphaAndAdditiveBlending) {
    Stage stage(W, H, &renderer());
    auto half = std::make_shared<DisplayImage>(&white);
    // Half of white over the black stage: 255 × 0.5 is about 128.
    half->alpha = 0.5;
    auto r = std::make_shared<DisplayImage>(&red);
    auto g = std::make_shared<DisplayImage>(&green);
    r->x = g->x = 40;
    // Added to the red beneath it, green gives yellow; drawn normally it would cover the red.
    g->blendMode = BlendMode::Add;
    stage.addChild(half);
    stage.addChild(r);
    stage.addChild(g);
    // An additive container passes its mode to children that have none.
    auto addLayer = std::make_shared<Sprite>();
    // The children keep their own mode unset. If the container's mode did not reach them, r1 would
    // cover b1 and the last probe would be pure red instead of magenta.
    addLayer->blendMode = BlendMode::Add;
    auto b1 = std::make_shared<DisplayImage>(&blue), r1 = std::make_shared<DisplayImage>(&red);
    b1->x = r1->x = 80;
    addLayer->addChild(b1);
    addLayer->addChild(r1);
    stage.addChild(addLayer);
    const Image shot = draw(stage);
    expectColor(shot, 8, 8, {128, 128, 128, 255});
    expectColor(shot, 48, 8, {255, 255, 0, 255});
    expectColor(shot, 88, 8, {255, 0, 255, 255});
}

TEST_F(RenderTest, QuadAndTint) {
    Stage stage(W, H, &renderer());
    // The stage's own colour is the background; the probe at x = 30 falls between the quad, which
    // ends at 25, and the image, which starts at 40.
    stage.color = 0x000040;
    auto q = std::make_shared<DisplayQuad>(20, 10, 0x336699);
    q->x = 5;
    q->y = 5;
    auto tinted = std::make_shared<DisplayImage>(&white);
    // A tint multiplies channel by channel, so white turns into the tint itself: 255, 128, 0.
    tinted->color = 0xFF8000;
    tinted->x = 40;
    stage.addChild(q);
    stage.addChild(tinted);
    const Image shot = draw(stage);
    expectColor(shot, 10, 10, {0x33, 0x66, 0x99, 255});
    expectColor(shot, 30, 10, {0, 0, 0x40, 255});
    expectColor(shot, 45, 5, {255, 128, 0, 255});
}

TEST_F(RenderTest, HueRotationOfOneTurnsRedToCyan) {
    Stage stage(W, H, &renderer());
    auto img = std::make_shared<DisplayImage>(&red);
    auto f = std::make_shared<ColorMatrixFilter>();
    f->adjustHue(1);
    img->filter = f;
    auto plain = std::make_shared<DisplayImage>(&red);
    plain->x = 20;
    stage.addChild(img);
    stage.addChild(plain);
    const Image shot = draw(stage);
    const Rgba c = at(shot, 8, 8);
    // The bounds are loose because the turned red need not be pure cyan. What counts is little
    // red, with green and blue strong and nearly equal.
    EXPECT_LT(c.r, 40);
    EXPECT_GT(c.g, 100);
    EXPECT_NEAR(c.g, c.b, 10);
    expectColor(shot, 28, 8, {255, 0, 0, 255});  // the filter stays on its object
    // Grey out, then nothing: reset gives the plain frame back.
    f->reset().adjustSaturation(-1);
    const Rgba grey = at(draw(stage), 8, 8);
    // Without saturation the channels are equal; how bright the grey is does not matter here.
    EXPECT_NEAR(grey.r, grey.g, 2);
    EXPECT_NEAR(grey.g, grey.b, 2);
    f->reset();
    expectColor(draw(stage), 8, 8, {255, 0, 0, 255});
}

TEST_F(RenderTest, FilteredAdditiveImageAddsItsFilteredColour) {
    // An emitter-like drawing: additive, with a hue turn, over red.
    Stage stage(W, H, &renderer());
    auto under = std::make_shared<DisplayImage>(&red);
    auto over = std::make_shared<DisplayImage>(&red);
    // The filter's result has to be blended with the image's own mode. Laid over normally, the
    // cyan would hide the red and fail the first check.
    over->blendMode = BlendMode::Add;
    auto f = std::make_shared<ColorMatrixFilter>();
    f->adjustHue(1);
    over->filter = f;
    stage.addChild(under);
    stage.addChild(over);
    const Rgba c = at(draw(stage), 8, 8);
    EXPECT_GT(c.r, 250);  // red stays
    EXPECT_GT(c.g, 100);  // and the cyan adds on top
    EXPECT_GT(c.b, 100);
}

TEST_F(RenderTest, GlowAndFiltersWorkInsideARenderTexture) {
    auto rt = std::make_shared<RenderTexture>(64, 64, true, 1, &renderer());
    auto group = std::make_shared<Sprite>();
    auto img = std::make_shared<DisplayImage>(&blue);
    // The image covers 24 to 40 in both directions, which leaves room for the glow inside the 64 ×
    // 64 target.
    img->x = img->y = 24;
    img->filter = std::make_shared<GlowFilter>(0xFF0000, 2, 1, 1);
    group->addChild(img);
    renderer().beginFrame();
    // Drawing into a target happens inside a frame, even though nothing goes to the screen here.
    rt->draw(*group);
    renderer().endFrame();
    // The target keeps its picture after the frame has ended, unlike the screen reading in draw.
    const Image px = rt->readPixels();
    expectColor(px, 32, 32, {0, 0, 255, 255});
    // Two pixels left of the image, where only the red glow can reach; the corner at (2, 2) is too
    // far away for it.
    EXPECT_GT(at(px, 22, 32).r, 60);
    EXPECT_LT(at(px, 2, 2).r, 5);
}

TEST_F(RenderTest, FilterOnAContainerColoursAllItsChildren) {
    Stage stage(W, H, &renderer());
    auto group = std::make_shared<Sprite>();
    auto a = std::make_shared<DisplayImage>(&white), b = std::make_shared<DisplayImage>(&white);
    b->x = 20;
    group->addChild(a);
    group->addChild(b);
    auto f = std::make_shared<ColorMatrixFilter>();
    f->adjustBrightness(-0.5);
    // The filter sits on the group alone. White at half brightness is about 128, and both children
    // must show it, the second from x = 20 on.
    group->filter = f;
    stage.addChild(group);
    const Image shot = draw(stage);
    expectColor(shot, 8, 8, {128, 128, 128, 255}, 3);
    expectColor(shot, 28, 8, {128, 128, 128, 255}, 3);
}

TEST_F(RenderTest, GlowLiesBeneathAndAroundTheObject) {
    Stage stage(W, H, &renderer());
    auto img = std::make_shared<DisplayImage>(&blue);
    img->x = 50;
    img->y = 50;
    img->filter = std::make_shared<GlowFilter>(0xFFFF00, 2, 1, 1);
    stage.addChild(img);
    const Image shot = draw(stage);
    expectColor(shot, 58, 58, {0, 0, 255, 255});  // the object itself, on top
    const Rgba near = at(shot, 48, 58);         // two pixels left of it
    // Enough red and green beside the object proves a glow, and the low blue proves that it has
    // its own yellow rather than the object's colour.
    EXPECT_GT(near.r, 60);
    EXPECT_GT(near.g, 60);
    EXPECT_LT(near.b, 30);
    expectColor(shot, 20, 20, {0, 0, 0, 255});  // far away: nothing
}

TEST_F(RenderTest, PersistentRenderTextureDarkensByTheFadeRectangle) {
    Stage stage(W, H, &renderer());
    auto rt = std::make_shared<RenderTexture>(64, 64, true, 1, &renderer());
    // Starts from opaque white, so there is something for the fade to darken.
    rt->clear(0xFFFFFF, 1);
    auto fade = std::make_shared<Sprite>();
    auto black = std::make_shared<DisplayQuad>(64, 64, 0x000000);
    black->alpha = 0.07;
    fade->addChild(black);
    renderer().beginFrame();
    // The target keeps its picture between draws, so the fades multiply. If each draw began from a
    // cleared target, the result would be black.
    for (int i = 0; i < 10; ++i) rt->draw(*fade);
    renderer().endFrame();
    const Image pixels = rt->readPixels();
    // 0.93 to the tenth is about 0.484, so about 123 is left of 255. The tolerance of 4 allows for
    // rounding at each of the ten steps.
    const double expected = 255 * std::pow(0.93, 10);
    const Rgba c = at(pixels, 10, 10);
    EXPECT_NEAR(c.r, expected, 4);
    EXPECT_NEAR(c.g, expected, 4);
    EXPECT_NEAR(c.b, expected, 4);
    // Shown through an image on the stage.
    auto shown = std::make_shared<RenderTextureImage>(rt);
    shown->x = 32;
    stage.addChild(shown);
    const Image shot = draw(stage);
    // Compared with the pixel read from the target, not with the computed value, so only the
    // showing is tested here.
    expectColor(shot, 40, 10, {c.r, c.g, c.b, 255}, 2);
    expectColor(shot, 20, 10, {0, 0, 0, 255});
}

TEST_F(RenderTest, PhotonsPaintIntoTheTargetInOneCallAndLeaveTrails) {
    auto rt = std::make_shared<RenderTexture>(W, H, true, 1, &renderer());
    auto images = std::make_shared<Sprite>();
    auto black = std::make_shared<DisplayQuad>(W, H, 0x000000);
    black->alpha = 0.07;
    // The black field is the first child: it dims the earlier paints before the photon is added at
    // full strength.
    images->addChild(black);
    auto photon = std::make_shared<DisplayImage>(&white);
    photon->blendMode = BlendMode::Add;
    photon->scaleX = photon->scaleY = 0.25;  // 4 × 4
    images->addChild(photon);
    renderer().beginFrame();
    for (int i = 0; i < 20; ++i) {
        // Steps of 4 with an image 4 wide put the paints side by side, so each spot is lit once
        // and then only fades.
        photon->x = 10 + 4 * i;
        photon->y = 10;
        // The counter runs on through the frame, so the cost of one paint is the difference around
        // it.
        const int before = renderer().drawCalls();
        rt->draw(*images);
        EXPECT_EQ(renderer().drawCalls() - before, 1);
    }
    renderer().endFrame();
    const Image px = rt->readPixels();
    // The three probes lie in the last paint, the eleventh and the first. After 9 fades about 133
    // of 255 is left, after 19 about 64, which is the order the checks below ask for.
    const Rgba head = at(px, 10 + 4 * 19 + 1, 11), tail = at(px, 10 + 4 * 10 + 1, 11), old = at(px, 11, 11);
    EXPECT_GT(head.r, 250);
    EXPECT_GT(tail.r, 100);  // nine paints ago: 0.93^9 of full
    EXPECT_LT(tail.r, 170);
    EXPECT_LT(old.r, tail.r);
    EXPECT_LT(at(px, 100, 100).r, 2);
}

TEST_F(RenderTest, TextFieldDrawsCentredGlyphs) {
    // A font whose glyphs are solid boxes from the white frame.
    auto font = std::make_shared<BitmapFont>();
    font->face = "boxes";
    font->size = 10;
    font->lineHeight = 12;
    font->base = 10;
    font->page = "white";
    font->pageRegion = white;
    // The box is 8 × 10, set in by 1, with an advance of 10. The characters take one, two and
    // three bytes in UTF-8, so a field that counted bytes would not find three glyphs.
    for (char32_t cp : {U'A', U'Б', U'中'}) font->chars[cp] = Glyph{0, 0, 8, 10, 1, 1, 10};
    font->chars[U' '] = Glyph{0, 0, 0, 0, 0, 0, 5};
    TextField::registerBitmapFont("boxes", font);
    Stage stage(W, H, &renderer());
    auto tf = std::make_shared<TextField>(100, 40, "AБ中", "boxes");
    tf->x = 10;
    tf->y = 10;
    stage.addChild(tf);
    const Image shot = draw(stage);
    // All glyphs come from one page and go out together.
    EXPECT_EQ(renderer().lastFrameDrawCalls(), 1);
    // The limits start inverted, so the first bright pixel sets them all. If maxX is still −1
    // afterwards, nothing was drawn.
    int minX = W, maxX = -1, minY = H, maxY = -1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (at(shot, x, y).r > 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    // Stops the test here, as the centres computed below would mean nothing without a glyph.
    ASSERT_GE(maxX, 0) << "no glyph drawn";
    // Three glyphs of 8 with advances of 10: 28 wide, centred in the box at x 10..110.
    EXPECT_NEAR((minX + maxX + 1) / 2.0, 60, 1.5);
    // The box runs from y = 10 to 50, so its middle is 30.
    EXPECT_NEAR((minY + maxY + 1) / 2.0, 30, 2.5);
    // Auto size follows the text.
    auto sized = std::make_shared<TextField>(0, 0, "AA", "boxes");
    sized->setAutoSize(TextAutoSize::BothDirections);
    // Two advances of 10 make about 20, less the space around the boxes.
    EXPECT_GT(sized->width(), 15);
    EXPECT_LT(sized->width(), 25);
    // Shrink to fit a narrow box.
    auto narrow = std::make_shared<TextField>(15, 40, "AAAA", "boxes");
    narrow->setAutoScale(true);
    // At full size four advances take about 40, so the text must shrink to well under half to fit
    // into 15.
    EXPECT_LE(narrow->textBounds().right(), 15.5);
    // The registry is static and the font's region shares the suite's texture. Left registered, it
    // would keep that texture alive past the App.
    TextField::unregisterBitmapFont("boxes");
    // An unknown font draws nothing and does not crash.
    auto none = std::make_shared<TextField>(50, 20, "x", "nosuchfont");
    stage.addChild(none);
    draw(stage);
}

}  // namespace
}  // namespace lumora
