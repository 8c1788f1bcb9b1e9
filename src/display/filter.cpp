#include "display/filter.h"

#include <algorithm>
#include <cmath>

#include "display/display_object.h"
#include "display/painter.h"

namespace lumora {

ColorMatrixFilter& ColorMatrixFilter::reset() {
    matrix = ColorMatrix{};
    return *this;
}

ColorMatrixFilter& ColorMatrixFilter::concat(const ColorMatrix& m) {
    matrix = m * matrix;
    return *this;
}

ColorMatrixFilter& ColorMatrixFilter::adjustHue(double v) { return concat(ColorMatrix::hue(float(v))); }
ColorMatrixFilter& ColorMatrixFilter::adjustBrightness(double v) { return concat(ColorMatrix::brightness(float(v))); }
ColorMatrixFilter& ColorMatrixFilter::adjustSaturation(double v) { return concat(ColorMatrix::saturation(float(v))); }
ColorMatrixFilter& ColorMatrixFilter::adjustContrast(double v) { return concat(ColorMatrix::contrast(float(v))); }

ColorMatrixFilter& ColorMatrixFilter::tint(std::uint32_t rgb, double amount) {
    const float a = float(amount);
    const float r = float((rgb >> 16) & 0xFF) / 255, g = float((rgb >> 8) & 0xFF) / 255, b = float(rgb & 0xFF) / 255;
    ColorMatrix m;
    m.m[0] = 1 - a + a * r;
    m.m[6] = 1 - a + a * g;
    m.m[12] = 1 - a + a * b;
    return concat(m);
}

void ColorMatrixFilter::render(Painter& painter, const DisplayObject& obj) {
    // The object's own matrix comes first, then what filters above it do.
    Painter::State& s = painter.state();
    s.colorMatrix = s.colorMatrix * matrix;
    obj.render(painter);
}

GlowFilter::~GlowFilter() = default;

void GlowFilter::ensureTargets(int w, int h) {
    if (source_ && source_->width() >= w && source_->height() >= h) return;
    // Grow with some slack so a pulsing object does not reallocate every frame.
    w = std::max(w, source_ ? source_->width() : 0);
    h = std::max(h, source_ ? source_->height() : 0);
    source_ = std::make_unique<RenderTarget>(w, h);
    tmp_ = std::make_unique<RenderTarget>(w, h);
    blurred_ = std::make_unique<RenderTarget>(w, h);
}

void GlowFilter::render(Painter& painter, const DisplayObject& obj) {
    const Painter::State outer = painter.state();
    const double res = std::clamp(resolution, 0.05, 1.0);
    const double margin = std::ceil(blur * BLUR_PIXELS * 2 + 2);  // screen pixels around the object
    const Rectangle own = obj.getBounds(&obj);
    const Rectangle area = outer.matrix.transformRect(own);
    if (area.width <= 0 || area.height <= 0 || strength <= 0) {
        obj.render(painter);
        return;
    }
    const double left = std::floor(area.x - margin), top = std::floor(area.y - margin);
    const int w = int(std::ceil((area.width + 2 * margin + 1) * res));
    const int h = int(std::ceil((area.height + 2 * margin + 1) * res));
    if (w > 4096 || h > 4096) {  // too big to copy: draw without the glow
        obj.render(painter);
        return;
    }
    Renderer& r = painter.renderer();
    ensureTargets(w, h);

    // 1. The object, flattened into the source target at the filter's resolution.
    r.pushTarget(*source_);
    r.clear();
    {
        Painter off(r);
        Painter::State& s = off.state();
        s.matrix = outer.matrix.then(Matrix{1, 0, 0, 1, -left, -top}).then(Matrix{res, 0, 0, res, 0, 0});
        s.alpha = 1;
        s.blend = BlendMode::Normal;
        s.colorMatrix = outer.colorMatrix;
        obj.render(off);
        r.flush();
    }
    r.popTarget();

    // 2. Blurred (the radius is in pixels of the source target).
    r.blur(*source_->texture(), *tmp_, *blurred_, float(std::max(0.5, blur * BLUR_PIXELS * res)));

    // 3. The tinted copy beneath, then the object itself, sharp, at full resolution.
    r.setAlphaTint();
    const TextureRegion& part = blurred_->region();
    const Matrix place = Matrix{1 / res, 0, 0, 1 / res, left, top};
    Color c = premultiplied(color, float(outer.alpha * strength));
    r.drawRegionPart(part, 0, 0, float(w), float(h), 0, 0, float(w), float(h), place.toAffine(), c, outer.blend);
    painter.invalidateShader();
    obj.render(painter);
}

}  // namespace lumora
