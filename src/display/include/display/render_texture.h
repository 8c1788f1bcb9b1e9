#pragma once
// A persistent off-screen picture that display objects are drawn into, and
// the image that shows it. Drawing goes over what is there (a translucent
// black rectangle drawn first darkens the old content, which is how photon
// trails fade); a non-persistent texture is cleared before every draw.
#include <functional>
#include <memory>

#include "display/display_image.h"
#include "display/geometry.h"
#include "platform/render_target.h"
#include "platform/renderer.h"

namespace lumora {

class DisplayObject;

class RenderTexture {
public:
    // width × height in the coordinates drawn in; the target has
    // width·scale × height·scale pixels, drawn by `renderer` (the stage's).
    // Throws std::logic_error without a renderer, std::runtime_error when the
    // target cannot be made.
    // precision Half asks for a half-float target, so that content faded by
    // translucent black goes all the way to black. It keeps the eight-bit
    // look otherwise: every draw ends by clamping the content to 0..1 (one
    // more draw call), so added light saturates at white as it would in eight
    // bits. Where the driver has no such target, the eight-bit one loses
    // 1/255 before every FADE_STEP_EVERY-th draw, which takes off the last
    // steps that rounding would keep for ever.
    RenderTexture(int width, int height, bool persistent = true, double scale = 1, Renderer* renderer = nullptr,
                  TargetPrecision precision = TargetPrecision::Byte);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    double scale() const { return scale_; }
    bool persistent() const { return persistent_; }
    // Whether a Half target was asked for and an eight-bit one was all the
    // driver had: then every FADE_STEP_EVERY-th draw first takes 1/255 off.
    // Rarely enough that content kept lit by steady light loses little (about
    // 13 / FADE_STEP_EVERY steps under a 0.93 fade), often enough that a
    // faded trail's last 7/255 go within a few dozen draws.
    static constexpr int FADE_STEP_EVERY = 8;
    bool fadesByStep() const { return fadeStep_; }
    // The target's texels (a frame of the target's pixel size).
    const TextureRegion& region() const { return region_; }
    RenderTarget& target() { return *target_; }

    // Draws obj with its own transform, alpha and blend mode (Normal where it
    // has none), optionally followed by matrix, over the current content.
    void draw(const DisplayObject& obj, const Matrix* matrix = nullptr, double alpha = 1);
    // Several draws with one switch of target (and a batch across them).
    void drawBundled(const std::function<void(RenderTexture&)>& draws);
    // Fills with a colour (transparent black by default).
    void clear(std::uint32_t rgb = 0, double alpha = 0);
    // The pixels, rows top to bottom.
    Image readPixels();

private:
    void drawInto(const DisplayObject& obj, const Matrix* matrix, double alpha);
    void begin();
    void end();
    Renderer& renderer_;
    int width_, height_;
    bool persistent_;
    double scale_;
    std::unique_ptr<RenderTarget> target_;
    TextureRegion region_;
    bool bundling_ = false;
    bool fadeStep_ = false;
    int drawsToStep_ = FADE_STEP_EVERY;
};

// An image that shows a render texture (and keeps it alive).
class RenderTextureImage : public DisplayImage {
public:
    explicit RenderTextureImage(std::shared_ptr<RenderTexture> texture);
    const std::shared_ptr<RenderTexture>& renderTexture() const { return rt_; }

private:
    std::shared_ptr<RenderTexture> rt_;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace lumora
