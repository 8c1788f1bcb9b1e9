#pragma once
// One 64 x 64 cell of the space grid and the photons whose current cell it is.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumora {

struct Photon;

struct Cluster {
    Cluster(int x_, int y_) : x(x_), y(y_) {}

    int x, y;  // column and row
    // In order of arrival. Removal leaves a nullptr hole (so it costs O(1));
    // the removal step squeezes the holes out once they are a fair share of
    // the list. Readers skip nullptr entries.
    std::vector<Photon*> photons;
    std::size_t holes = 0;

    void addPhoton(Photon* p);
    // The same, but first squeezes out holes instead of growing a full list.
    // Only for the photon step, when no part walks the list.
    void addPhotonReusingHoles(Photon* p) {
        if (holes > 0 && photons.size() == photons.capacity()) compact();
        addPhoton(p);
    }
    // A photon that is not in the list leaves it unchanged.
    void removePhoton(Photon* p);
    // Live photons in the list.
    std::size_t size() const { return photons.size() - holes; }
    // Squeezes out the holes, keeping the order.
    void compact();
    // Compacts when holes make up more than a quarter of the list.
    void tidy() {
        if (holes * 4 > photons.size()) compact();
    }
};

}  // namespace lumora
