#include "game/space.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/clock.h"
#include "base/random.h"
#include "game/math.h"
#include "game/optics/abstract_opt.h"
#include "game/optics/abstract_segm_opt.h"
#include "game/optics/emitter.h"
#include "game/optics/receiver.h"

namespace lumora {

namespace {
PhotonLayer nullLayer;
SoundRequests nullSounds;
EmissionCounter nullEmission;
ControllersFocus nullFocus;
constexpr std::size_t PHOTON_CHUNK = 4096;
}  // namespace

Space::Space(Clock& clock, Random& random)
    : clock_(&clock),
      random_(&random),
      photonLayer_(&nullLayer),
      sounds_(&nullSounds),
      emission_(&nullEmission),
      focus_(&nullFocus) {
    if (INSTANCE) throw std::logic_error("Can't create another instance of Space class, use Space.INSTANCE instead");
    INSTANCE = this;
    math::fill(random);
}

Space::~Space() {
    // Parts go first, while INSTANCE still answers for them.
    for (AbstractOpt* p : optics) p->removedFromSpace();
    optics.clear();
    receivers.clear();
    owned_.clear();
    if (INSTANCE == this) INSTANCE = nullptr;
}

void Space::init(std::uint32_t w_, std::uint32_t h_) {
    // Photons point into the old grid: drop them at once.
    for (Photon* p : photons) {
        photonLayer_->removePhotonSprite(*p);
        releasePhoton(p);
    }
    for (Photon* p : photonsToDestroy)
        if (!p->listed) releasePhoton(p);
    photons.clear();
    photonsToDestroy.clear();

    clustersize = 64;
    clusterBitSize = 6;
    w = w_;
    h = h_;
    wc = (w >> 6) + 1;
    hc = (h >> 6) + 1;
    diag = static_cast<std::uint32_t>(std::sqrt(double(w) * double(w) + double(h) * double(h)));
    clusters.clear();
    clusters.reserve(wc);
    for (std::uint32_t i = 0; i < wc; ++i) {
        std::vector<Cluster> column;
        column.reserve(hc);
        for (std::uint32_t j = 0; j < hc; ++j) column.emplace_back(int(i), int(j));
        clusters.push_back(std::move(column));
    }
    // Parts added before a resize point into the old grid too.
    for (AbstractOpt* p : optics) p->updateClusters();
}

AbstractOpt* Space::addOpticPart(std::unique_ptr<AbstractOpt> part) {
    AbstractOpt* raw = part.get();
    if (!raw) return nullptr;
    optics.push_back(raw);
    if (auto* r = dynamic_cast<Receiver*>(raw)) receivers.push_back(r);
    owned_.push_back(std::move(part));
    return raw;
}

std::unique_ptr<AbstractOpt> Space::removeOpticPart(AbstractOpt* part) {
    if (auto* r = dynamic_cast<Receiver*>(part)) {
        auto it = std::find(receivers.begin(), receivers.end(), r);
        if (it != receivers.end()) receivers.erase(it);
    }
    auto it = std::find(optics.begin(), optics.end(), part);
    if (it == optics.end()) return nullptr;
    optics.erase(it);
    part->removedFromSpace();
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
    if (free_.empty()) {
        chunks_.push_back(std::make_unique<Photon[]>(PHOTON_CHUNK));
        Photon* base = chunks_.back().get();
        free_.reserve(free_.size() + PHOTON_CHUNK);
        for (std::size_t i = PHOTON_CHUNK; i-- > 0;) free_.push_back(base + i);
    }
    Photon* p = free_.back();
    free_.pop_back();
    return p;
}

void Space::releasePhoton(Photon* p) {
    p->queued = false;
    p->listed = false;
    p->cluster = nullptr;
    p->sprite = nullptr;
    free_.push_back(p);
}

Photon& Space::createPhoton(double x, double y, double a, double s, std::uint32_t c) {
    Photon* p = allocPhoton();
    p->init(x, y, a, s, c);
    return *p;
}

void Space::addPhoton(Photon& p) {
    photonLayer_->addPhotonSprite(p);
    p.listIndex = static_cast<std::uint32_t>(photons.size());
    p.listed = true;
    photons.push_back(&p);
}

void Space::removePhoton(Photon& p) {
    if (p.queued) return;
    p.queued = true;
    photonsToDestroy.push_back(&p);
}

void Space::clearRemovePhotonsList() {
    std::size_t firstHole = photons.size();
    while (!photonsToDestroy.empty()) {
        Photon* p = photonsToDestroy.back();
        photonsToDestroy.pop_back();
        if (p->cluster) p->cluster->removePhoton(p);
        photonLayer_->removePhotonSprite(*p);
        if (p->listed) {
            const std::size_t i = p->listIndex;
            if (i < photons.size() && photons[i] == p) {
                photons[i] = nullptr;
                firstHole = std::min(firstHole, i);
            }
        }
        releasePhoton(p);
    }
    // Close the gaps in one pass, keeping the order of creation.
    if (firstHole < photons.size()) {
        std::size_t out = firstHole;
        for (std::size_t i = firstHole, n = photons.size(); i < n; ++i) {
            Photon* p = photons[i];
            if (!p) continue;
            p->listIndex = static_cast<std::uint32_t>(out);
            photons[out++] = p;
        }
        photons.resize(out);
    }
    for (auto& column : clusters)
        for (Cluster& c : column) c.compact();
}

void Space::update() {
    clearRemovePhotonsList();
    for (std::size_t i = 0, n = optics.size(); i < n; ++i) optics[i]->update();
    clearRemovePhotonsList();
    const std::size_t count = photons.size();
    for (std::size_t i = 0; i < count; ++i) photons[i]->update();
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
}

void Space::reset() {
    clearRemovePhotonsList();
    for (std::size_t i = 0, n = photons.size(); i < n; ++i) photons[i]->destroy();
    receivers.clear();
    while (!optics.empty()) removeOpticPart(optics.front());
}

void Space::extinguish() {
    for (AbstractOpt* p : optics)
        if (auto* e = dynamic_cast<Emitter*>(p)) e->enabled = false;
    for (std::size_t i = 0, n = photons.size(); i < n; ++i) photons[i]->destroy();
}

void Space::ignite() {
    for (AbstractOpt* p : optics)
        if (auto* e = dynamic_cast<Emitter*>(p)) e->enabled = true;
}

void Space::applyRandomValues() {
    for (std::size_t i = 0, n = optics.size(); i < n; ++i) optics[i]->applyRandomValues();
}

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
    const std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (listeners_[i]->id == 0 || listeners_[i]->type != type) continue;
        std::shared_ptr<ListenerEntry> e = listeners_[i];
        if (e->fn) e->fn(ev);
    }
    if (--dispatching_ == 0)
        std::erase_if(listeners_, [](const std::shared_ptr<ListenerEntry>& e) { return e->id == 0; });
}

double Space::uniform() { return random_->uniform(); }

void Space::setPhotonLayer(PhotonLayer* layer) { photonLayer_ = layer ? layer : &nullLayer; }
void Space::setSoundRequests(SoundRequests* s) { sounds_ = s ? s : &nullSounds; }
void Space::setEmissionCounter(EmissionCounter* c) { emission_ = c ? c : &nullEmission; }
void Space::setControllersFocus(ControllersFocus* f) { focus_ = f ? f : &nullFocus; }

}  // namespace lumora
