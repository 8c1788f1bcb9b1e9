#pragma once
// One pulsing mark on a receiver's rim: a triangle lying along the radius
// just outside the rim (its inner end half a triangle length beyond it),
// growing from 0.8 to 1.2 and back every 1.6 s about that inner end. Scaled
// evenly to 0.25 text-button heights wide.
#include "display/container.h"
#include "display/display_image.h"
#include "display/tween.h"

namespace lumora {

class ReceiverTriangle : public Sprite {
public:
    static constexpr double PULSE_SECONDS = 0.8;  // each way
    static constexpr const char* BROKEN_FRAME = "nextLevelButton0000";

    // halfCycle: the pulse starts half a cycle in (neighbours pulse in turn).
    explicit ReceiverTriangle(bool halfCycle = false);

    DisplayImagePtr triangle;
    TweenPtr pulse;

    // The frame shown while not broken.
    void setTexture(const TextureRegion* frame);
    // Broken shows "nextLevelButton0000" instead.
    void setBroken(bool on);
    bool broken() const { return broken_; }
    const TextureRegion* shownTexture() const { return triangle->texture(); }

    void destroy();

private:
    void apply();
    const TextureRegion* texture_ = nullptr;
    bool broken_ = false;
};

}  // namespace lumora
