/*
 * Replaces the global operator new and delete with versions built on malloc and free, adding one
 * to a shared counter per request while counting is on. Array forms forward to the single-object
 * forms, so an array counts once.
 */
#include "counting_new.h"

#include <cstdlib>
#include <new>

namespace lumora::bench {
std::atomic<long long> allocations{0};
std::atomic<bool> counting{true};
}  // namespace lumora::bench

namespace {
void count() {
    // Relaxed order is enough for a tally: no other data is published through it.
    if (lumora::bench::counting.load(std::memory_order_relaxed))
        lumora::bench::allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
    count();
    // malloc(0) may return null, which would look like failure here, so zero bytes become one.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void* operator new(std::size_t n, std::align_val_t a) {
    count();
    const std::size_t al = static_cast<std::size_t>(a);
    // The size is rounded up to a multiple of the alignment: 100 bytes at 64 become 128.
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
