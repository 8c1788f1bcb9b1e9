#pragma once
// Draws display objects through the platform renderer, keeping the state the
// tree accumulates on the way down: transform into the current target,
// opacity, blend mode and colour matrix. Everything a frame draws with the
// same texture, blend and colour matrix ends up in one draw call.
#include <vector>

#include "display/geometry.h"
#include "platform/renderer.h"
#include "platform/text_layout.h"

namespace lumora {

class DisplayObject;

class Painter {
public:
    struct State {
        Matrix matrix;  // object coordinates → current target's
        double alpha = 1;
        BlendMode blend = BlendMode::Normal;
        ColorMatrix colorMatrix;  // applied to everything drawn (identity: none)
    };

    explicit Painter(Renderer& renderer);
    ~Painter();

    Renderer& renderer() { return renderer_; }
    const State& state() const { return depth_ < kInline ? inline_[depth_] : deep_[depth_ - kInline]; }
    State& state() { return depth_ < kInline ? inline_[depth_] : deep_[depth_ - kInline]; }

    // Draws obj (when it shows anything) with its transform, alpha, blend mode
    // and filter on top of the current state.
    void drawObject(const DisplayObject& obj);
    // Draws obj as seen from its own coordinates, mapped by `base` (no own transform).
    void drawObjectAt(const DisplayObject& obj, const Matrix& base, double alpha);

    void pushState();
    void popState();

    // Leaf drawing in the current state; `local` maps the piece into the object.
    void drawRegion(const TextureRegion& r, const Matrix& local, std::uint32_t rgb = 0xFFFFFF);
    void drawRegionPart(const TextureRegion& r, float sx, float sy, float sw, float sh, float dx, float dy,
                        float dw, float dh, std::uint32_t rgb = 0xFFFFFF);
    void fillRect(double w, double h, std::uint32_t rgb, double alpha = 1);
    void drawText(const BitmapFont& font, const TextLayout& layout, const Matrix& local, std::uint32_t rgb);

    // Sends the renderer the colour matrix of the current state, if it changed.
    void syncShader();
    // Forgets which shader the renderer has (after someone else changed it).
    void invalidateShader() { shaderKnown_ = false; }

private:
    Color colorFor(std::uint32_t rgb, double extraAlpha = 1) const;
    Renderer& renderer_;
    // The state stack: the tree's usual depth fits inline, so a frame's
    // painters allocate nothing; deeper nesting spills into deep_.
    static constexpr std::size_t kInline = 24;
    State inline_[kInline];
    std::vector<State> deep_;
    std::size_t depth_ = 0;
    bool shaderKnown_ = false;
    ColorMatrix shader_;
};

}  // namespace lumora
