#pragma once
// The world of the simulation: a rectangle of units divided into 64-unit
// clusters, holding the optical parts, the photons and the receivers.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/cluster.h"
#include "game/hooks.h"
#include "game/math.h"
#include "game/photon.h"
#include "game/space_event.h"

namespace lumora {

class Random;
class AbstractOpt;
class Receiver;

using ListenerId = std::uint64_t;

class Space {
public:
    static constexpr std::uint32_t RED = 0xFF1111;
    static constexpr std::uint32_t GREEN = 0x11FF11;
    static constexpr std::uint32_t BLUE = 0x1111FF;
    static constexpr std::uint32_t WHITE = 0xFFFFFF;

    // Fills the space's random table from `random` first (512 draws), then
    // every other draw of the simulation comes from it too; it must outlive
    // the space. The space keeps its own time (see steps()), so it needs no
    // clock. Spaces are independent: several may live side by side.
    explicit Space(Random& random);
    ~Space();
    Space(const Space&) = delete;
    Space& operator=(const Space&) = delete;

    std::uint32_t w = 0, h = 0;    // size in units
    std::uint32_t wc = 0, hc = 0;  // cluster columns and rows
    std::uint32_t diag = 0;        // sqrt(w^2 + h^2), truncated
    double screenSizeCorrectionFactor = 1;
    std::vector<AbstractOpt*> optics;  // in order of addition = order of action
    int clustersize = 64;
    int clusterBitSize = 6;
    std::vector<std::vector<Cluster>> clusters;  // clusters[column][row]
    std::vector<Photon*> photons;                // live photons, in order of creation
    std::vector<Photon*> photonsToDestroy;       // waiting for the removal step
    std::vector<Receiver*> receivers;            // the receivers among optics
    RandomTable randomTable;                     // drawn at construction

    // Benchmark switch: when false every part looks at every photon instead
    // of the photons of its clusters. The game never turns it off.
    bool useClusterGrid = true;
    // The band along each edge (units) where the move handle cannot put a
    // part; the scramble places none there. The game sets it from its buttons.
    double scrambleMargin = 0;

    // Light trapped between mirrors would grow without end, so live photons
    // are capped: PHOTON_CAP_PER_FLUX per unit of the emitters' flux (a photon
    // of a steady beam lives far fewer frames), never below PHOTON_CAP_MIN.
    // At the cap emitters hold back and prisms no longer split white light.
    // No shipped level comes near it, so it changes no level's run.
    static constexpr std::size_t PHOTON_CAP_PER_FLUX = 2000;
    static constexpr std::size_t PHOTON_CAP_MIN = 20000;
    // The cap for the parts as they are now; update() takes it once a frame.
    std::size_t livePhotonCap() const;
    // Room for one more photon this frame.
    bool photonRoom() const { return photons.size() < photonCap_; }

    void init(std::uint32_t w, std::uint32_t h);

    // The space owns its parts. Returns the part for convenience.
    AbstractOpt* addOpticPart(std::unique_ptr<AbstractOpt> part);
    template <class T>
    T* add(std::unique_ptr<T> part) {
        T* raw = part.get();
        addOpticPart(std::move(part));
        return raw;
    }
    // Hands the part back (empty when the space did not hold it).
    std::unique_ptr<AbstractOpt> removeOpticPart(AbstractOpt* part);

    // Photon creation protocol: createPhoton constructs the photon (it joins
    // its cluster, or is destroyed at birth); addPhoton then asks the photon
    // layer for its drawing and appends it to `photons`.
    Photon& createPhoton(double x, double y, double a, double s, std::uint32_t c);
    void addPhoton(Photon& p);
    // Queues the photon for removal unless it is queued already.
    void removePhoton(Photon& p);

    // One step of the simulation; the play screen calls it once a frame.
    void update();

    // The space's own time. update() counts its steps, and the space's
    // timers (a breakable receiver's recovery) run on that count, at the end
    // of the step that reaches them: a run is the same however its frames
    // are spaced in real time. stepMs is one step's share of the game's time
    // (1000 / the frame rate, 30 frames a second until told); timers asked
    // for in milliseconds are rounded up to whole steps.
    std::uint64_t steps() const { return steps_; }
    double stepMs() const { return stepMs_; }
    // Ignored unless framesPerSecond is above 0 and finite.
    void setStepRate(double framesPerSecond);
    // Whole steps covering ms, at least 1.
    std::uint64_t stepsFor(double ms) const;
    using StepTimerId = std::uint64_t;
    // Calls fn at the end of every `period`-th step from now (a period of 0
    // counts as 1) until cleared; `owner`, the part it serves, is cleared
    // with it when the part leaves the space and names it in stateHash().
    StepTimerId setStepInterval(std::uint64_t period, const AbstractOpt* owner, std::function<void()> fn);
    // Safe with an id that was cleared already or never issued.
    void clearStepTimer(StepTimerId id);
    std::size_t pendingTimers() const { return timers_.size(); }

