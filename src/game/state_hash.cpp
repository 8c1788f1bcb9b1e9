#include "game/fnv.h"
#include "game/optics/abstract_opt.h"
#include "game/optics/abstract_segm_opt.h"
#include "game/optics/receiver.h"
#include "game/space.h"

namespace lumora {

// What the player moves (each part's place, size, angle and chosen value),
// every photon and every receiver: two runs with equal hashes look and play
// the same from there on. Replays store it as their check values.
std::uint64_t Space::stateHash() const {
    Fnv1a f;
    f.u(optics.size());
    for (const AbstractOpt* p : optics) {
        f.num(p->x);
        f.num(p->y);
        f.num(p->radius);
        f.u(std::uint64_t(p->currentValueID));
        if (const AbstractSegmOpt* s = p->asSegment()) f.num(s->angle);
    }
    f.u(photons.size());
    for (const Photon* ph : photons) {
        f.num(ph->x);
        f.num(ph->y);
        f.num(ph->a);
        f.num(ph->s);
        f.u(ph->c);
    }
    for (const Receiver* r : receivers) {
        f.num(r->value);
        f.u(r->ready ? 1 : 0);
        f.u(r->broken ? 1 : 0);
    }
    return f.h;
}

}  // namespace lumora
