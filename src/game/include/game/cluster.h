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
    // holes are squeezed out at the end of each removal step, so parts never
    // see one. Between updates the list has no holes.
    std::vector<Photon*> photons;
    std::size_t holes = 0;

    void addPhoton(Photon* p);
    // A photon that is not in the list leaves it unchanged.
    void removePhoton(Photon* p);
    // Live photons in the list.
    std::size_t size() const { return photons.size() - holes; }
    // Squeezes out the holes, keeping the order.
    void compact();
};

}  // namespace lumora
