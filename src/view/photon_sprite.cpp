#include "view/photon_sprite.h"

#include <cmath>

#include "game/space.h"
#include "view/colour_symbols.h"
#include "view/game_parts.h"
#include "view/space_renderer.h"
#include "game/space.h"

namespace lumora {

PhotonSprite::PhotonSprite(Photon& photon, const SpaceRenderer& layer)
    : DisplayImage(layer.textureFor(photon.c)), target(&photon), cachedColor(photon.c), layer_(&layer) {
    x = photon.x;
    y = photon.y;
    blendMode = BlendMode::Add;
    touchable = false;
    pivotX = w_ / 2;
    pivotY = h_ / 2;
}

PhotonSprite::PhotonSprite(const SpaceRenderer& layer)
    : DisplayImage(layer.textureFor(Space::WHITE)), target(nullptr), cachedColor(Space::WHITE), layer_(&layer) {
    blendMode = BlendMode::Add;
    touchable = false;
    pivotX = w_ / 2;
    pivotY = h_ / 2;
}

// Turn and stretch go back to the values of a new image; the next update sets the photon's own.
void PhotonSprite::reuse(Photon& photon) {
    target = &photon;
    x = photon.x;
    y = photon.y;
    rotation = 0;
    scaleX = 1;
    chooseTexture();
}

void PhotonSprite::chooseTexture() {
    const TextureRegion* t = layer_->textureFor(target->c);
    setTexture(t);
    // The four frames may differ in size; keep the pivot on the photon.
    readjustSize();
    pivotX = w_ / 2;
    pivotY = h_ / 2;
    cachedColor = target->c;
}

bool PhotonSprite::dashOn(const Photon& p) {
    // Where along its way the photon is, in periods of its own pattern: the
    // beams' trails then show the pattern standing still.
    const double period = DASH_PERIOD_PER_SPEED * (p.s + 2);
    const double along = p.x * std::cos(p.a) + p.y * std::sin(p.a);
    const double phase = along / period - std::floor(along / period);
    switch (p.c) {
        case Space::GREEN: return phase < 0.5;   // dashes
        case Space::BLUE: return phase < 0.18;   // dots
        default: return true;                    // red and white solid
    }
}

void PhotonSprite::update() {
    const Photon& p = *target;
    x = p.x;
    y = p.y;
    rotation = p.a;
    scaleX = stretchFor(p.s);
    if (p.c != cachedColor) chooseTexture();
    // With the colour symbols on, beams of each colour draw their own
    // pattern, so they part in greyscale too.
    visible = !layer_->colourSymbols || dashOn(p);
}

}  // namespace lumora
