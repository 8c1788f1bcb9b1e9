#pragma once
// The image of one photon: additive, centred on the photon, turned by its
// direction and stretched along it by its speed, textured by its colour.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "display/display_image.h"

namespace lumora {

struct Photon;
class SpaceRenderer;

class PhotonSprite : public DisplayImage {
public:
    // Textures come from `layer`; places the image on the photon.
    PhotonSprite(Photon& photon, const SpaceRenderer& layer);
    // An image for the pool, standing for no photon until reuse().
    explicit PhotonSprite(const SpaceRenderer& layer);

    Photon* target;
    // The photon colour the texture was chosen for.
    std::uint32_t cachedColor;

    // Position, rotation and stretch from the photon; a new texture when its
    // colour changed since the last choice.
    void update();
    // Makes a pooled image stand for a new photon, as if just made for it.
    void reuse(Photon& photon);

    // Horizontal scale for a photon speed: 4 times as long at speed 6.
    static double stretchFor(double speed) { return speed * 0.5 + 1; }
    // Whether the photon paints this frame under the colour symbols: green
    // beams dashed, blue dotted, red and white solid, over a period of
    // DASH_PERIOD_PER_SPEED × (speed + 2) units along the beam.
    static bool dashOn(const Photon& p);
    static constexpr double DASH_PERIOD_PER_SPEED = 9;

private:
    friend class SpaceRenderer;
    void chooseTexture();
    const SpaceRenderer* layer_;
    std::size_t slot_ = 0;  // place in SpaceRenderer::photonSprites
};

using PhotonSpritePtr = std::shared_ptr<PhotonSprite>;

}  // namespace lumora
