/*
 * Draws the photons as glowing sprites that leave fading trails. Each update() paints a
 * translucent black field and then the sprites into a render texture that isn't cleared in
 * between, so older light dims step by step. Sprites move between photonSprites, where they follow
 * a photon, and pool_, where they wait for reuse. Removing one leaves a hole that the next
 * update() closes. If frames are slow, the texture is replaced by one of lower resolution.
 */
#include "view/space_renderer.h"

#include <algorithm>
#include <cmath>

#include "display/painter.h"
#include "display/stage.h"
#include "view/game_parts.h"
#include "game/space.h"
#include "view/render_root.h"

namespace lumora {

// The black field covers the whole target, so the sprites needn't be measured.
Rectangle PhotonImages::localBounds() const {
    return blackField ? blackField->localBounds() : Rectangle{};
}

// The field comes first: it dims the earlier paints but not the sprites of this one.
void PhotonImages::render(Painter& painter) const {
    if (blackField) painter.drawObject(*blackField);
    for (const PhotonSpritePtr& s : sprites_)
        if (s) painter.drawObject(*s);
}

// The share of a photon's light still seen after that many paints. With an alpha of 0.1, two
// paints would leave 0.9 × 0.9 = 0.81.
double SpaceRenderer::trailLeft(int paints) { return std::pow(1 - BLACK_FIELD_ALPHA, paints); }

SpaceRenderer::SpaceRenderer(Space* space, Stage* stage) : space_(space), stage_(stage) {
    blendMode = BlendMode::Add;
    touchable = false;
    imagesContainer = std::make_shared<PhotonImages>(photonSprites);
    addEventListener(Event::ADDED_TO_STAGE, [this](Event&) {
        if (!setUp_) setUp();
    });
    addEventListener(Event::ENTER_FRAME, [this](Event&) {
        // Measuring ends for good once the scale has left 1. The very first frame only sets the
        // clock, having no earlier one to compare with.
        if (!adaptiveTrails || trailScale_ != 1) return;
        const auto now = std::chrono::steady_clock::now();
        if (lastFrame_ != std::chrono::steady_clock::time_point{})
            noteFrameMs(std::chrono::duration<double, std::milli>(now - lastFrame_).count());
        lastFrame_ = now;
    });
}

SpaceRenderer::~SpaceRenderer() {
    // The photons outlive their images: make sure nobody follows a stale one.
    for (const PhotonSpritePtr& s : photonSprites)
        if (s && s->target && s->target->sprite == s.get()) s->target->sprite = nullptr;
    // Another layer may have taken this one's place in the space, and that one must stay.
    if (space_ && &space_->photonLayer() == static_cast<PhotonLayer*>(this)) space_->setPhotonLayer(nullptr);
}

// Other colours than the three fall back to white. Null means the picture wasn't found in setUp().
const TextureRegion* SpaceRenderer::textureFor(std::uint32_t color) const {
    const TextureRegion* t = color == Space::RED     ? &redTex
                             : color == Space::GREEN ? &greenTex
                             : color == Space::BLUE  ? &blueTex
                                                     : &whiteTex;
    return t->frameW > 0 ? t : nullptr;
}

// Runs once, at whichever comes first: being added to the stage, the first photon or the first
// update(). The atlases have to be loaded by then, because the regions are copied here and not
// looked up again.
void SpaceRenderer::setUp() {
    setUp_ = true;
    auto look = [](TextureRegion& into, const char* name) {
        if (const TextureRegion* t = RenderRoot::getTexture(name)) into = *t;
    };
    look(redTex, "red");
    look(greenTex, "green");
    look(blueTex, "blue");
    look(whiteTex, "white");

    // The target covers the space (what the layer's scale enlarges to the
    // screen); rounded up so the enlarged picture reaches the screen's edge.
    int w = 0, h = 0;
    if (space_ && space_->w > 0) {
        w = int(space_->w);
        h = int(space_->h);
    }
    // The stage it was given, else the one it hangs on.
    const Stage* st = stage_ ? stage_ : stage();
    if (st) {
        // The small subtraction keeps rounding noise from adding a pixel: 500.0000000001 stays
        // 500, while 500.2 becomes 501.
        w = std::max(w, int(std::ceil(st->stageWidth * RenderRoot::stageScaleFactor - 1e-9)));
        h = std::max(h, int(std::ceil(st->stageHeight * RenderRoot::stageScaleFactor - 1e-9)));
    }
    if (w <= 0 || h <= 0) {
        w = RenderRoot::STAGE_WIDTH_CONST;
        h = RenderRoot::STAGE_WIDTH_CONST * 3 / 4;
    }
    targetW_ = w;
    targetH_ = h;

    blackField = std::make_shared<DisplayQuad>(w, h, 0x000000);
    blackField->alpha = BLACK_FIELD_ALPHA;
    blackField->blendMode = BlendMode::Normal;
    imagesContainer->blackField = blackField;

    // Images for a busy level up front, so that more light on the screen
    // does not mean allocations mid-play.
    photonSprites.reserve(PREPARED_SPRITES * 4);
    pool_.reserve(PREPARED_SPRITES * 4);
    while (pool_.size() < PREPARED_SPRITES) pool_.push_back(std::make_shared<PhotonSprite>(*this));

    if (st && st->renderer()) {
        renderer_ = st->renderer();
        renderTexture = std::make_shared<RenderTexture>(w, h, true, trailScale_, st->renderer(), TargetPrecision::Half);
        renderTexture->clear();
        renderContainer = std::make_shared<RenderTextureImage>(renderTexture);
        renderContainer->touchable = false;
        addChild(renderContainer);
    }
}

void SpaceRenderer::setTrailScale(double scale) {
    // Written this way round, the test turns away NaN as well as zero and negative values.
    if (!(scale > 0) || scale == trailScale_) return;
    trailScale_ = scale;
    // Before setUp() it is enough to store the scale, which the first target then uses.
    if (!renderTexture || !renderer_) return;
    // The new target starts with the old one's picture, so the trails go on.
    auto fresh = std::make_shared<RenderTexture>(targetW_, targetH_, true, scale, renderer_, TargetPrecision::Half);
    fresh->clear();
    fresh->draw(*renderContainer);
    removeChild(renderContainer.get());
    renderTexture = std::move(fresh);
    renderContainer = std::make_shared<RenderTextureImage>(renderTexture);
    renderContainer->touchable = false;
    addChild(renderContainer);
}

// Judges full windows of SLOW_WINDOW frames by their median, so a single hitch changes nothing: of
// 16, 17, 16, 90 and 17 ms the median is 17. Between full windows it only stores the time.
void SpaceRenderer::noteFrameMs(double ms) {
    if (trailScale_ != 1) return;
    frameMs_[framesNoted_ % SLOW_WINDOW] = ms;
    if (++framesNoted_ % SLOW_WINDOW != 0) return;
    std::array<double, SLOW_WINDOW> sorted = frameMs_;
    std::nth_element(sorted.begin(), sorted.begin() + SLOW_WINDOW / 2, sorted.end());
    if (sorted[SLOW_WINDOW / 2] > SLOW_FRAME_MS) setTrailScale(LOW_TRAIL_SCALE);
}

void SpaceRenderer::addPhotonSprite(Photon& photon) {
    if (!setUp_) setUp();
    // Images of gone photons are kept and reused, as the space keeps photons.
    PhotonSpritePtr sprite;
    if (!pool_.empty()) {
        sprite = std::move(pool_.back());
        pool_.pop_back();
        sprite->reuse(photon);
    } else {
        sprite = std::make_shared<PhotonSprite>(photon, *this);
    }
    // The slot is always the sprite's index in photonSprites, which lets removePhotonSprite() find
    // it without a search.
    sprite->slot_ = photonSprites.size();
    photon.sprite = sprite.get();
    photonSprites.push_back(std::move(sprite));
}

void SpaceRenderer::removePhotonSprite(Photon& photon) {
    auto* sprite = static_cast<PhotonSprite*>(photon.sprite);
    if (!sprite) return;
    photon.sprite = nullptr;
    const std::size_t i = sprite->slot_;
    if (i < photonSprites.size() && photonSprites[i].get() == sprite) {
        sprite->target = nullptr;
        // The move leaves a null entry instead of shifting the rest, so the other sprites' slots
        // stay right.
        pool_.push_back(std::move(photonSprites[i]));
        ++holes_;
    }
}

// Closes the holes and keeps the order: A, hole, B becomes A, B, and B's slot goes from 2 to 1.
void SpaceRenderer::compact() {
    std::size_t out = 0;
    for (std::size_t i = 0, n = photonSprites.size(); i < n; ++i) {
        if (!photonSprites[i]) continue;
        if (out != i) photonSprites[out] = std::move(photonSprites[i]);
        photonSprites[out]->slot_ = out;
        ++out;
    }
    photonSprites.resize(out);
    holes_ = 0;
}

void SpaceRenderer::update() {
    if (!setUp_) setUp();
    // Must come before the loop, which follows each pointer without a null test.
    if (holes_) compact();
    for (std::size_t i = 0, n = photonSprites.size(); i < n; ++i) photonSprites[i]->update();
    ++paints_;
    if (renderTexture) renderTexture->draw(*imagesContainer);
}

}  // namespace lumora
