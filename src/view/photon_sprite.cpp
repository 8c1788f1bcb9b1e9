/*
 * Keeps one image on its photon by copying position, direction, speed and colour at every update.
 * A pooled image passes to a new photon through reuse; after construction the texture is looked up
 * again only then or on a colour change.
 */
#include "view/photon_sprite.h"

#include "view/game_parts.h"
#include "view/space_renderer.h"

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

void PhotonSprite::update() {
    const Photon& p = *target;
    x = p.x;
    y = p.y;
    rotation = p.a;
    scaleX = stretchFor(p.s);
    if (p.c != cachedColor) chooseTexture();
}

}  // namespace lumora
