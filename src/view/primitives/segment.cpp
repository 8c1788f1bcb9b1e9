/*
 * Assembles a strip, two end caps and an optional overlay around the local origin, all drawn at
 * one shared scale. A setter that puts in a new piece then runs redraw, which places the pieces
 * for the half-length, and rescale, which applies the scale and the sizes that depend on it. The
 * strip's frame height is what turns a wanted thickness into that scale.
 */
#include "view/primitives/segment.h"

#include <numbers>

#include "body_util.h"
#include "view/ui_sizes.h"

namespace lumora {

namespace {
// Strips are 0.6 text-button heights thick unless told otherwise.
constexpr double STRIP_THICKNESS = 0.6;

// A missing frame gives height 0, which the callers test before dividing by it.
TiledImagePtr strip(const std::string& frame, double& frameH) {
    const TextureRegion* tex = RenderRoot::getTexture(frame);
    frameH = tex ? tex->frameH : 0;
    auto s = std::make_shared<TiledImage>(tex, 1.0);
    s->touchable = false;
    return s;
}
}  // namespace

Segment::Segment(const std::string& tipID, const std::string& bodyID, const std::string& overlayID) {
    touchable = false;
    setTipID(tipID);
    setBodyID(bodyID);
    if (!overlayID.empty()) setOverlayID(overlayID);
    redraw();
    rescale();
}

void Segment::setTipID(const std::string& name) {
    if (name == tipID_) return;
    if (left) removeChild(left.get(), true);
    if (right) removeChild(right.get(), true);
    left.reset();
    right.reset();
    tipID_ = name;
    if (name.empty()) return;
    // Pivot at the middle of the right edge: the left cap reaches outward
    // from -w; the right one is it mirrored left to right.
    left = bodyutil::image(name);
    right = bodyutil::image(name);
    for (auto& cap : {left, right}) {
        cap->pivotX = bodyutil::frameW(*cap);
        cap->pivotY = bodyutil::frameH(*cap) / 2;
        cap->touchable = false;
    }
    right->rotation = std::numbers::pi;
    addChild(left);
    addChild(right);
    redraw();
    rescale();
}

void Segment::setBodyID(const std::string& name) {
    if (name == bodyID_) return;
    if (body) removeChild(body.get(), true);
    body.reset();
    bodyID_ = name;
    if (name.empty()) return;
    body = strip(name, bodyFrameH_);
    // A frame 64 high at the default button height of 46.08 gives 0.6 × 46.08 / 64 = 0.432.
    // Changing the strip this way drops a thickness set earlier through rescale.
    if (bodyFrameH_ > 0) scale_ = STRIP_THICKNESS * UiSizes::textButtonHeight / bodyFrameH_;
    addChild(body);
    redraw();
    rescale();
}

void Segment::setOverlayID(const std::string& name) {
    if (name == overlayID_) return;
    if (overlay) removeChild(overlay.get(), true);
    overlay.reset();
    overlayID_ = name;
    if (name.empty()) return;
    overlay = strip(name, overlayFrameH_);
    addChild(overlay);
    redraw();
    rescale();
}

void Segment::setWidth(double halfLength) {
    width_ = halfLength;
    redraw();
    rescale();
}

void Segment::redraw() {
    const double w = width_;
    for (TiledImage* s : {body.get(), overlay.get()}) {
        if (!s) continue;
        s->setSize(2 * w, s->areaHeight());
        s->pivotX = w;
        s->x = 0;
        // One tile centred on the middle: both ends cut the pattern alike.
        if (const TextureRegion* t = s->texture()) s->tileOriginX = w - t->frameW * s->textureScale / 2;
    }
    if (left) left->x = -w;
    if (right) right->x = w;
}

void Segment::rescale(double h) {
    // Thickness is measured on the strip alone; the overlay takes the same scale, so its height
    // follows its own frame. Without a strip, h is ignored.
    if (h != 0 && bodyFrameH_ > 0) scale_ = h / bodyFrameH_;
    auto fit = [this](TiledImage* s, double frameH) {
        if (!s) return;
        s->textureScale = scale_;
        const double height = frameH * scale_;
        s->setSize(2 * width_, height);
        // Worked out again because the scale may have changed since redraw. For half-length 100
        // and a frame 64 wide at scale 0.5 the origin is 100 - 16 = 84, so that tile spans 84 to
        // 116 around the pivot at 100.
        if (const TextureRegion* t = s->texture()) s->tileOriginX = width_ - t->frameW * scale_ / 2;
        s->pivotY = height / 2;
        s->y = 0;
    };
    fit(body.get(), bodyFrameH_);
    fit(overlay.get(), overlayFrameH_);
    if (left) left->setScale(scale_);
    if (right) {
        right->scaleX = scale_;
        // The half turn flips the cap both ways; the negative y scale undoes the vertical flip and
        // leaves a left-to-right mirror.
        right->scaleY = -scale_;
    }
}

void Segment::destroy() {
    for (DisplayObject* piece : {(DisplayObject*)left.get(), (DisplayObject*)right.get(), (DisplayObject*)body.get(),
                                 (DisplayObject*)overlay.get()})
        if (piece) removeChild(piece, true);
    left.reset();
    right.reset();
    body.reset();
    overlay.reset();
    removeFromParent(true);
}

}  // namespace lumora
