#include <algorithm>

#include "base/random.h"
#include "game/fnv.h"
#include "game/optics/abstract_opt.h"
#include "game/optics/abstract_segm_opt.h"
#include "game/optics/emitter.h"
#include "game/optics/receiver.h"
#include "game/space.h"

namespace lumora {

// What the player moves (each part's place, size, angle and chosen value),
// the emitters' switches, every photon, every receiver, the pending timers
// and the state of both random sources: two runs with equal hashes look and
// play the same from there on. Replays store it as their check values.
std::uint64_t Space::stateHash() const {
    Fnv1a f;
    f.u(optics.size());
    for (const AbstractOpt* p : optics) {
        f.num(p->x);
        f.num(p->y);
        f.num(p->radius);
        f.u(std::uint64_t(p->currentValueID));
        if (const AbstractSegmOpt* s = p->asSegment()) f.num(s->angle);
        if (const auto* e = dynamic_cast<const Emitter*>(p)) f.u(e->enabled ? 1 : 0);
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
    // What the coming steps will draw and when the timers will run.
    f.u(timers_.size());
    for (const StepTimer& t : timers_) {
        const auto at = std::find(optics.begin(), optics.end(), t.owner);
        f.u(at == optics.end() ? ~std::uint64_t(0) : std::uint64_t(at - optics.begin()));
        f.u(t.due - steps_);
        f.u(t.period);
    }
    f.u(std::uint64_t(randomTable.randomCount));
    f.u(random_->stateDigest());
    return f.h;
}

}  // namespace lumora
