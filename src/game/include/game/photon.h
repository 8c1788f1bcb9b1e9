#pragma once
// One particle of light. Created through Space::createPhoton (which joins its
// cluster) and then Space::addPhoton (drawing, then the photon list).
#include <cstdint>

namespace lumora {

struct Cluster;
class Space;

// What a plain step and the crossing tests touch shares the first cache line.
struct alignas(64) Photon {
    double x = 0, y = 0;        // position
    double oldx = 0, oldy = 0;  // position at the start of the last step
    double vx = 0, vy = 0;      // velocity, units per frame
    int cx = 0, cy = 0;         // current cluster column and row
    std::uint32_t c = 0;        // colour
    bool queued = false;        // (space bookkeeping) listed in Space::photonsToDestroy
    bool listed = false;        // (space bookkeeping) appended to Space::photons
    bool inUse = false;         // (space bookkeeping) handed out by the space's pool
    double a = 0;               // direction in [-pi, pi]; write through setA
    double s = 0;               // speed; write through setS
    int oldcx = 0, oldcy = 0;   // cluster at the previous step
    Cluster* cluster = nullptr;  // none for a photon destroyed at birth
    void* sprite = nullptr;      // the photon layer's drawing, if it wants one

    // Wraps into [-pi, pi] and recomputes the velocity.
    void setA(double value);
    // Keeps the direction of the current velocity, with the new speed.
    void setS(double value);
    void applyMagnetForce(double fx, double fy);
    // One step of motion in sp; leaving the space destroys the photon.
    void update(Space& sp);
    // Queues the photon for sp's next removal step.
    void destroy(Space& sp);

    // Wrapping of a direction into [-pi, pi] as setA does it.
    static double wrapAngle(double v);

    // Bookkeeping of the space; not for other code.
    std::uint32_t clusterSlot = 0;  // index in cluster->photons
    std::uint64_t listSeq = 0;      // order of listing; Space::photons is sorted by it
    // Construction: place, colour, speed and direction, one step behind,
    // into its cluster or destroyed at birth.
    void init(Space& sp, double x, double y, double a, double s, std::uint32_t c);
};

// Asks for a photon's memory ahead of use; the photon loops are bound by
// memory, not arithmetic. A hint only: it changes no result.
inline void prefetchPhoton(const Photon* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}
// The same for the bookkeeping half of the photon, about to be written.
inline void prefetchPhotonTail(const Photon* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(reinterpret_cast<const char*>(p) + 64, 1);
#else
    (void)p;
#endif
}

}  // namespace lumora
