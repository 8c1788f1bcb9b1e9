/*
 * Shows one scene that exercises the display list: tiled images, text, transforms, filters,
 * dragging, tweens and a render target. runDisplayDemo reads the options, sets up the environment
 * and turns failures into exit codes; runScene creates the App, loads art and fonts, builds the
 * stage and drives it. Each frame paints the trail texture first and then the stage that shows it.
 * With a screenshot path the demo draws a set number of frames and saves the last; without one it
 * hands control to app.run.
 */
#include "demo/display_demo.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "base/trace.h"
#include "demo_font.h"
#include "demo_textures.h"
#include "display/display.h"
#include "platform/app.h"
#include "platform/atlas.h"
#include "platform/data_dir.h"

namespace lumora {

namespace {

constexpr double PI = std::numbers::pi;

const char* LATIN = "Lumora: light, mirrors and lenses";
const char* CYRILLIC = "Свет, зеркала и линзы";
const char* CHINESE = "光、镜子和透镜";
const char* LONG_LINE = "Shrink-to-fit keeps a long line inside its box";

// An empty screenshot path means an interactive run, and frames then has no effect.
struct Options {
    std::string screenshot;
    int frames = 90;
    int width = 800, height = 600;
    std::string fontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
};

// Returns false for an unknown switch, a missing value or a bad size, and the caller then prints
// the usage text.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Taking a value advances i, so the loop does not read it again as a switch. Null means
        // the command line ended.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--screenshot") {
            const char* v = next();
            if (!v) return false;
            o.screenshot = v;
        } else if (a == "--frames") {
            const char* v = next();
            if (!v) return false;
            // atoi gives 0 for text that is not a number, and the lower bound turns that into one
            // frame.
            o.frames = std::max(1, std::atoi(v));
        } else if (a == "--size") {
            const char* v = next();
            if (!v || std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64)
                return false;
        } else if (a == "--font") {
            const char* v = next();
            if (!v) return false;
            o.fontFile = v;
        } else if (a == "--display-demo") {
            // the game's own switch that leads here
        } else {
            return false;
        }
    }
    return true;
}

// A file that cannot be opened and an empty file both give an empty string, and loadGameFont
// treats either as a font that is not there.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The game's font when the art is built, else one rasterised for the demo.
std::shared_ptr<BitmapFont> loadGameFont(const Atlases& atlases, const std::string& name) {
    // Both halves are needed: the glyph page from the atlases and the metrics from the JSON file.
    // If either is absent or the JSON does not parse, the result is null and runScene supplies the
    // substitute.
    const TextureRegion* page = atlases.getTexture(name);
    const std::string json = readFile(dataPath("fonts/" + name + ".json"));
    if (!page || json.empty()) return nullptr;
    auto font = BitmapFont::parse(json);
    if (!font) return nullptr;
    font->pageRegion = *page;
    return std::make_shared<BitmapFont>(std::move(*font));
}

// Only builds and places the field; the caller adds it to the stage, and the order of adding
// decides what lies on top.
std::shared_ptr<TextField> label(const std::string& text, double x, double y, double w, double h, double size,
                                 const std::string& font = "gothic", std::uint32_t color = 0xFFFFFF) {
    auto tf = std::make_shared<TextField>(w, h, text, font, size, color);
    tf->x = x;
    tf->y = y;
    return tf;
}

// Photons flying Lissajous paths, painted twice a frame into a persistent
// render texture over a 7 % black rectangle: the trails fade behind them.
struct Trail {
    std::shared_ptr<RenderTexture> texture;
    std::shared_ptr<Sprite> images = std::make_shared<Sprite>();
    std::vector<std::shared_ptr<DisplayImage>> photons;
    // Seconds of flight so far, advanced by paint.
    double t = 0;

