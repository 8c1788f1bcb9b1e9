#pragma once
// An off-screen picture (a framebuffer object with a texture). What is drawn
// into it stays until it is cleared or drawn over: draws accumulate.
#include <memory>

#include "platform/texture.h"

namespace lumora {

// How finely a target stores its colours.
enum class TargetPrecision {
    // RGBA8: steps of 1/255. Content faded by translucent black stalls at
    // about 7/255, where each darkening rounds back to the same step.
    Byte,
    // 16-bit floating point (a half-float texture) where the driver can draw
    // into one, filter it linearly and blend with BlendMode::Min, otherwise
    // Byte. Drawing into it does not clamp: additive light may add up above 1
    // (it shows clamped); a Min draw of white brings it back to 0..1.
    Half,
};

class RenderTarget {
public:
    // Needs a current GL context; throws std::runtime_error when the
    // framebuffer cannot be made. Starts transparent black. A Half target the
    // driver cannot give is made Byte: see precision().
    RenderTarget(int width, int height, TargetPrecision wanted = TargetPrecision::Byte);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // What the target got.
    TargetPrecision precision() const { return precision_; }
    // Rows are stored top-down, so the region draws upright like any frame.
    const TextureRegion& region() const { return region_; }
    const std::shared_ptr<Texture>& texture() const { return region_.texture; }
    unsigned framebuffer() const { return fbo_; }

    // Whether Half targets may be made at all (true by default): off, every
    // target is Byte, as on a driver without half-float rendering.
    static void allowHalf(bool allowed);
    static bool halfAllowed();

private:
    int width_, height_;
    TargetPrecision precision_ = TargetPrecision::Byte;
    unsigned fbo_ = 0;
    TextureRegion region_;
};

}  // namespace lumora
