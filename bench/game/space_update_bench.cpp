// Space::update on a stress level (about 10,000 live photons, 20 parts of
// mixed kinds), against the floor (only moving the photons) and against the
// same level without the cluster grid. Also counts heap allocations per
// update once the light has settled. A summary with the ratios follows the
// benchmark table.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <memory>
#include <new>
#include <numbers>

#include "base/clock.h"
#include "counting_new.h"
#include "base/random.h"
#include "game/game.h"

using lumora::bench::allocations;

namespace lumora {
namespace {

constexpr double PI = std::numbers::pi;

// Emitter flux is scaled by `scale`: 1 gives about 10,000 live photons,
// 3, 10 and 30 about 30 k, 100 k and 300 k.
struct Stress {
    Xoshiro256 rng{2024};
    Space space{rng};

    Stress(bool grid, std::uint32_t scale) {
        space.init(1024, 768);
        space.setStepRate(50);
        space.useClusterGrid = grid;
        auto add = [&](auto part) { space.addOpticPart(std::move(part)); };
        // Four broad emitters: 32 photons per frame between them at scale 1.
        const std::uint32_t f = 8 * scale;
        add(std::make_unique<Emitter>(20, 200, 60, -PI / 2, 0.04, 3, Space::WHITE, f));
        add(std::make_unique<Emitter>(20, 550, 60, -PI / 2, 0.04, 3.5, Space::WHITE, f));
        add(std::make_unique<Emitter>(500, 20, 60, 0, 0.04, 4, Space::WHITE, f));
        add(std::make_unique<Emitter>(700, 750, 60, PI, 0.04, 3, Space::RED, f));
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
    void step() { space.update(); }
};

struct Result {
    double nsPerPhoton = 0;
    double photons = 0;
    double allocsPerUpdate = 0;
};

// One size of the stress level: the full update and the floor beside it.
struct Size {
    std::uint32_t scale;
    const char* name;
    bool smoke;  // also in the short run of the test suite
    Result update, floor;
};
Size g_sizes[] = {
    {1, "10k", true, {}, {}},
    {3, "30k", false, {}, {}},
    {10, "100k", false, {}, {}},
    {30, "300k", false, {}, {}},
};
Result g_nogrid;

// The warmed-up levels, made once per size for its update and floor runs
// (the big ones take seconds to fill).
Stress& stressFor(std::uint32_t scale) {
    static std::unique_ptr<Stress> made[64];
    if (!made[scale]) made[scale] = std::make_unique<Stress>(true, scale);
    return *made[scale];
}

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

void runUpdate(benchmark::State& state, Stress& s, Result& out) {
    double photonUpdates = 0;
    const long long before = allocations.load();
    for (auto _ : state) {
        photonUpdates += double(s.space.photons.size());
        s.step();
    }
    record(state, out, photonUpdates, allocations.load() - before);
}

void spaceUpdate(benchmark::State& state, Size* size) { runUpdate(state, stressFor(size->scale), size->update); }

void spaceUpdateNoGrid(benchmark::State& state) {
    Stress s(false, 1);
    runUpdate(state, s, g_nogrid);
}

// The floor: only the photon step (the same code as update's) and the
// removal step. Between steps, outside the timing, every velocity is
// reversed, so the photons swing back and forth and stay on the field.
void movePhotonsOnly(benchmark::State& state, Size* size) {
    Stress& s = stressFor(size->scale);
    double photonUpdates = 0;
    long long allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (Photon* p : s.space.photons) {
            p->vx = -p->vx;
            p->vy = -p->vy;
        }
        state.ResumeTiming();
        const long long before = allocations.load();
        photonUpdates += double(s.space.photons.size());
        s.space.movePhotons();
        s.space.clearRemovePhotonsList();
        allocs += allocations.load() - before;
    }
    record(state, size->floor, photonUpdates, allocs);
}

Result* resultFor(const std::string& name) {
    if (name.find("NoGrid") != std::string::npos) return &g_nogrid;
    for (Size& z : g_sizes) {
        if (name.find(std::string("/") + z.name) == std::string::npos) continue;
        return name.find("MovePhotons") != std::string::npos ? &z.floor : &z.update;
    }
    return nullptr;
}

class Keeper : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            Result* out = resultFor(r.run_name.function_name);
            auto it = r.counters.find("ns_per_photon");
            if (!out || it == r.counters.end()) continue;
            // The median when there are repetitions, else the single run.
            if (r.aggregate_name == "median" || (r.aggregate_name.empty() && out->nsPerPhoton == 0))
                out->nsPerPhoton = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void printSummary() {
    const Size& base = g_sizes[0];
    std::printf("\nSpace.update on the stress level (20 parts), goals in brackets:\n");
    std::printf("  %-5s %9s %12s %12s %14s %12s\n", "size", "photons", "update ns", "floor ns", "update/floor",
                "ns / at 10k");
    for (const Size& z : g_sizes) {
        if (z.update.nsPerPhoton <= 0) continue;
        const double ratio = z.floor.nsPerPhoton > 0 ? z.update.nsPerPhoton / z.floor.nsPerPhoton : 0;
        const double growth = base.update.nsPerPhoton > 0 ? z.update.nsPerPhoton / base.update.nsPerPhoton : 0;
        std::printf("  %-5s %9.0f %12.2f %12.2f %8.2f [<=2] %6.2f [<=1.3]\n", z.name, z.update.photons,
                    z.update.nsPerPhoton, z.floor.nsPerPhoton, ratio, growth);
    }
    std::printf("  heap allocations per update at 10k: %.4f [0]\n", base.update.allocsPerUpdate);
    if (g_nogrid.nsPerPhoton > 0 && base.update.nsPerPhoton > 0)
        std::printf("  without grid %.2f ns per photon: %.2f x the grid's [>=5]\n", g_nogrid.nsPerPhoton,
                    g_nogrid.nsPerPhoton / base.update.nsPerPhoton);
}

}  // namespace
}  // namespace lumora

int main(int argc, char** argv) {
    // --smoke: only the 10k runs, for the test suite.
    bool smoke = false;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) smoke = true;
        else argv[out++] = argv[i];
    }
    argc = out;
    using namespace lumora;
    // Medians of a few repetitions: the machine may be busy with other work.
    for (Size& z : g_sizes) {
        if (smoke && !z.smoke) continue;
        benchmark::RegisterBenchmark((std::string("BM_SpaceUpdate/") + z.name).c_str(), spaceUpdate, &z)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5);
        benchmark::RegisterBenchmark((std::string("BM_MovePhotonsOnly/") + z.name).c_str(), movePhotonsOnly, &z)
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5);
    }
    benchmark::RegisterBenchmark("BM_SpaceUpdateNoGrid/10k", spaceUpdateNoGrid)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Keeper reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary();
    benchmark::Shutdown();
    return 0;
}
