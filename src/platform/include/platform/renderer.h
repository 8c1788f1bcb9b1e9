#pragma once
// The GLES2 quad batcher. Consecutive draws that share texture, GL blend state
// and shader go into one draw call. Normal and additive quads share the GL
// blend state (premultiplied "one, one minus source alpha"; an additive quad
// is sent with alpha 0), and solid fills take whatever texture the batch has,
// so a trail fade rectangle and the additive photons above it are one call.
#include <cstdint>
#include <vector>

#include "platform/affine.h"
#include "platform/color.h"
#include "platform/color_matrix.h"
#include "platform/image.h"
#include "platform/render_target.h"
#include "platform/texture.h"
#include "platform/window_geometry.h"

namespace lumora {

struct BitmapFont;
struct TextLayout;

enum class BlendMode {
    Normal,    // source over, premultiplied
    Add,       // source added to what is there
    Copy,      // replaces what is there (alpha included)
    Subtract,  // source colour taken from what is there (alpha kept)
    Min,       // the smaller of source and what is there, channel by channel
};

struct Vertex {
    float x = 0, y = 0;  // in the current target's logical pixels, y down
    float u = 0, v = 0;  // texture coordinates, v = 0 at the top row
    Color color;         // premultiplied; multiplies the texel
};

// Corners in the order top-left, top-right, bottom-right, bottom-left.
struct Quad {
    Vertex v[4];
};

// Pixels the quads of a frame cover (their summed areas, overdraw counted),
// on the screen and in off-screen targets: what the rasteriser fills.
struct FillStats {
    double screen = 0, targets = 0;
    double total() const { return screen + targets; }
};

class Renderer {
public:
    // Needs the App's GL context current. logicalW × logicalH is the stage:
    // the screen projection maps it onto the whole output area.
    Renderer(int logicalW, int logicalH);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int logicalWidth() const { return logicalW_; }
    // A new stage size (the page was resized or turned): the projection
    // maps it onto the output from the next frame on.
    void setLogicalSize(int w, int h);
    int logicalHeight() const { return logicalH_; }
    // The output area in real pixels (the window's drawable); the stage is
    // scaled into it uniformly and centred (screenBox), bars cleared with
    // the screen.
    void setOutputSize(int w, int h);
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }
    PixelRect screenBox() const;

    // A frame: beginFrame resets the draw-call count and binds the screen;
    // endFrame flushes and remembers the count.
    void beginFrame();
    void endFrame();
    int drawCalls() const { return drawCalls_; }           // so far this frame
    int lastFrameDrawCalls() const { return lastFrameDrawCalls_; }
    long long totalDrawCalls() const { return totalDrawCalls_; }
    const FillStats& filled() const { return filled_; }  // so far this frame
    const FillStats& lastFrameFilled() const { return lastFrameFilled_; }

    // Clears the current target (flushes first).
    void clear(Color c = Color{0, 0, 0, 0});

    // A null front end: while off, clears and batches are dropped instead
    // of reaching the GPU, so a headless run pays nothing for pixels nobody
    // looks at. Everything else (targets, textures, counters) goes on.
    void setDrawing(bool on);
    bool drawing() const { return drawing_; }

    // Quads of one texture; tex null draws them as solid colour fills.
    void drawQuads(const Texture* tex, const Quad* quads, std::size_t count, BlendMode mode = BlendMode::Normal);
    void drawQuad(const Texture* tex, const Quad& q, BlendMode mode = BlendMode::Normal) {
        drawQuads(tex, &q, 1, mode);
    }
    // The region's untrimmed frame has its top-left at the local origin; the
    // stored texels are drawn at (offX, offY) inside it, through m.
    void drawRegion(const TextureRegion& r, const Affine& m, Color c = Color{}, BlendMode mode = BlendMode::Normal);
    // A sub-rectangle (sx, sy, sw, sh in frame pixels, clipped to the stored
    // texels) drawn at local (dx, dy) with size dw × dh: tiles and slices.
    void drawRegionPart(const TextureRegion& r, float sx, float sy, float sw, float sh, float dx, float dy,
                        float dw, float dh, const Affine& m, Color c = Color{},
                        BlendMode mode = BlendMode::Normal);
    // A filled w × h rectangle with its top-left at the local origin.
    void fillRect(float w, float h, const Affine& m, Color c, BlendMode mode = BlendMode::Normal);
    // Glyph quads of a layout, in box coordinates through m, tinted by c.
    void drawText(const BitmapFont& font, const TextLayout& layout, const Affine& m, Color c = Color{},
                  BlendMode mode = BlendMode::Normal);

    // Shaders for the draws that follow (each change flushes the batch).
    // The colour matrix works on straight colour: texels are un-premultiplied,
    // transformed, premultiplied again, then multiplied by the vertex colour.
    void setColorMatrix(const ColorMatrix& m);
    // Texel alpha times the vertex colour: the tinted copy beneath a glow.
    void setAlphaTint();
    void setPlainShader();

    // Gaussian blur of a whole texture into dst (cleared first): horizontal
    // when dirX = 1, dirY = 0, vertical when dirX = 0, dirY = 1. radius in
    // pixels of src. Two passes (src → tmp horizontal, tmp → dst vertical)
    // make a full blur; blur() does exactly that.
    void blurPass(const Texture& src, RenderTarget& dst, float dirX, float dirY, float radius);
    void blur(const Texture& src, RenderTarget& tmp, RenderTarget& dst, float radius);

    // Draws go into target until popTarget; its logical size is its pixel size.
    // Targets nest. A target pushed twice at once is a programming error.
    void pushTarget(RenderTarget& target);
    void popTarget();

    // Sends the batch to GL.
    void flush();

    // Reads the current target (the screen's back buffer, or the pushed
    // target) after flushing; rows top to bottom, premultiplied as stored
    // (a half-float target's values clamped to 0..1 and rounded to 8 bits).
    Image readPixels();
    Image readPixels(int x, int y, int w, int h);

    // The 1 × 1 white texture used for fills when no batch is open.
    const Texture& whiteTexture() const { return *white_; }

private:
    struct Impl;
    Impl* impl_;
    int logicalW_, logicalH_;
    int outW_, outH_;
    int drawCalls_ = 0;
    int lastFrameDrawCalls_ = 0;
    long long totalDrawCalls_ = 0;
    FillStats filled_, lastFrameFilled_;
    bool drawing_ = true;
    std::shared_ptr<Texture> white_;
};

}  // namespace lumora
