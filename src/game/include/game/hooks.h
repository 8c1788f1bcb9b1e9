#pragma once
// What the simulation tells the outside world. Each hook has a default that
// does nothing, so the core runs headless; the view, the sound manager and the
// progress store supply real ones.
#include <string_view>

namespace lumora {

struct Photon;

// The play-field layer that draws photons. The simulation never reads
// anything back from it.
class PhotonLayer {
public:
    virtual ~PhotonLayer() = default;
    // A photon was created (before it joins Space::photons).
    virtual void addPhotonSprite(Photon&) {}
    // A photon is being removed for good; drop every reference to it.
    virtual void removePhotonSprite(Photon&) {}
    // The photon step of a frame is over.
    virtual void update() {}
};

// Sound requests by name: "powerup", "powerdown", "crash".
class SoundRequests {
public:
    virtual ~SoundRequests() = default;
    virtual void playSound(std::string_view /*name*/) {}
};

// Counts photons made by emitters (not by prisms).
class EmissionCounter {
public:
    virtual ~EmissionCounter() = default;
    virtual void photonEmitted() {}
};

// The handle layer, asked to rebuild its handles after Space::solve().
class ControllersFocus {
public:
    virtual ~ControllersFocus() = default;
    virtual void focus() {}
};

}  // namespace lumora
