#pragma once
// Every heap allocation of a benchmark's process is counted (the global
// operator new is replaced), so a benchmark can show what a step allocates.
#include <atomic>

namespace lumora::bench {

// Allocations made while `counting` is on.
extern std::atomic<long long> allocations;
// Off while the benchmark does its own work (a pixel read that waits for the GPU).
extern std::atomic<bool> counting;

}  // namespace lumora::bench
