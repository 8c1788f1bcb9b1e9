// Frame time of the photon layer: 5,000 additive photon-sized images under a
// 7 % black rectangle, painted twice a frame into a persistent 1024 × 768
// render texture that an image shows on the stage, beside an empty frame.
// Each frame ends with a one-pixel read so the GPU work is inside the time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "display/display.h"
#include "platform/app.h"

namespace lumora {
namespace {

constexpr int W = 1024, H = 768;

struct Scene {
    std::unique_ptr<App> app;
    std::shared_ptr<Texture> tex;
    TextureRegion photon;
    std::unique_ptr<Stage> stage;
    std::shared_ptr<RenderTexture> rt;
    std::shared_ptr<Sprite> images;
    std::vector<std::shared_ptr<DisplayImage>> photons;

    explicit Scene(int count) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        AppOptions o;
        o.width = W;
        o.height = H;
        o.virtualTime = true;
        o.resizable = false;
        app = std::make_unique<App>(o);
        Image img;
        img.width = img.height = 16;
        img.rgba.assign(16 * 16 * 4, 255);
        tex = Texture::fromImage(img);
        photon = TextureRegion::whole(tex, "white");
        photon.w = photon.h = photon.frameW = photon.frameH = 8;  // an 8 × 8 frame of a larger texture
        stage = std::make_unique<Stage>(W, H, &app->renderer());
        rt = std::make_shared<RenderTexture>(W, H, true, 1, &app->renderer());
        images = std::make_shared<Sprite>();
        auto black = std::make_shared<DisplayQuad>(W, H, 0x000000);
        black->alpha = 0.07;
        images->addChild(black);
        for (int i = 0; i < count; ++i) {
            auto p = std::make_shared<DisplayImage>(&photon);
            p->pivotX = p->pivotY = 4;
            p->blendMode = BlendMode::Add;
            p->color = (i % 3 == 0) ? 0xFF1111 : (i % 3 == 1) ? 0x11FF11 : 0x1111FF;
            photons.push_back(p);
            images->addChild(p);
        }
        stage->addChild(std::make_shared<RenderTextureImage>(rt));
    }

    void move(int frame) {
        for (std::size_t i = 0; i < photons.size(); ++i) {
            auto& p = *photons[i];
            const double a = double(i) * 0.618 + frame * 0.01;
            p.x = W / 2 + std::cos(a) * (50 + double(i % 400));
            p.y = H / 2 + std::sin(a * 1.3) * (30 + double(i % 300));
            p.rotation = a;
            p.scaleX = 3 * 0.5 + 1;
        }
    }

    void sync() { (void)app->renderer().readPixels(0, 0, 1, 1); }
};

void BM_PhotonFrame(benchmark::State& state) {
    Scene s(int(state.range(0)));
    Renderer& r = s.app->renderer();
    int frame = 0;
    int perPaint = 0;
    for (auto _ : state) {
        r.beginFrame();
        s.move(frame++);
        const int before = r.drawCalls();
        s.rt->draw(*s.images);
        perPaint = r.drawCalls() - before;
        s.rt->draw(*s.images);
        s.stage->renderFrame();
        s.sync();
        r.endFrame();
    }
    state.counters["drawCallsPerPaint"] = perPaint;
    state.counters["drawCallsPerFrame"] = r.lastFrameDrawCalls();
}
BENCHMARK(BM_PhotonFrame)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& state) {
    Scene s(0);
    Renderer& r = s.app->renderer();
    for (auto _ : state) {
        r.beginFrame();
        s.stage->renderFrame();
        s.sync();
        r.endFrame();
    }
    state.counters["drawCallsPerFrame"] = r.lastFrameDrawCalls();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

// The tree walk alone (no GL): how much of a paint is the display tree's own work.
void BM_TreeWalkOnly(benchmark::State& state) {
    Scene s(5000);
    int frame = 0;
    for (auto _ : state) {
        s.move(frame++);
        Rectangle b = s.images->getBounds(s.images.get());
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_TreeWalkOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumora

BENCHMARK_MAIN();
