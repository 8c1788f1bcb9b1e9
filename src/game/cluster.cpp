/*
 * Keeps a cell's photon list with constant-time removal by storing each photon's index in its
 * clusterSlot, which compact rewrites as it closes the holes.
 */
#include "game/cluster.h"

#include "game/photon.h"

namespace lumora {

void Cluster::addPhoton(Photon* p) {
    p->clusterSlot = static_cast<std::uint32_t>(photons.size());
    photons.push_back(p);
}

void Cluster::removePhoton(Photon* p) {
    const std::size_t slot = p->clusterSlot;
    // The slot may be out of range or hold another photon, so it is checked before clearing.
    if (slot >= photons.size() || photons[slot] != p) return;
    photons[slot] = nullptr;
    ++holes;
}

void Cluster::compact() {
    if (holes == 0) return;
    std::size_t out = 0;
    for (std::size_t i = 0, n = photons.size(); i < n; ++i) {
        if (i + 8 < n && photons[i + 8]) prefetchPhotonTail(photons[i + 8]);
        Photon* p = photons[i];
        if (!p) continue;
        p->clusterSlot = static_cast<std::uint32_t>(out);
        photons[out++] = p;
    }
    photons.resize(out);
    holes = 0;
}

}  // namespace lumora
