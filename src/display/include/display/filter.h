#pragma once
// Filters change how an object (with all its children) is drawn.
//
// ColorMatrixFilter runs every texel of the object through a 4 × 5 colour
// matrix as it is drawn (hue, brightness, saturation, contrast, or any matrix).
// It is applied to each piece of the object in turn rather than to a
// flattened copy, so it costs no extra pass and keeps batching among pieces.
//
// GlowFilter draws a blurred copy of the object in one colour beneath it:
// the object is drawn into an off-screen target at `resolution` of its size,
// blurred by `blur`, tinted and made `strength` times as opaque.
#include <cstdint>
#include <memory>

#include "display/geometry.h"
#include "platform/color_matrix.h"
#include "platform/render_target.h"

namespace lumora {

class DisplayObject;
class Painter;

class FragmentFilter {
public:
    virtual ~FragmentFilter() = default;
    // Draws obj, whose transform, alpha and blend mode are in the painter's state.
    virtual void render(Painter& painter, const DisplayObject& obj) = 0;
};

class ColorMatrixFilter : public FragmentFilter {
public:
    ColorMatrixFilter() = default;
    explicit ColorMatrixFilter(const ColorMatrix& m) : matrix(m) {}

    ColorMatrix matrix;

    // Back to identity (shows the object unchanged).
    ColorMatrixFilter& reset();
    // Each adjustment comes after what the matrix already does.
    // Hue: value × half a turn (1 turns red to cyan). -1..1.
    ColorMatrixFilter& adjustHue(double value);
    // Adds value × full scale to red, green and blue. -1..1.
    ColorMatrixFilter& adjustBrightness(double value);
    // -1 grey, 0 unchanged, positive more colourful.
    ColorMatrixFilter& adjustSaturation(double value);
    ColorMatrixFilter& adjustContrast(double value);
    // Multiplies red, green and blue by the channels of rgb (a tint).
    ColorMatrixFilter& tint(std::uint32_t rgb, double amount = 1);
    // Follows the current matrix with m.
    ColorMatrixFilter& concat(const ColorMatrix& m);

    void render(Painter& painter, const DisplayObject& obj) override;
};

class GlowFilter : public FragmentFilter {
public:
    explicit GlowFilter(std::uint32_t color = 0xFFFF00, double strength = 1, double blur = 1, double resolution = 0.5)
        : color(color), strength(strength), blur(blur), resolution(resolution) {}
    ~GlowFilter() override;

    std::uint32_t color;
    double strength;    // opacity factor of the glow (above 1 makes it denser)
    double blur;        // 1 blurs by about BLUR_PIXELS screen pixels
    double resolution;  // of the off-screen copy, relative to the screen (0..1]

    static constexpr double BLUR_PIXELS = 6;

    void render(Painter& painter, const DisplayObject& obj) override;

private:
    std::unique_ptr<RenderTarget> source_, tmp_, blurred_;
    void ensureTargets(int w, int h);
};

using ColorMatrixFilterPtr = std::shared_ptr<ColorMatrixFilter>;
using GlowFilterPtr = std::shared_ptr<GlowFilter>;

}  // namespace lumora
