#pragma once
// One frame of play in its fixed order: the handles follow their parts, the
// part drawings redraw what changed, the simulation takes its one step, the
// photons are drawn. The screen root runs it once a frame; a missing layer
// (a test, a tool) is skipped and the rest still run.
namespace lumora {

class Controllers;
class Optics;
class Space;
class SpaceRenderer;

struct PlayField {
    Controllers* controllers = nullptr;
    Optics* optics = nullptr;
    Space* space = nullptr;
    SpaceRenderer* photons = nullptr;

    void step() const;
};

}  // namespace lumora
