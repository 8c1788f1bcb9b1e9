#pragma once
// One step of a photon (Photon::update), inline for the space's photon loop.
#include "game/cluster.h"
#include "game/math.h"
#include "game/photon.h"
#include "game/space.h"

namespace lumora {

inline void stepPhoton(Photon& p, Space& sp, double w, double h, int shift) {
    p.oldx = p.x;
    p.oldy = p.y;
    p.x += p.vx;
    p.y += p.vy;
    if (p.x < 0 || p.y < 0 || p.x > w || p.y > h) {
        sp.removePhoton(p);
        return;
    }
    const int ncx = math::toInt32(p.x) >> shift;
    const int ncy = math::toInt32(p.y) >> shift;
    // Between steps oldcx/oldcy always equal cx/cy (construction and every
    // step set both), so comparing with cx/cy is comparing with the old cell,
    // and the second cache line is only touched when the cell changes.
    if (ncx != p.cx || ncy != p.cy) {
        p.cx = ncx;
        p.cy = ncy;
        if (p.cluster) p.cluster->removePhoton(&p);
        p.cluster = &sp.clusters[ncx][ncy];
        p.cluster->addPhotonReusingHoles(&p);
        p.oldcx = ncx;
        p.oldcy = ncy;
    }
}

}  // namespace lumora
