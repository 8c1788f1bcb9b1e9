#pragma once
// The part-drawing layer: one body per optical part, in the order of the
// space's parts, so later parts are drawn over earlier ones. It never takes
// touches and only reads the simulation.
#include <memory>
#include <vector>

#include "display/container.h"
#include "display/tween.h"

namespace lumora {

class AbstractBody;
class Space;
class ColourSymbolMark;

class Optics : public Sprite {
public:
    static constexpr double SHOW_SECONDS = 0.5;
    static constexpr double HIDE_SECONDS = 0.4;

    // `space`: the world whose parts it draws (null: none).
    explicit Optics(const Space* space);
    ~Optics() override;

    // Colour symbols over the bodies and in the receivers (the screen root's
    // choice for its session, set before each update).
    bool colourSymbols = false;

    std::vector<std::shared_ptr<AbstractBody>> optics;
    // The colour symbols over the bodies, one per body; made the first time
    // a frame draws with symbols on, kept until the next reset.
    std::shared_ptr<Sprite> symbolLayer;
    std::vector<std::shared_ptr<ColourSymbolMark>> symbols;
    // The container the layer was first attached to (the screen root).
    DisplayObjectContainer* _parent = nullptr;

    // Redraws what changed in every body.
    void update();
    // Rebuilds the bodies from the space's parts (reset, show, one body each).
    void focus();
    // Back on top of its parent, fading in over 0.5 s from where it stands.
    void show();
    // Fades out over 0.4 s and leaves its parent when the fade completes.
    void hide();
    // Stops the layer's fades and destroys every body, last first.
    void reset();

    const TweenPtr& fade() const { return fade_; }

private:
    void stopFade();
    const Space* space_;
    TweenPtr fade_;
};

}  // namespace lumora
