// Full play-field frames at 1920 × 1080, headless: the heaviest shipped level
// (most photons made per frame) and a stress level of about 6,000 photons,
// each warmed up until its light fills the screen, beside an empty frame.
// Reports draw calls and photons per frame. Every frame waits for the GPU
// (a one-pixel read), so the time is the whole frame's.
//   bench_view [--warmup_frames=N] [google benchmark options]
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "base/clock.h"
#include "base/random.h"
#include "display/display.h"
#include "platform/app.h"
#include "view/controllers.h"
#include "view/controllers/optic_controller.h"
#include "view/game_parts.h"
#include "view/game_space.h"
#include "view/optics.h"
#include "view/render_root.h"
#include "view/space_renderer.h"
#include "view/ui_sizes.h"

#include <nlohmann/json.hpp>

using namespace lumora;

namespace {

constexpr int W = 1920, H = 1080;
int warmupFrames = 400;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string dataDirectory() {
    if (const char* d = std::getenv("LUMORA_DATA_DIR")) return d;
    return LUMORA_BENCH_DATA_DIR;
}

// The shipped level that makes the most photons a frame (emitters' flux).
std::string heaviestLevel(std::string* name) {
    std::string best;
    double bestFlux = -1;
    const std::filesystem::path dir = std::filesystem::path(dataDirectory()) / "levels";
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (e.path().extension() != ".json") continue;
        const std::string text = readFile(e.path().string());
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (!j.is_object() || !j.contains("optics") || !j["optics"].is_array()) continue;
        double flux = 0;
        for (const auto& p : j["optics"])
            if (p.value("partClassName", "") == "Emitter" && p.contains("flux") && p["flux"].is_number())
                flux += p["flux"].get<double>();
        if (flux > bestFlux) {
            bestFlux = flux;
            best = text;
            *name = e.path().filename().string();
        }
    }
    return best;
}

// The app, the tree and the space, made once for all benchmarks.
struct Scene {
    Scene() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        AppOptions o;
        o.width = W;
        o.height = H;
        o.virtualTime = true;
        o.resizable = false;
        app = std::make_unique<App>(o);
        UiSizes::compute(W, H, 96);
        space = std::make_unique<Space>(clock, rng);
        spaceBinding = std::make_unique<GameSpaceBinding>(*space);
        stage = std::make_unique<Stage>(W, H, &app->renderer());
        root = std::make_shared<RenderRoot>();
        stage->addChild(root);
        OpticController::installFactories();
        screen = std::make_shared<Sprite>();
        photons = std::make_shared<SpaceRenderer>();
        optics = std::make_shared<Optics>();
        handles = std::make_shared<Controllers>();
        screen->addChild(photons);
        screen->addChild(optics);
        screen->addChild(handles);
        root->onAdded(W, H, dataDirectory(), *space, screen);
        space->setPhotonLayer(photons.get());
        space->setControllersFocus(handles.get());
    }
    ~Scene() {
        space->setPhotonLayer(nullptr);
        space->setControllersFocus(nullptr);
        Controllers::handleFactory = nullptr;
        Controllers::draggingAreaFactory = nullptr;
        root->removeFromParent(true);
        screen.reset();
        photons.reset();
        optics.reset();
        handles.reset();
        root.reset();
        stage.reset();
        spaceBinding.reset();
        space.reset();
        app.reset();
    }

    void load(const std::string& text) {
        LevelLoader::loadFromString(*space, text);
        space->applyRandomValues();
        optics->focus();
        handles->focus();
        for (int i = 0; i < warmupFrames; ++i) frame();
    }
    void clearLevel() {
        space->reset();
        space->clearRemovePhotonsList();
        optics->reset();
        handles->reset();
    }

    // One frame as the screen root runs it, drawn and waited for.
    void frame() {
        Renderer& r = app->renderer();
        r.beginFrame();
        handles->update();
        optics->update();
        space->update();
        photons->update();
        stage->advanceTime(1.0 / 63.04);
        stage->renderFrame();
        benchmark::DoNotOptimize(r.readPixels(0, 0, 1, 1));
        r.endFrame();
    }
    void emptyFrame() {
        Renderer& r = app->renderer();
        r.beginFrame();
        r.clear(Color{0, 0, 0, 1});
        r.flush();
        benchmark::DoNotOptimize(r.readPixels(0, 0, 1, 1));
        r.endFrame();
    }

    ManualClock clock;
    Xoshiro256 rng{2026};
    std::unique_ptr<App> app;
    std::unique_ptr<Space> space;
    std::unique_ptr<GameSpaceBinding> spaceBinding;
    std::unique_ptr<Stage> stage;
    std::shared_ptr<RenderRoot> root;
    std::shared_ptr<Sprite> screen;
    std::shared_ptr<SpaceRenderer> photons;
    std::shared_ptr<Optics> optics;
    std::shared_ptr<Controllers> handles;
};

Scene& scene() {
    static Scene s;
    return s;
}

void report(benchmark::State& state, Scene& s) {
    state.counters["draw_calls"] = s.app->renderer().lastFrameDrawCalls();
    state.counters["photons"] = double(s.space->photons.size());
    state.counters["parts"] = double(s.space->optics.size());
}

void EmptyFrame(benchmark::State& state) {
    Scene& s = scene();
    s.clearLevel();
    for (auto _ : state) s.emptyFrame();
    state.counters["draw_calls"] = s.app->renderer().lastFrameDrawCalls();
}

void FullFrameHeaviestLevel(benchmark::State& state) {
    Scene& s = scene();
    std::string name;
    const std::string text = heaviestLevel(&name);
    if (text.empty()) {
        state.SkipWithError("no shipped levels found");
        return;
    }
    s.load(text);
    state.SetLabel(name);
    for (auto _ : state) s.frame();
    report(state, s);
    s.clearLevel();
}

void FullFrameStress6000(benchmark::State& state) {
    Scene& s = scene();
    s.load(readFile(LUMORA_BENCH_STRESS_LEVEL));
    state.SetLabel("stress6000.json");
    for (auto _ : state) s.frame();
    report(state, s);
    s.clearLevel();
}

BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(FullFrameHeaviestLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(FullFrameStress6000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Our own option first, the rest for the benchmark library.
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--warmup_frames=", 16) == 0) warmupFrames = std::atoi(argv[i] + 16);
        else argv[out++] = argv[i];
    }
    argc = out;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