    Trail(int w, int h, const TextureRegion* photon, Renderer& renderer) {
        texture = std::make_shared<RenderTexture>(w, h, true, 1, &renderer);
        auto black = std::make_shared<DisplayQuad>(w, h, 0x000000);
        // Each paint keeps 93 % of what was there. With two paints a frame, a mark is down to
        // about 23 % after ten frames (0.93 to the power 20). The rectangle is the first child, so
        // it dims the old marks and not the photons drawn after it.
        black->alpha = 0.07;
        images->addChild(black);
        const std::uint32_t colors[4] = {0xFF1111, 0x11FF11, 0x1111FF, 0xFFFFFF};
        for (int i = 0; i < 24; ++i) {
            auto p = std::make_shared<DisplayImage>(photon);
            // The photon frame is 8 × 8, so 4 is its centre, and turning and stretching happen
            // about that point.
            p->pivotX = p->pivotY = 4;
            p->blendMode = BlendMode::Add;
            p->color = colors[i % 4];
            photons.push_back(p);
            images->addChild(p);
        }
    }
    void paint(double dt) {
        t += dt;
        const double w = texture->width(), h = texture->height();
        for (std::size_t i = 0; i < photons.size(); ++i) {
            const double k = double(i);
            // Frequencies and phase depend on the index, so the photons spread over different
            // paths: photon 0 gets 1.3, 1.7 and 0, photon 10 gets 2.4, 2.4 and 9.
            const double a = 1.3 + 0.11 * k, b = 1.7 + 0.07 * k, ph = k * 0.9;
            auto pos = [&](double tt) {
                // The swing stops 12 pixels short of each edge: in a texture 288 wide, x runs from
                // 12 to 276.
                return Point{float(w / 2 + (w / 2 - 12) * std::sin(a * tt + ph)),
                             float(h / 2 + (h / 2 - 12) * std::sin(b * tt))};
            };
            // The previous position is computed again from t - dt, so no photon has to store its
            // last place and the first paint needs no special case.
            const Point p0 = pos(t - dt), p1 = pos(t);
            auto& img = photons[i];
            img->x = p1.x;
            img->y = p1.y;
            img->rotation = std::atan2(p1.y - p0.y, p1.x - p0.x);
            // This is pixels per paint, not per second, so the stretch depends on dt. A step of 4
            // pixels gives a scale of 3, and a photon at rest keeps its natural length.
            const double speed = std::hypot(p1.x - p0.x, p1.y - p0.y);
            img->scaleX = speed * 0.5 + 1;  // stretched along the flight, as the game draws photons
        }
        texture->draw(*images);
    }
};

}  // namespace

namespace {
// Declared ahead because runDisplayDemo calls it before its definition; the unnamed namespace
// blocks of one source file are the same namespace.
int runScene(const Options& opt);
}

