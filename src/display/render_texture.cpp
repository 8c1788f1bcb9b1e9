#include "display/render_texture.h"

#include <cmath>
#include <stdexcept>

#include "display/display_object.h"
#include "display/painter.h"

namespace lumora {

namespace {
Renderer& pickRenderer(Renderer* r) {
    if (r) return *r;
    throw std::logic_error("RenderTexture needs a renderer: pass the stage's");
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, bool persistent, double scale, Renderer* renderer,
                             TargetPrecision precision)
    : renderer_(pickRenderer(renderer)), width_(std::max(1, width)), height_(std::max(1, height)),
      persistent_(persistent), scale_(scale > 0 ? scale : 1) {
    const int pw = std::max(1, int(std::lround(width_ * scale_)));
    const int ph = std::max(1, int(std::lround(height_ * scale_)));
    target_ = std::make_unique<RenderTarget>(pw, ph, precision);
    region_ = target_->region();
    fadeStep_ = persistent_ && precision == TargetPrecision::Half && target_->precision() != TargetPrecision::Half;
}

RenderTexture::~RenderTexture() = default;

void RenderTexture::clear(std::uint32_t rgb, double alpha) {
    renderer_.pushTarget(*target_);
    renderer_.clear(premultiplied(rgb, float(alpha)));
    renderer_.popTarget();
}

void RenderTexture::drawInto(const DisplayObject& obj, const Matrix* matrix, double alpha) {
    Painter painter(renderer_);
    Matrix base = obj.transformationMatrix();
    if (matrix) base = base.then(*matrix);
    base = base.then(Matrix{scale_, 0, 0, scale_, 0, 0});
    if (!obj.hasVisibleArea()) return;
    painter.drawObjectAt(obj, base, alpha * obj.alpha);
}

// Switches to the target and readies it for a draw.
void RenderTexture::begin() {
    renderer_.pushTarget(*target_);
    if (!persistent_) renderer_.clear();
    if (fadeStep_ && --drawsToStep_ == 0) {
        // 8-bit darkening stalls where v·0.93 rounds back to v (7/255 and
        // below); one step less now and then lets the fade reach black.
        drawsToStep_ = FADE_STEP_EVERY;
        const float step = 1.0f / 255.0f;
        renderer_.fillRect(float(target_->width()), float(target_->height()), Affine{},
                           Color{step, step, step, step}, BlendMode::Subtract);
    }
}

// Finishes a draw and switches back.
void RenderTexture::end() {
    if (target_->precision() == TargetPrecision::Half) {
        // Half floats do not clamp what adds up: without this, light piled
        // above 1 would stay saturated for many darkenings.
        renderer_.fillRect(float(target_->width()), float(target_->height()), Affine{}, Color{1, 1, 1, 1},
                           BlendMode::Min);
    }
    renderer_.popTarget();
}

void RenderTexture::draw(const DisplayObject& obj, const Matrix* matrix, double alpha) {
    if (bundling_) {
        drawInto(obj, matrix, alpha);
        return;
    }
    begin();
    drawInto(obj, matrix, alpha);
    end();
}

void RenderTexture::drawBundled(const std::function<void(RenderTexture&)>& draws) {
    if (bundling_) {
        draws(*this);
        return;
    }
    begin();
    bundling_ = true;
    try {
        draws(*this);
    } catch (...) {
        bundling_ = false;
        renderer_.popTarget();
        throw;
    }
    bundling_ = false;
    end();
}

Image RenderTexture::readPixels() {
    renderer_.pushTarget(*target_);
    Image img = renderer_.readPixels();
    renderer_.popTarget();
    return img;
}

RenderTextureImage::RenderTextureImage(std::shared_ptr<RenderTexture> texture)
    : DisplayImage(texture ? &texture->region() : nullptr), rt_(std::move(texture)) {
    // The target has scale × the pixels; the image shows it at the drawn size.
    if (rt_) setSize(rt_->width(), rt_->height());
}

}  // namespace lumora
