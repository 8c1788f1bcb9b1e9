// The photon paint at the renderer's level, without the display tree: what
// the GLES work itself costs on this machine. One frame = the 7 % black
// rectangle plus `photons` additive 8 × 8 images, painted twice into a
// persistent 1024 × 768 target, then the target shown on the screen. Each
// frame ends with a one-pixel read so the GPU work is inside the time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/app.h"

namespace lumora {
namespace {

constexpr int W = 1024, H = 768;

struct Photon {
    float x, y, a, s;
};

struct Scene {
    std::unique_ptr<App> app;
    std::unique_ptr<RenderTarget> trail;
    TextureRegion photon;
    std::vector<Photon> photons;

    explicit Scene(int count) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        AppOptions o;
        o.width = W;
        o.height = H;
        o.virtualTime = true;
        o.resizable = false;
        app = std::make_unique<App>(o);
        // A soft round 8 × 8 dot, premultiplied.
        Image img;
        img.width = img.height = 8;
        img.rgba.resize(8 * 8 * 4);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const float d = std::hypot(x - 3.5f, y - 3.5f) / 4.0f;
                const auto v = std::uint8_t(255 * std::max(0.0f, 1 - d));
                std::uint8_t* p = img.pixel(x, y);
                p[0] = p[1] = p[2] = p[3] = v;
            }
        photon = TextureRegion::whole(Texture::fromImage(img), "white");
        trail = std::make_unique<RenderTarget>(W, H);
        for (int i = 0; i < count; ++i)
            photons.push_back(Photon{float(i % W), float((i * 7) % H), float(i) * 0.618f, 6});
    }
    ~Scene() {
        trail.reset();
        photon = TextureRegion{};
    }

    void paint(Renderer& r) {
        r.pushTarget(*trail);
        r.fillRect(W, H, Affine{}, premultiplied(0x000000, 0.07f));
        const Color colours[3] = {premultiplied(0xFF1111), premultiplied(0x11FF11), premultiplied(0x1111FF)};
        for (std::size_t i = 0; i < photons.size(); ++i) {
            Photon& p = photons[i];
            p.x += std::cos(p.a) * p.s;
            p.y += std::sin(p.a) * p.s;
            if (p.x < 0 || p.x > W || p.y < 0 || p.y > H) p.x = W / 2, p.y = H / 2;
            // Centred, turned along the flight, stretched by speed.
            const Affine m = Affine::translation(p.x, p.y) * Affine::rotation(p.a) *
                             Affine::scaling(p.s * 0.5f + 1, 1) * Affine::translation(-4, -4);
            r.drawRegion(photon, m, colours[i % 3], BlendMode::Add);
        }
        r.popTarget();
    }
};

void BM_RendererPhotonFrame(benchmark::State& state) {
    Scene s(int(state.range(0)));
    Renderer& r = s.app->renderer();
    int perPaint = 0;
    for (auto _ : state) {
        r.beginFrame();
        r.clear(Color{0, 0, 0, 1});
        const int before = r.drawCalls();
        s.paint(r);
        perPaint = r.drawCalls() - before;
        s.paint(r);
        r.drawRegion(s.trail->region(), Affine{}, Color{}, BlendMode::Add);
        (void)r.readPixels(0, 0, 1, 1);
        r.endFrame();
    }
    state.counters["drawCallsPerPaint"] = perPaint;
    state.counters["drawCallsPerFrame"] = r.lastFrameDrawCalls();
}
BENCHMARK(BM_RendererPhotonFrame)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RendererEmptyFrame(benchmark::State& state) {
    Scene s(0);
    Renderer& r = s.app->renderer();
    for (auto _ : state) {
        r.beginFrame();
        r.clear(Color{0, 0, 0, 1});
        (void)r.readPixels(0, 0, 1, 1);
        r.endFrame();
    }
    state.counters["drawCallsPerFrame"] = r.lastFrameDrawCalls();
}
BENCHMARK(BM_RendererEmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lumora

BENCHMARK_MAIN();
