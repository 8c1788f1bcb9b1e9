// Space::update on a stress level (about 10,000 live photons, 20 parts of
// mixed kinds), against the floor (only moving the photons) and against the
// same level without the cluster grid. Also counts heap allocations per
// update once the light has settled. A summary with the ratios follows the
// benchmark table.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <numbers>

#include "base/clock.h"
#include "base/random.h"
#include "game/game.h"

namespace {
std::atomic<long long> g_allocs{0};
}  // namespace

// Every heap allocation of the process is counted.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void* operator new(std::size_t n, std::align_val_t a) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    const std::size_t al = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace lumora {
namespace {

constexpr double PI = std::numbers::pi;

struct Stress {
    ManualClock clock;
    Xoshiro256 rng{2024};
    Space space{clock, rng};

    explicit Stress(bool grid) {
        space.init(1024, 768);
        space.useClusterGrid = grid;
        auto add = [&](auto part) { space.addOpticPart(std::move(part)); };
        // Four broad emitters: 32 photons per frame between them.
        add(std::make_unique<Emitter>(20, 200, 60, -PI / 2, 0.04, 3, Space::WHITE, 8));
        add(std::make_unique<Emitter>(20, 550, 60, -PI / 2, 0.04, 3.5, Space::WHITE, 8));
        add(std::make_unique<Emitter>(500, 20, 60, 0, 0.04, 4, Space::WHITE, 8));
        add(std::make_unique<Emitter>(700, 750, 60, PI, 0.04, 3, Space::RED, 8));
        // Sixteen parts of every other kind, scattered over the field.
        add(std::make_unique<Mirror>(300, 150, 30, 0.4, Mirror::BACK_TRANSPARENT));
        add(std::make_unique<Mirror>(850, 600, 30, 1.2, Mirror::BACK_BLACK));
        add(std::make_unique<Lens>(420, 420, 30, 1.4, 0.5));
        add(std::make_unique<LensMirror>(950, 250, 30, 2.0, 0.3, Mirror::BACK_TRANSPARENT));
        add(std::make_unique<Prism>(200, 600, 30, 1.5, 0.4, 65535));
        add(std::make_unique<Prism>(650, 300, 30, 0.7, 0.3, 6.67));
        add(std::make_unique<Luminophore>(550, 500, 30, 2.5, Space::GREEN, 0.05));
        add(std::make_unique<ColorFilter>(800, 450, 30, 0.3, Space::BLUE, 0));
        add(std::make_unique<Moderator>(350, 650, 30, 1.0, 1.3));
        add(std::make_unique<Stabilisator>(150, 350, 30, 0.2, 4));
        add(std::make_unique<Director>(600, 150, 30, 0.9, 0.5, true));
        add(std::make_unique<SegmentBlackBody>(950, 700, 30, 0.8, true));
        add(std::make_unique<Magnet>(500, 350, 45, 0.05));
        add(std::make_unique<RoundBlackBody>(1000, 60, 25));
        add(std::make_unique<Receiver>(900, 100, 30, Space::WHITE, 100, true));
        add(std::make_unique<Receiver>(300, 400, 30, Space::GREEN, 20, false));
        for (int i = 0; i < 2500; ++i) step();
    }
    void step() {
        space.update();
        clock.advance(20);
    }
};

struct Result {
    double nsPerPhoton = 0;
    double photons = 0;
    double allocsPerUpdate = 0;
} g_update, g_floor, g_nogrid;

void record(benchmark::State& state, Result& out, double photonUpdates, long long allocs) {
    // With repetitions the last run's counts stand; they hardly differ.
    out.photons = photonUpdates / double(state.iterations());
    out.allocsPerUpdate = double(allocs) / double(state.iterations());
    state.counters["photons"] = out.photons;
    // Seconds per (1e-9 photon updates): nanoseconds per photon per update.
    state.counters["ns_per_photon"] =
        benchmark::Counter(photonUpdates * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_update"] = out.allocsPerUpdate;
}

void runUpdate(benchmark::State& state, bool grid, Result& out) {
    Stress s(grid);
    double photonUpdates = 0;
    const long long before = g_allocs.load();
    for (auto _ : state) {
        photonUpdates += double(s.space.photons.size());
        s.step();
    }
    record(state, out, photonUpdates, g_allocs.load() - before);
}

void BM_SpaceUpdate(benchmark::State& state) { runUpdate(state, true, g_update); }
void BM_SpaceUpdateNoGrid(benchmark::State& state) { runUpdate(state, false, g_nogrid); }

// The floor: only the photon step (the same code as update's) and the
// removal step. Between steps, outside the timing, every velocity is
// reversed, so the photons swing back and forth and stay on the field.
void BM_MovePhotonsOnly(benchmark::State& state) {
    Stress s(true);
    double photonUpdates = 0;
    long long allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (Photon* p : s.space.photons) {
            p->vx = -p->vx;
            p->vy = -p->vy;
        }
        state.ResumeTiming();
        const long long before = g_allocs.load();
        photonUpdates += double(s.space.photons.size());
        s.space.movePhotons();
        s.space.clearRemovePhotonsList();
        allocs += g_allocs.load() - before;
    }
    record(state, g_floor, photonUpdates, allocs);
}

// Medians of a few repetitions: the machine may be busy with other work.
BENCHMARK(BM_SpaceUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_MovePhotonsOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_SpaceUpdateNoGrid)->Unit(benchmark::kMicrosecond)->Repetitions(5);

class Keeper : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            Result* out = r.benchmark_name().find("NoGrid") != std::string::npos ? &g_nogrid
                          : r.benchmark_name().find("MovePhotons") != std::string::npos ? &g_floor
                                                                                      : &g_update;
            auto it = r.counters.find("ns_per_photon");
            if (it == r.counters.end()) continue;
            // The median when there are repetitions, else the single run.
            if (r.aggregate_name == "median" || (r.aggregate_name.empty() && out->nsPerPhoton == 0))
                out->nsPerPhoton = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace
}  // namespace lumora

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    lumora::Keeper reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    using lumora::g_floor;
    using lumora::g_nogrid;
    using lumora::g_update;
    std::printf("\nSpace.update on the stress level (%.0f live photons, 20 parts):\n", g_update.photons);
    std::printf("  update          %8.2f ns per photon per update, %.4f heap allocations per update\n",
                g_update.nsPerPhoton, g_update.allocsPerUpdate);
    std::printf("  move only       %8.2f ns per photon per update (the floor)\n", g_floor.nsPerPhoton);
    std::printf("  without grid    %8.2f ns per photon per update\n", g_nogrid.nsPerPhoton);
    if (g_floor.nsPerPhoton > 0 && g_update.nsPerPhoton > 0) {
        std::printf("  update / floor  %8.2f  (target <= 5)\n", g_update.nsPerPhoton / g_floor.nsPerPhoton);
        std::printf("  no grid / update%8.2f  (target >= 5)\n", g_nogrid.nsPerPhoton / g_update.nsPerPhoton);
    }
    benchmark::Shutdown();
    return 0;
}
