#include "game/space.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "base/random.h"
#include "game/math.h"
#include "game/optics/abstract_opt.h"
#include "game/optics/abstract_segm_opt.h"
#include "game/optics/emitter.h"
#include "game/optics/receiver.h"
#include "photon_step.h"

namespace lumora {

namespace {
constexpr std::size_t PHOTON_CHUNK = 4096;
}  // namespace

Space::Space(Random& random)
    : random_(&random),
      photonLayer_(&nullLayer_),
      sounds_(&nullSounds_),
      emission_(&nullEmission_),
      focus_(&nullFocus_) {
    randomTable.fill(random);
}

Space::~Space() {
    // Parts go first, while the timers they may hold are still listed.
    for (AbstractOpt* p : optics) p->detach();
    // These lists hold plain pointers into owned_, so they are emptied before the parts themselves
    // are destroyed.
    optics.clear();
    receivers.clear();
    owned_.clear();
}

void Space::init(std::uint32_t w_, std::uint32_t h_) {
    // Photons point into the old grid: drop them at once (queued ones that
    // were never listed first, while `listed` still tells them apart).
    for (Photon* p : photonsToDestroy)
        if (!p->listed) releasePhoton(p);
    for (Photon* p : photons) {
        photonLayer_->removePhotonSprite(*p);
        releasePhoton(p);
    }
    photons.clear();
    listSeqs_.clear();
    photonsToDestroy.clear();
    // Room for a busy level up front, so frames do not grow the lists.
    photons.reserve(16384);
    listSeqs_.reserve(16384);
    photonsToDestroy.reserve(2048);
    removedSlots_.reserve(2048);

    clustersize = 64;
    clusterBitSize = 6;
    w = w_;
    h = h_;
    // The extra column gives a photon exactly on the far border a cell: a width of 640 makes 11
    // columns, and x = 640 falls in column 10. A step removes a photon only beyond the border.
    wc = (w >> 6) + 1;
    hc = (h >> 6) + 1;
    diag = static_cast<std::uint32_t>(std::sqrt(double(w) * double(w) + double(h) * double(h)));
    clusters.clear();
    clusters.reserve(wc);
    for (std::uint32_t i = 0; i < wc; ++i) {
        std::vector<Cluster> column;
        column.reserve(hc);
        for (std::uint32_t j = 0; j < hc; ++j) {
            column.emplace_back(int(i), int(j));
            column.back().photons.reserve(256);
        }
        clusters.push_back(std::move(column));
    }
    // Parts added before a resize point into the old grid too.
    for (AbstractOpt* p : optics) p->updateClusters();
}

AbstractOpt* Space::addOpticPart(std::unique_ptr<AbstractOpt> part) {
    AbstractOpt* raw = part.get();
    if (!raw) return nullptr;
    raw->attach(*this);
    optics.push_back(raw);
    if (auto* r = kindCast<Receiver>(raw)) receivers.push_back(r);
    owned_.push_back(std::move(part));
    return raw;
}

std::unique_ptr<AbstractOpt> Space::removeOpticPart(AbstractOpt* part) {
    if (auto* r = kindCast<Receiver>(part)) {
        auto it = std::find(receivers.begin(), receivers.end(), r);
        if (it != receivers.end()) receivers.erase(it);
    }
    auto it = std::find(optics.begin(), optics.end(), part);
    if (it == optics.end()) return nullptr;
    optics.erase(it);
    part->detach();
    // A timer must not outlive the part it serves.
    std::erase_if(timers_, [part](const StepTimer& t) { return t.owner == part; });
    std::unique_ptr<AbstractOpt> out;
    for (auto o = owned_.begin(); o != owned_.end(); ++o) {
        if (o->get() == part) {
            out = std::move(*o);
            owned_.erase(o);
            break;
        }
    }
    return out;
}

Photon* Space::allocPhoton() {
    // Keep a quarter of the ring free so the cursor soon finds a slot; a new
    // chunk is where the cursor goes on, fresh memory in birth order again.
    if ((inUse_ + 1) * 4 > chunks_.size() * PHOTON_CHUNK * 3) {
        slotCursor_ = chunks_.size() * PHOTON_CHUNK;
        chunks_.push_back(std::make_unique<Photon[]>(PHOTON_CHUNK));
    }
    const std::size_t slots = chunks_.size() * PHOTON_CHUNK;
    for (;;) {
        Photon* p = &chunks_[slotCursor_ / PHOTON_CHUNK][slotCursor_ % PHOTON_CHUNK];
        slotCursor_ = slotCursor_ + 1 == slots ? 0 : slotCursor_ + 1;
        if (!p->inUse) {
            p->inUse = true;
            ++inUse_;
            return p;
        }
    }
}

// Frees the slot and nothing more: the caller must already have dealt with the photon's cell,
// sprite and list entries. A second release would take inUse_ down twice.
void Space::releasePhoton(Photon* p) {
    p->queued = false;
    p->listed = false;
    p->cluster = nullptr;
    p->sprite = nullptr;
    p->inUse = false;
    --inUse_;
}

// The photon is in the grid at once but is not moved until addPhoton lists it. One started outside
// the space comes back already queued for removal.
Photon& Space::createPhoton(double x, double y, double a, double s, std::uint32_t c) {
    Photon* p = allocPhoton();
    p->init(*this, x, y, a, s, c);
    return *p;
}

void Space::addPhoton(Photon& p) {
    photonLayer_->addPhotonSprite(p);
    // The rising number keeps listSeqs_ sorted, which the search in clearRemovePhotonsList depends
    // on.
    p.listSeq = ++nextSeq_;
    p.listed = true;
    photons.push_back(&p);
    listSeqs_.push_back(p.listSeq);
}

// The flag makes repeated calls harmless, for instance when two parts absorb the same photon in
// one frame. Until the next clearing the photon keeps its cell and its place in the list.
void Space::removePhoton(Photon& p) {
    if (p.queued) return;
    p.queued = true;
    photonsToDestroy.push_back(&p);
}

void Space::clearRemovePhotonsList() {
    // `photons` is sorted by listing order, so a photon's place is found by
    // bisection over the copy of their listing numbers beside it: the other
    // photons are never touched, only the pointers move.
    removedSlots_.clear();
    while (!photonsToDestroy.empty()) {
        Photon* p = photonsToDestroy.back();
        photonsToDestroy.pop_back();
        if (p->cluster) p->cluster->removePhoton(p);
        photonLayer_->removePhotonSprite(*p);
        if (p->listed) {
            const std::uint64_t seq = p->listSeq;
            const std::size_t at =
                std::size_t(std::lower_bound(listSeqs_.begin(), listSeqs_.end(), seq) - listSeqs_.begin());
            // Records the place without closing the gap yet, as moving entries now would upset the
            // places already noted.
            if (at < photons.size() && photons[at] == p) removedSlots_.push_back(at);
        }
        releasePhoton(p);
    }
    if (!removedSlots_.empty()) {
        // Close the gaps by moving the runs between them, keeping the order.
        std::sort(removedSlots_.begin(), removedSlots_.end());
        removedSlots_.erase(std::unique(removedSlots_.begin(), removedSlots_.end()), removedSlots_.end());
        // With six photons and places 1 and 3 removed, entry 2 moves to 1, then entries 4 and 5
        // move to 2 and 3, and the size becomes 4. Both lists get the same moves, so that a number
        // stays beside its photon.
        std::size_t out = removedSlots_[0];
        for (std::size_t k = 0, m = removedSlots_.size(); k < m; ++k) {
            const std::size_t from = removedSlots_[k] + 1;
            const std::size_t to = k + 1 < m ? removedSlots_[k + 1] : photons.size();
            if (to > from) {
                std::memmove(&photons[out], &photons[from], (to - from) * sizeof(Photon*));
                std::memmove(&listSeqs_[out], &listSeqs_[from], (to - from) * sizeof(std::uint64_t));
                out += to - from;
            }
        }
        photons.resize(out);
        listSeqs_.resize(out);
    }
    for (auto& column : clusters)
        for (Cluster& c : column) c.tidy();
}

std::size_t Space::livePhotonCap() const {
    std::size_t flux = 0;
    for (const AbstractOpt* p : optics)
        if (auto* e = kindCast<Emitter>(p)) flux += e->flux;
    return std::max(PHOTON_CAP_MIN, flux * PHOTON_CAP_PER_FLUX);
}

void Space::update() {
    clearRemovePhotonsList();
    photonCap_ = livePhotonCap();
    for (std::size_t i = 0, n = optics.size(); i < n; ++i) optics[i]->update(*this);
    clearRemovePhotonsList();
    movePhotons();
    photonLayer_->update();
    std::size_t ready = 0;
    for (Receiver* r : receivers) {
        if (r->ready) ++ready;
        if (r->broken) {
            ready = 0;
            break;
        }
    }
    if (!receivers.empty() && ready == receivers.size())
        dispatch(SpaceEvent::ALL_RECEIVERS_READY);
    else
        dispatch(SpaceEvent::RECEIVERS_NOT_READY);
    clearRemovePhotonsList();
    ++steps_;
    runDueTimers();
}

void Space::setStepRate(double fps) {
    if (fps > 0 && std::isfinite(fps)) stepMs_ = 1000 / fps;
}

std::uint64_t Space::stepsFor(double ms) const {
    if (!(ms > 0)) return 1;
    // A hair below a whole number of steps is that number (1000/60 steps
    // of 500 ms are 30, not 31).
    const double n = std::ceil(ms / stepMs_ - 1e-9);
    return n < 1 ? 1 : n > 1e15 ? std::uint64_t(1e15) : std::uint64_t(n);
}

Space::StepTimerId Space::setStepInterval(std::uint64_t period, const AbstractOpt* owner, std::function<void()> fn) {
    if (period == 0) period = 1;
    timers_.push_back(StepTimer{++lastTimer_, steps_ + period, period, owner, std::move(fn)});
    return lastTimer_;
}

void Space::clearStepTimer(StepTimerId id) {
    std::erase_if(timers_, [id](const StepTimer& t) { return t.id == id; });
}

void Space::runDueTimers() {
    // Earliest due first, then in order of setting; a timer may clear or
    // set timers (its own included) while it runs.
    for (;;) {
        StepTimer* next = nullptr;
        for (StepTimer& t : timers_)
            if (t.due <= steps_ && (!next || t.due < next->due)) next = &t;
        if (!next) return;
        next->due += next->period;
        std::function<void()> fn = next->fn;  // the timer may be cleared inside
        fn();
    }
}

void Space::movePhotons() {
    const std::size_t count = photons.size();
    const double fw = w, fh = h;
    const int shift = clusterBitSize;
    for (std::size_t i = 0; i < count; ++i) {
        // Asks for a photon eight places ahead, so its memory can arrive before the loop gets
        // there; the check stays within the list.
        if (i + 8 < count) prefetchPhoton(photons[i + 8]);
        stepPhoton(*photons[i], *this, fw, fh, shift);
    }
}

// Parts are destroyed at once, because the pointers removeOpticPart returns are dropped. Photons
// are only queued here and go at the next clearing.
void Space::reset() {
    clearRemovePhotonsList();
    for (std::size_t i = 0, n = photons.size(); i < n; ++i) removePhoton(*photons[i]);
    receivers.clear();
    while (!optics.empty()) removeOpticPart(optics.front());
}

void Space::extinguish() {
    for (AbstractOpt* p : optics)
        if (auto* e = kindCast<Emitter>(p)) e->enabled = false;
    for (std::size_t i = 0, n = photons.size(); i < n; ++i) removePhoton(*photons[i]);
}

void Space::ignite() {
    for (AbstractOpt* p : optics)
        if (auto* e = kindCast<Emitter>(p)) e->enabled = true;
}

void Space::applyRandomValues() {
    for (std::size_t i = 0, n = optics.size(); i < n; ++i) optics[i]->applyRandomValues(*this);
}

void Space::applyRandomValues(Random& from) {
    Random* own = random_;
    random_ = &from;
    try {
        applyRandomValues();
    } catch (...) {
        random_ = own;
        throw;
    }
    random_ = own;
}

// Puts the original values back, but just for properties whose flag is set, which are the ones the
// player has handles for. A rotation needs a segment and a parameter needs a recorded original.
// The stored originalDiameter goes to setRadius unchanged.
void Space::solve() {
    for (AbstractOpt* p : optics) {
        if (p->positionLocked) {
            p->setX(p->originalPosition.x);
            p->setY(p->originalPosition.y);
        }
        if (p->rotationLocked)
            if (AbstractSegmOpt* s = p->asSegment()) s->setAngle(p->originalRotation);
        if (p->diameterLocked) p->setRadius(p->originalDiameter);
        if (p->parameterLocked && p->hasOriginalParameter) p->applyParameterValue(p->originalParameter);
    }
    focus_->focus();
}

ListenerId Space::addEventListener(std::string_view type, Listener fn) {
    auto e = std::make_shared<ListenerEntry>();
    e->id = ++lastListener_;
    e->type = std::string(type);
    e->fn = std::move(fn);
    listeners_.push_back(std::move(e));
    return lastListener_;
}

void Space::removeEventListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->id = 0;  // a dispatch in progress skips it
            // Erasing during a dispatch would shift the places it walks by, so the entry is then
            // only marked and erased later.
            if (dispatching_ == 0) listeners_.erase(it);
            return;
        }
    }
}

