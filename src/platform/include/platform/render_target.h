#pragma once
// An off-screen picture (a framebuffer object with an RGBA8 texture). What is
// drawn into it stays until it is cleared or drawn over: draws accumulate.
#include <memory>

#include "platform/texture.h"

namespace lumora {

class RenderTarget {
public:
    // Needs a current GL context; throws std::runtime_error when the
    // framebuffer cannot be made. Starts transparent black.
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows are stored top-down, so the region draws upright like any frame.
    const TextureRegion& region() const { return region_; }
    const std::shared_ptr<Texture>& texture() const { return region_.texture; }
    unsigned framebuffer() const { return fbo_; }

private:
    int width_, height_;
    unsigned fbo_ = 0;
    TextureRegion region_;
};

}  // namespace lumora