int runDisplayDemo(int argc, char** argv) {
    Options opt;
    if (!parse(argc, argv, opt)) {
        std::fprintf(stderr,
                     "usage: lumora-display-demo [--screenshot FILE] [--frames K] [--size WxH] [--font FILE]\n");
        return 2;
    }
    const bool headless = !opt.screenshot.empty();
    if (headless) {
        // The last argument 0 keeps a value the user has already set. Both must be in place before
        // runScene creates the App.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    }
    setTraceSink([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    if (headless) std::remove(opt.screenshot.c_str());  // a stale picture must not pass for a new one
    try {
        const int rc = runScene(opt);
        // A return code of 0 alone does not prove that a picture exists, so the file is opened as
        // a check. The old one was removed above, so one found here comes from this run.
        if (rc == 0 && headless && !std::ifstream(opt.screenshot)) {
            std::fprintf(stderr, "no screenshot written to %s\n", opt.screenshot.c_str());
            return 1;
        }
        return rc;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "display demo failed: %s\n", e.what());
        return 1;
    }
}

namespace {

int runScene(const Options& opt) {
    const bool headless = !opt.screenshot.empty();
    AppOptions ao;
    ao.title = "Lumora display demo";
    ao.width = opt.width;
    ao.height = opt.height;
    ao.virtualTime = headless;
    ao.frameRate = 60;
    App app(ao);
    const int W = app.stageWidth(), H = app.stageHeight();

    // Must follow the App, since building the atlas texture needs a GL context.
    demo::DemoAtlas art = demo::makeDemoAtlas();
    Atlases atlases;
    atlases.loadAll(dataPath("atlas"));
    auto gothic = loadGameFont(atlases, "gothic");
    auto gothicCh = loadGameFont(atlases, "gothic_ch");
    if (!gothic || !gothicCh) {
        // The substitute font holds just these characters plus space and question mark. A label
        // using another character needs it added here.
        const std::u32string all = decodeUtf8(std::string(LATIN) + CYRILLIC + CHINESE + LONG_LINE +
                                              "0123456789 abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+-/.:,%");
        std::string err;
        auto fallback = demo::rasteriseFont(opt.fontFile, all, 40, &err);
        // Not fatal: a font that stays null is not registered below, and the scene is built all
        // the same.
        if (!fallback) std::fprintf(stderr, "no font for the texts: %s\n", err.c_str());
        // Only the missing font is replaced, so one built font can stand beside one substitute.
        if (!gothic) gothic = fallback;
        if (!gothicCh) gothicCh = fallback;
        std::fprintf(stderr, "fonts: rasterised from %s (the game's bitmap fonts are not built)\n",
                     opt.fontFile.c_str());
    }
    if (gothic) TextField::registerBitmapFont("gothic", gothic);
    if (gothicCh) TextField::registerBitmapFont("gothic_ch", gothicCh);

    {
        // The inner block destroys the stage and its objects before the fonts are unregistered,
        // and while the App and its renderer still exist.
        Stage stage(W, H, &app.renderer());
        stage.color = 0x080810;

        // Backdrop: one small atlas cell repeated over the stage.
        auto grid = std::make_shared<TiledImage>(art.get("tile"), 2);
        grid->setSize(W, H);
        grid->alpha = 0.5;
        grid->touchable = false;
        stage.addChild(grid);

        // Texts in three scripts, centred in their boxes, on filled panels.
        auto title = label(LATIN, 0, 10, W, 56, 40);
        stage.addChild(title);
        auto panel = std::make_shared<DisplayQuad>(W - 40, 100, 0x203050);
        panel->x = 20;
        panel->y = 70;
        panel->alpha = 0.8;
        stage.addChild(panel);
        // The two texts share the panel in equal halves: at a width of 800, this one covers 20 to
        // 400 and the next 400 to 780.
        stage.addChild(label(CYRILLIC, 20, 72, (W - 40) / 2.0, 48, 32, "gothic", 0xFFE0A0));
        stage.addChild(label(CHINESE, 20 + (W - 40) / 2.0, 72, (W - 40) / 2.0, 48, 32, "gothic_ch", 0xA0FFC0));
        auto shrink = label(LONG_LINE, 20 + (W - 40) / 4.0, 124, (W - 40) / 2.0, 40, 40, "gothic", 0xC0D0FF);
        shrink->setAutoScale(true);
        // Sized from the field's own box and added before it, so it lies behind the text and shows
        // the limits the line must shrink into.
        auto shrinkBox = std::make_shared<DisplayQuad>(shrink->boxWidth(), shrink->boxHeight(), 0x405080);
        shrinkBox->x = shrink->x;
        shrinkBox->y = shrink->y;
        stage.addChild(shrinkBox);
        stage.addChild(shrink);

        // Images: turned, scaled on one axis, skewed, and nested in a turned container.
        const double rowY = 240;
        auto orb = std::make_shared<DisplayImage>(art.get("orb"));
        orb->alignPivot();
        orb->x = 70;
        orb->y = rowY;
        orb->color = 0x66CCFF;
        stage.addChild(orb);
        auto wide = std::make_shared<DisplayImage>(art.get("star"));
        wide->alignPivot();
        wide->x = 160;
        wide->y = rowY;
        wide->scaleX = 1.6;
        wide->scaleY = 0.8;
        wide->rotation = 0.3;
        stage.addChild(wide);
        auto skewed = std::make_shared<DisplayImage>(art.get("gem"));
        skewed->alignPivot();
        skewed->x = 260;
        skewed->y = rowY;
        skewed->skewX = 0.5;
        stage.addChild(skewed);
        auto nest = std::make_shared<Sprite>();
        nest->x = 350;
        nest->y = rowY;
        nest->rotation = PI / 6;
        for (int i = 0; i < 3; ++i) {
            auto s = std::make_shared<DisplayImage>(art.get("star"));
            s->alignPivot();
            s->setScale(0.5);
            // Offsets are -30, 0 and 30 along the container's turned axis, and the alphas rise
            // from 0.5 through 0.75 to 1.
            s->x = (i - 1) * 30;
            s->alpha = 0.5 + 0.25 * i;
            nest->addChild(s);
        }
        stage.addChild(nest);
        auto glowing = std::make_shared<DisplayImage>(art.get("star"));
        glowing->alignPivot();
        glowing->x = 440;
        glowing->y = rowY;
        glowing->filter = std::make_shared<GlowFilter>(0x33AAFF, 3, 1.2, 0.5);
        stage.addChild(glowing);
        stage.addChild(label("turned  stretched  skewed  nested  glow", 20, rowY + 40, 470, 26, 20));

        // Colour matrices on one frame: plain, hue turns, grey, brighter.
        struct Tint {
            const char* name;
            double hue, saturation, brightness;
        };
        // The loop below runs six times and must match the number of rows. The plain row passes
        // zeros through the same filter, as a baseline for the others.
        const Tint tints[] = {{"plain", 0, 0, 0},  {"hue 1/3", 1.0 / 3, 0, 0}, {"hue 2/3", 2.0 / 3, 0, 0},
                              {"hue 1", 1, 0, 0},   {"grey", 0, -1, 0},        {"bright", 0, 0, 0.3}};
        const double gemY = 370;
        for (int i = 0; i < 6; ++i) {
            auto gem = std::make_shared<DisplayImage>(art.get("gem"));
            gem->alignPivot();
            gem->x = 60 + i * 78;
            gem->y = gemY;
            auto f = std::make_shared<ColorMatrixFilter>();
            f->adjustHue(tints[i].hue).adjustSaturation(tints[i].saturation).adjustBrightness(tints[i].brightness);
            gem->filter = f;
            // Gems can be dragged around.
            DisplayImage* raw = gem.get();
            gem->addEventListener(TouchEvent::TOUCH, [raw](Event& e) {
                const Touch* t = e.as<TouchEvent>()->getTouch(raw, TouchPhase::Moved);
                if (!t) return;
                // Measured in the parent's space, the same space as x and y, so the gem follows
                // the pointer even if the parent is scaled or turned.
                const Point m = t->getMovement(raw->parent());
                raw->x += m.x;
                raw->y += m.y;
            });
            stage.addChild(gem);
            // Captions are 78 wide, the same as the spacing of the gems, so they sit edge to edge
            // and centred under them.
            stage.addChild(label(tints[i].name, gem->x - 39, gemY + 34, 78, 24, 18));
        }

        // A tween in mid-flight: across and back forever, turning as it goes.
        auto flyer = std::make_shared<DisplayImage>(art.get("star"));
        flyer->alignPivot();
        flyer->x = 40;
        flyer->y = 470;
        stage.addChild(flyer);
        auto fly = stage.juggler.tween(flyer.get(), 3.0, Transitions::EASE_IN_OUT);
        // The fields themselves are named as targets, from their current values: at a width of
        // 800, x goes from 40 to 440 during one full turn.
        fly->animate(flyer->x, W * 0.55).animate(flyer->rotation, 2 * PI);
        fly->repeatCount = 0;
        fly->reverse = true;
        // The title pops in with an elastic ease, as text buttons do.
        title->pivotX = W / 2.0;
        title->pivotY = 28;
        title->x = W / 2.0;
        title->y = 38;
        title->setScale(0.1);
        auto pop = stage.juggler.tween(title.get(), 0.8, Transitions::EASE_OUT_ELASTIC);
        pop->scaleTo(*title, 1);
        stage.addChild(label("tween: easeInOut, reverse, forever", 20, 500, W * 0.6, 26, 20));

        // The render-target trail, shown by an image of the target.
        const int trailW = std::max(64, int(W * 0.36)), trailH = std::max(64, int(H * 0.36));
        Trail trail(trailW, trailH, art.get("photon"), app.renderer());
        auto trailView = std::make_shared<RenderTextureImage>(trail.texture);
        trailView->x = W - trailW - 20;
        // The 50 pixels below leave room for the caption, which starts 6 under the picture and is
        // 26 high.
        trailView->y = H - trailH - 50;
        trailView->touchable = false;
        // Two pixels larger on each side and added before the view, so only a thin border shows
        // around it.
        auto frameBox = std::make_shared<DisplayQuad>(trailW + 4, trailH + 4, 0x506070);
        frameBox->x = trailView->x - 2;
        frameBox->y = trailView->y - 2;
        stage.addChild(frameBox);
        stage.addChild(trailView);
        stage.addChild(label("render target trail", trailView->x, trailView->y + trailH + 6,
                             trailW, 26, 20));

        app.onTouch = [&stage](const TouchPoint& p) { stage.processTouch(p); };
        // Drops touches in progress when the app is deactivated, so a gem is not left in the
        // middle of a drag.
        app.onDeactivate = [&stage] { stage.cancelTouches(); };

        int drawn = 0;
        auto frame = [&](double dtMs) {
            const double dt = dtMs / 1000.0;
            // Two half steps put the photon marks closer together, so the trail has smaller gaps,
            // while the total time stays dt. Painting comes before stage.frame so that the stage
            // shows this frame's trail.
            trail.paint(dt / 2);
            trail.paint(dt / 2);
            stage.frame(dtMs);
            ++drawn;
        };
        if (headless) {
            // Stops one frame short, because the screenshot is requested before the step that
            // draws it: with 90 frames, 89 run here and the 90th is captured. A false result from
            // step also ends the loop.
            while (drawn < opt.frames - 1 && app.step(frame)) {
            }
            app.requestScreenshot(opt.screenshot);
            app.step(frame);
            std::fprintf(stderr, "saved %s after %d frames (%d draw calls in the last)\n", opt.screenshot.c_str(),
                         drawn, app.renderer().lastFrameDrawCalls());
        } else {
            app.run(frame);
        }
    }
    // The registry belongs to the class and outlives this function. The names are removed here,
    // while the App still exists, so that no glyph texture is left to be released after its GL
    // context has gone.
    TextField::unregisterBitmapFont("gothic");
    TextField::unregisterBitmapFont("gothic_ch");
    gothic.reset();
    gothicCh.reset();
    return 0;
}

}  // namespace

}  // namespace lumora
