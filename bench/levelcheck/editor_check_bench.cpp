// The level editor's CHECK (the checker's quick set) on shipped levels of
// every size class, at a landscape and an upright screen. The editor aims at
// 5 s on a phone-class browser; a desktop core runs several times faster, so
// this prints each level's time and the slowest, to be read against 1 s here.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quick_check.h"

namespace lumora::levels {
namespace {

// A small level, mid-sized ones and the busiest packs' levels.
const int LEVELS[] = {2, 40, 80, 120, 150, 159};

LevelInput input(int id) {
    std::ifstream in(std::string(LUMORA_BENCH_LEVELS_DIR) + "/level" + std::to_string(id) + ".json");
    std::stringstream s;
    s << in.rdbuf();
    LevelInput l;
    l.name = "level" + std::to_string(id);
    l.id = id;
    l.text = s.str();
    return l;
}

struct Screen {
    SpaceSize size;
    ScreenSize screen;
};
const Screen SCREENS[] = {{{1024, 768}, {1024, 768, 96}}, {{720, 1280}, {720, 1280, 96}}};

void BM_EditorCheck(benchmark::State& state) {
    const LevelInput level = input(LEVELS[state.range(0)]);
    const Screen& s = SCREENS[state.range(1)];
    for (auto _ : state) benchmark::DoNotOptimize(quickCheck(level, s.size, s.screen));
    state.SetLabel(level.name + " " + s.size.text());
}
BENCHMARK(BM_EditorCheck)
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(std::size(LEVELS)) - 1, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace lumora::levels

int main(int argc, char** argv) {
    bool smoke = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) smoke = true;
        else args.push_back(argv[i]);
    }
    int n = int(args.size());
    if (smoke) {
        // One small level at one size: the benchmark builds and runs.
        const auto t0 = std::chrono::steady_clock::now();
        const auto figures = lumora::levels::quickCheck(lumora::levels::input(2), {1024, 768}, {1024, 768, 96});
        std::printf("editor check of level2: %zu figures in %.2f s\n", figures.size(),
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        return figures.size() == 6 ? 0 : 1;
    }
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
