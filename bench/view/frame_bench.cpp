// Full play-field frames at 1920 × 1080, headless: the shipped level with the
// most live photons, loaded solved, and a stress level of about 6,000
// photons, each warmed up until its light fills the screen, beside an empty
// frame. Reports draw calls, pixels filled (all quads' areas, and those drawn
// into off-screen targets), photons and heap allocations per frame. Every
// frame waits for the GPU (a one-pixel read), so the time is the whole
// frame's, measured in real time (the GPU's work is not this thread's CPU).
//   bench_view [--warmup_frames=N] [google benchmark options]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "counting_new.h"
#include "base/random.h"
#include "display/display.h"
#include "platform/app.h"
#include "view/controllers.h"
#include "view/controllers/optic_controller.h"
#include "view/game_parts.h"
#include "game/space.h"
#include "view/optics.h"
#include "view/render_root.h"
#include "view/space_renderer.h"
#include "view/ui_sizes.h"

#include <nlohmann/json.hpp>

using lumora::bench::allocations;

using namespace lumora;

namespace {

constexpr int W = 1920, H = 1080;
constexpr int kDrawnWarmup = 40;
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

// Frames the core alone runs on each shipped level to find the busiest.
constexpr int kSelectFrames = 300;

// The shipped level with the most live photons after kSelectFrames frames of
// the core alone (no drawing), loaded solved as it ships.
std::string busiestLevel(std::uint32_t w, std::uint32_t h, std::string* name, std::size_t* livePhotons) {
    std::string best;
    std::size_t bestCount = 0;
    const std::filesystem::path dir = std::filesystem::path(dataDirectory()) / "levels";
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (e.path().extension() != ".json") continue;
        const std::string text = readFile(e.path().string());
        Xoshiro256 rng{2026};
        Space space(rng);
        space.init(w, h);
        try {
            LevelLoader::loadFromString(space, text);
        } catch (const std::exception&) {
            continue;
        }
        for (int i = 0; i < kSelectFrames; ++i) space.update();
        if (best.empty() || space.photons.size() > bestCount) {
            bestCount = space.photons.size();
            best = text;
            *name = e.path().filename().string();
        }
    }
    *livePhotons = bestCount;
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
        space = std::make_unique<Space>(rng);
        stage = std::make_unique<Stage>(W, H, &app->renderer());
        root = std::make_shared<RenderRoot>();
        stage->addChild(root);
        OpticController::installFactories();
        screen = std::make_shared<Sprite>();
        photons = std::make_shared<SpaceRenderer>(space.get());
        optics = std::make_shared<Optics>(space.get());
        handles = std::make_shared<Controllers>(space.get());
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
        space.reset();
        app.reset();
    }

    // Loads the level as it ships (solved), or scrambled as the player finds
    // it, and warms it up; once: the benchmark library calls a benchmark
    // more than once while it sizes the run.
    void load(const std::string& name, const std::string& text, bool scramble) {
        if (loaded == name) return;
        clearLevel();
        loaded = name;
        LevelLoader::loadFromString(*space, text);
        if (scramble) space->applyRandomValues();
        optics->focus();
        handles->focus();
        // The core alone until the light is spread, then drawn frames
        // until the trails are as bright as they get (0.93 a paint).
        for (int i = 0; i < warmupFrames; ++i) {
            if (i + kDrawnWarmup >= warmupFrames) frame();
            else coreFrame();
        }
    }
    void coreFrame() {
        handles->update();
        optics->update();
        space->update();
    }
    void clearLevel() {
        loaded.clear();
        space->reset();
        space->clearRemovePhotonsList();
        optics->reset();
        handles->reset();
    }

    static void waitForGpu(Renderer& r) {
        lumora::bench::counting = false;
        benchmark::DoNotOptimize(r.readPixels(0, 0, 1, 1));
        lumora::bench::counting = true;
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
        waitForGpu(r);
        r.endFrame();
    }
    void emptyFrame() {
        Renderer& r = app->renderer();
        r.beginFrame();
        r.clear(Color{0, 0, 0, 1});
        r.flush();
        waitForGpu(r);
        r.endFrame();
    }

    Xoshiro256 rng{2026};
    std::string loaded;  // the level warmed up, if any
    std::unique_ptr<App> app;
    std::unique_ptr<Space> space;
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

// The last run's heap allocations per frame, by benchmark, for the summary.
std::map<std::string, double>& allocsPerFrame() {
    static std::map<std::string, double> m;
    return m;
}

// The last run's median frame in milliseconds, by benchmark, for the summary.
std::map<std::string, double>& medianFrameMs() {
    static std::map<std::string, double> m;
    return m;
}

// Runs the timed frames, counting the heap allocations they make.
template <typename F>
void timeFrames(benchmark::State& state, const char* name, F&& frame) {
    std::vector<double> ms;
    ms.reserve(1 << 16);
    const long long before = allocations.load();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        if (ms.size() < ms.capacity())
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    if (!ms.empty()) {
        std::nth_element(ms.begin(), ms.begin() + std::ptrdiff_t(ms.size() / 2), ms.end());
        medianFrameMs()[name] = ms[ms.size() / 2];
    }
    const double perFrame = double(allocations.load() - before) / double(state.iterations());
    state.counters["allocs_per_frame"] = perFrame;
    allocsPerFrame()[name] = perFrame;
}