    // The photon step of update(): every listed photon moves once (the count
    // is taken first). Public for the benchmark's floor.
    void movePhotons();
    void reset();
    void extinguish();
    void ignite();
    void applyRandomValues();
    // The same scramble drawing from `from` instead of the run's source, so a
    // seed alone decides it (the editor's tries); the run's source is untouched.
    void applyRandomValues(Random& from);
    void solve();
    // FNV-1a over the parts' state (emitters' switches included), every
    // photon, the receivers, the pending timers and the random sources (the
    // generator's state and the table's cursor): the replays' check values,
    // the determinism tests' pins.
    std::uint64_t stateHash() const;
    // The removal step: queued photons leave their cluster, their drawing and
    // the photon list.
    void clearRemovePhotonsList();

    // Events: "all receivers ready" / "receivers Not Ready", one per update.
    using Listener = std::function<void(const SpaceEvent&)>;
    ListenerId addEventListener(std::string_view type, Listener fn);
    void removeEventListener(ListenerId id);

    // The run's uniform source on [0, 1).
    double uniform();
    // The next value of the pre-drawn table (emitters, luminophores, directors).
    double pseudoRandom() { return randomTable.pseudoRandom(); }
    Random& random() { return *random_; }

    // Hooks; nullptr restores the do-nothing default.
    void setPhotonLayer(PhotonLayer* layer);
    void setSoundRequests(SoundRequests* sounds);
    void setEmissionCounter(EmissionCounter* counter);
    void setControllersFocus(ControllersFocus* focus);
    PhotonLayer& photonLayer() { return *photonLayer_; }
    SoundRequests& sounds() { return *sounds_; }
    EmissionCounter& emissionCounter() { return *emission_; }
    ControllersFocus& controllersFocus() { return *focus_; }

private:
    struct ListenerEntry {
        ListenerId id;
        std::string type;
        Listener fn;
    };
    void dispatch(std::string_view type);
    Photon* allocPhoton();
    void releasePhoton(Photon* p);

    // The do-nothing hooks, one set per space so spaces share nothing.
    PhotonLayer nullLayer_;
    SoundRequests nullSounds_;
    EmissionCounter nullEmission_;
    ControllersFocus nullFocus_;
    Random* random_;
    PhotonLayer* photonLayer_;
    SoundRequests* sounds_;
    EmissionCounter* emission_;
    ControllersFocus* focus_;

    struct StepTimer {
        StepTimerId id;
        std::uint64_t due;     // the step count at whose end it runs next
        std::uint64_t period;  // steps between runs, at least 1
        const AbstractOpt* owner;
        std::function<void()> fn;
    };
    void runDueTimers();
    std::uint64_t steps_ = 0;
    double stepMs_ = 1000.0 / 30;
    std::vector<StepTimer> timers_;  // in order of setting
    StepTimerId lastTimer_ = 0;

    std::vector<std::unique_ptr<AbstractOpt>> owned_;
    std::vector<std::shared_ptr<ListenerEntry>> listeners_;
    ListenerId lastListener_ = 0;
    int dispatching_ = 0;

    // Photons live in fixed chunks so their addresses stay put; freed ones
    // are reused, so a steady stream of light allocates nothing. The chunks
    // form one ring of slots that a cursor walks, handing out the next free
    // slot: photons are born into memory in the order they join the list, so
    // the photon loops walk memory forwards instead of jumping about.
    std::vector<std::unique_ptr<Photon[]>> chunks_;
    std::uint64_t nextSeq_ = 0;
    std::vector<std::size_t> removedSlots_;  // scratch of the removal step
    std::vector<std::uint64_t> listSeqs_;    // listSeq of photons[i], in step with it
    std::size_t slotCursor_ = 0;  // next slot of the ring to look at
    std::size_t inUse_ = 0;       // photons handed out and not yet released
    std::size_t photonCap_ = PHOTON_CAP_MIN;  // livePhotonCap() at this frame's start
};

}  // namespace lumora
