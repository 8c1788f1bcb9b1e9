/*
 * Draws display objects through the renderer, keeping matrix, alpha, blend mode and color matrix
 * in a stack of states. Drawing an object pushes a copy of the current state, folds the object's
 * own values in and pops it afterwards, so the next sibling starts from the parent's state again.
 * The draw calls read the top state and first bring the renderer's shader in line with it.
 */
#include "display/painter.h"

#include "display/display_object.h"
#include "display/filter.h"

namespace lumora {

Painter::Painter(Renderer& renderer) : renderer_(renderer) {}

Painter::~Painter() {
    // Leave the renderer with its plain shader for whoever draws next.
    if (shaderKnown_ && !shader_.isIdentity()) renderer_.setPlainShader();
}

void Painter::pushState() {
    const State copy = state();
    ++depth_;
    // The first kInline levels use a fixed array; deeper ones use a vector whose entries stay
    // after a pop and are overwritten by the next push.
    if (depth_ < kInline) inline_[depth_] = copy;
    else if (depth_ - kInline < deep_.size()) deep_[depth_ - kInline] = copy;
    else deep_.push_back(copy);
}

void Painter::popState() {
    if (depth_ > 0) --depth_;
}

void Painter::drawObject(const DisplayObject& obj) {
    if (!obj.hasVisibleArea()) return;
    pushState();
    State& s = state();
    // The object's own matrix applies first, then its parent's. Alpha multiplies down the tree:
    // 0.5 inside 0.5 draws at 0.25.
    s.matrix = obj.transformationMatrix().then(s.matrix);
    s.alpha *= obj.alpha;
    if (obj.blendMode) s.blend = *obj.blendMode;
    if (obj.filter)
        obj.filter->render(*this, obj);
    else
        obj.render(*this);
    popState();
}

// Here base and alpha replace the inherited values, so the caller has to include the object's own
// transform and alpha.
void Painter::drawObjectAt(const DisplayObject& obj, const Matrix& base, double alpha) {
    pushState();
    State& s = state();
    s.matrix = base;
    s.alpha = alpha;
    if (obj.blendMode) s.blend = *obj.blendMode;
    if (obj.filter)
        obj.filter->render(*this, obj);
    else
        obj.render(*this);
    popState();
}

void Painter::syncShader() {
    const ColorMatrix& want = state().colorMatrix;
    // Before the first draw the renderer's shader is unknown, so it is set even for an identity
    // matrix.
    if (shaderKnown_ && want == shader_) return;
    if (want.isIdentity())
        renderer_.setPlainShader();
    else
        renderer_.setColorMatrix(want);
    shader_ = want;
    shaderKnown_ = true;
}

Color Painter::colorFor(std::uint32_t rgb, double extraAlpha) const {
    return premultiplied(rgb, float(state().alpha * extraAlpha));
}

void Painter::drawRegion(const TextureRegion& r, const Matrix& local, std::uint32_t rgb) {
    syncShader();
    renderer_.drawRegion(r, local.then(state().matrix).toAffine(), colorFor(rgb), state().blend);
}

void Painter::drawRegionPart(const TextureRegion& r, float sx, float sy, float sw, float sh, float dx, float dy,
                             float dw, float dh, std::uint32_t rgb) {
    syncShader();
    renderer_.drawRegionPart(r, sx, sy, sw, sh, dx, dy, dw, dh, state().matrix.toAffine(), colorFor(rgb),
                             state().blend);
}

void Painter::fillRect(double w, double h, std::uint32_t rgb, double alpha) {
    syncShader();
    renderer_.fillRect(float(w), float(h), state().matrix.toAffine(), colorFor(rgb, alpha), state().blend);
}

void Painter::drawText(const BitmapFont& font, const TextLayout& layout, const Matrix& local, std::uint32_t rgb) {
    syncShader();
    renderer_.drawText(font, layout, local.then(state().matrix).toAffine(), colorFor(rgb), state().blend);
}

}  // namespace lumora