void report(benchmark::State& state, Scene& s) {
    state.counters["draw_calls"] = s.app->renderer().lastFrameDrawCalls();
    // Pixels the frame's quads cover, in millions: the rasteriser's work.
    const FillStats& fill = s.app->renderer().lastFrameFilled();
    state.counters["fill_Mpx"] = fill.total() / 1e6;
    state.counters["fill_targets_Mpx"] = fill.targets / 1e6;
    state.counters["photons"] = double(s.space->photons.size());
    state.counters["parts"] = double(s.space->optics.size());
}

void EmptyFrame(benchmark::State& state) {
    Scene& s = scene();
    s.clearLevel();
    timeFrames(state, "EmptyFrame", [&] { s.emptyFrame(); });
    state.counters["draw_calls"] = s.app->renderer().lastFrameDrawCalls();
}

// The busiest shipped level, solved, with its trails at `trailScale` of the
// screen's resolution.
void busiestLevelFrames(benchmark::State& state, const char* name, double trailScale, const char* label) {
    Scene& s = scene();
    // Found once: every repetition runs the same level.
    static std::string level;
    static std::size_t live = 0;
    static const std::string text = busiestLevel(s.space->w, s.space->h, &level, &live);
    if (text.empty()) {
        state.SkipWithError("no shipped levels found");
        return;
    }
    s.load(level, text, false);
    s.photons->setTrailScale(trailScale);
    state.SetLabel(level + label);
    timeFrames(state, name, [&] { s.frame(); });
    report(state, s);
    s.photons->setTrailScale(1);
}

void FullFrameBusiestLevel(benchmark::State& state) {
    busiestLevelFrames(state, "FullFrameBusiestLevel", 1, " (solved)");
}

// The same at the lower trail resolution the game drops to when its frames
// run slow (SpaceRenderer::adaptiveTrails).
void FullFrameBusiestLevelLowTrail(benchmark::State& state) {
    busiestLevelFrames(state, "FullFrameBusiestLevelLowTrail", SpaceRenderer::LOW_TRAIL_SCALE,
                       " (solved, trails at half resolution)");
}

void FullFrameStress6000(benchmark::State& state) {
    Scene& s = scene();
    s.load("stress6000.json", readFile(LUMORA_BENCH_STRESS_LEVEL), true);
    state.SetLabel("stress6000.json");
    timeFrames(state, "FullFrameStress6000", [&] { s.frame(); });
    report(state, s);
}

// The yardstick for a frame's fill: blended textured quads covering 6.6 Mpx
// (the busiest level's fill at 1920 x 1080 before the trail work), drawn in
// a handful of full-width quads of the photon texture. No game frame that
// fills as much can be faster on the same GL; run in the same process, its
// time is what the busiest level's frame is judged against.
constexpr double kYardstickPx = 6.6e6;

void FillYardstick(benchmark::State& state) {
    Scene& s = scene();
    s.clearLevel();
    const TextureRegion* tex = RenderRoot::getTexture("white");
    if (!tex || tex->w <= 0 || tex->h <= 0) {
        state.SkipWithError("no photon texture");
        return;
    }
    Renderer& r = s.app->renderer();
    timeFrames(state, "FillYardstick", [&] {
        r.beginFrame();
        r.clear(Color{0, 0, 0, 1});
        for (double left = kYardstickPx; left > 0.5;) {
            const double px = std::min(left, double(W) * H);
            const float h = float(px / W);
            r.drawRegion(*tex, Affine::scaling(W / tex->w, h / tex->h), Color{0.5f, 0.5f, 0.5f, 0.5f},
                         BlendMode::Normal);
            left -= px;
        }
        r.flush();
        Scene::waitForGpu(r);
        r.endFrame();
    });
    state.counters["draw_calls"] = r.lastFrameDrawCalls();
    state.counters["fill_Mpx"] = r.lastFrameFilled().total() / 1e6;
}

// Real time: the frame waits for the GPU, which is not this thread's CPU time.
BENCHMARK(FillYardstick)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FullFrameBusiestLevel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FullFrameBusiestLevelLowTrail)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FullFrameStress6000)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    std::printf("\nHeap allocations per frame, steady state (goal 0 in the play field):\n");
    for (const auto& [name, n] : allocsPerFrame()) std::printf("  %-24s %8.2f\n", name.c_str(), n);
    const auto& med = medianFrameMs();
    if (med.count("FillYardstick") && med.count("FullFrameBusiestLevel")) {
        const double y = med.at("FillYardstick"), f = med.at("FullFrameBusiestLevel");
        std::printf("\nMedian frame: busiest level %.2f ms, yardstick (%.1f Mpx blended) %.2f ms: %.2f x [<=1]\n", f,
                    kYardstickPx / 1e6, y, y > 0 ? f / y : 0.0);
        if (med.count("FullFrameBusiestLevelLowTrail")) {
            const double l = med.at("FullFrameBusiestLevelLowTrail");
            std::printf("  with trails at half resolution %.2f ms: %.2f x\n", l, y > 0 ? l / y : 0.0);
        }
    }
    benchmark::Shutdown();
    return 0;
}