void Space::dispatch(std::string_view type) {
    SpaceEvent ev;
    ev.type = type;
    // Listeners may add or remove listeners while they run: walk by index,
    // hold each entry while it runs.
    ++dispatching_;
    // Taken before the loop, so listeners added by a listener first hear the next event.
    const std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (listeners_[i]->id == 0 || listeners_[i]->type != type) continue;
        // A listener may add others and make the vector reallocate; this copy keeps the running
        // entry alive.
        std::shared_ptr<ListenerEntry> e = listeners_[i];
        if (e->fn) e->fn(ev);
    }
    // Dispatches can nest, and only the outermost may erase the marked entries.
    if (--dispatching_ == 0)
        std::erase_if(listeners_, [](const std::shared_ptr<ListenerEntry>& e) { return e->id == 0; });
}

double Space::uniform() { return random_->uniform(); }

// Null brings back the do-nothing object. The pointer is merely stored, so its target must outlive
// its use here; the same goes for the three setters below.
void Space::setPhotonLayer(PhotonLayer* layer) { photonLayer_ = layer ? layer : &nullLayer_; }
void Space::setSoundRequests(SoundRequests* s) { sounds_ = s ? s : &nullSounds_; }
void Space::setEmissionCounter(EmissionCounter* c) { emission_ = c ? c : &nullEmission_; }
void Space::setControllersFocus(ControllersFocus* f) { focus_ = f ? f : &nullFocus_; }

}  // namespace lumora
