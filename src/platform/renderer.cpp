/*
 * Draws textured and filled quads with OpenGL ES 2, in batches. The drawing methods turn regions,
 * rectangles and glyphs into quads, and drawQuads gathers these while shader, texture and blending
 * match; flush then sends them as one draw call. Methods that change the target, the output size
 * or the drawing switch flush first, so queued quads are drawn under the state they were queued
 * in. A stack of render targets decides where drawing goes, with the letterboxed screen beneath
 * it. A frame is beginFrame, the draws, then endFrame, with the GL context current throughout.
 */
#include "platform/renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "base/trace.h"
#include "platform/font.h"
#include "platform/text_layout.h"
#include "platform/window_geometry.h"

namespace lumora {

namespace {

// Index buffers are 16-bit: 4 vertices a quad, so at most 16383 quads a call.
constexpr std::size_t MAX_QUADS = 16383;
constexpr int FLOATS_PER_VERTEX = 9;  // x y u v r g b a fill
constexpr GLenum MIN_EQUATION = 0x8007;  // GL_MIN (EXT_blend_minmax, core in ES 3)

// The values index Impl::programs, so a new kind needs a larger array there and a link call in the
// constructor.
enum class ShaderKind { Plain, Matrix, Tint, Blur };

// Positions arrive already transformed to logical pixels. u_proj holds the scale in xy and the
// offset in zw, which take them to clip space.
const char* VERTEX_SRC = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
attribute float a_fill;
uniform vec4 u_proj;
varying vec2 v_uv;
varying vec4 v_color;
varying float v_fill;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_fill = a_fill;
    gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
}
)";

const char* FRAG_HEADER = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_tex;
uniform float u_alphaOnly;
varying vec2 v_uv;
varying vec4 v_color;
varying float v_fill;
// A one-channel texture holds coverage of white: premultiplied, that is the
// coverage in every channel.
vec4 texel(vec2 uv) {
    vec4 t = texture2D(u_tex, uv);
    return mix(t, t.aaaa, u_alphaOnly);
}
)";

// With v_fill at 1 the texel is replaced by white, so a fill gives its plain colour whatever
// texture is bound. That lets fills and textured quads share a draw call.
const char* PLAIN_FRAG = R"(
void main() {
    vec4 t = mix(texel(v_uv), vec4(1.0), v_fill);
    gl_FragColor = t * v_color;
}
)";

// Straight colour through the matrix, premultiplied again, then the vertex
// colour (whose alpha 0 makes an additive draw).
const char* MATRIX_FRAG = R"(
uniform vec4 u_rows[4];
uniform vec4 u_offset;
void main() {
    vec4 t = mix(texel(v_uv), vec4(1.0), v_fill);
    vec4 c = vec4(t.a > 0.0 ? t.rgb / t.a : vec3(0.0), t.a);
    vec4 o = clamp(vec4(dot(u_rows[0], c), dot(u_rows[1], c), dot(u_rows[2], c), dot(u_rows[3], c)) + u_offset,
                   0.0, 1.0);
    gl_FragColor = vec4(o.rgb * o.a, o.a) * v_color;
}
)";

// Uses only the texel's alpha: the shape of the image is painted in the vertex colour.
const char* TINT_FRAG = R"(
void main() {
    float a = mix(texel(v_uv), vec4(1.0), v_fill).a;
    gl_FragColor = v_color * a;
}
)";

// Nine taps along u_step (one tap spacing in texture units), Gaussian weights
// with sigma of two taps.
const char* BLUR_FRAG = R"(
uniform vec2 u_step;
void main() {
    vec4 sum = texture2D(u_tex, v_uv) * 0.20236;
    sum += (texture2D(u_tex, v_uv + u_step) + texture2D(u_tex, v_uv - u_step)) * 0.17858;
    sum += (texture2D(u_tex, v_uv + 2.0 * u_step) + texture2D(u_tex, v_uv - 2.0 * u_step)) * 0.12273;
    sum += (texture2D(u_tex, v_uv + 3.0 * u_step) + texture2D(u_tex, v_uv - 3.0 * u_step)) * 0.06569;
    sum += (texture2D(u_tex, v_uv + 4.0 * u_step) + texture2D(u_tex, v_uv - 4.0 * u_step)) * 0.02738;
    gl_FragColor = sum * v_color;
}
)";

GLuint compile(GLenum type, const std::string& src) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader compile failed: ") + log);
    }
    return s;
}

// A location of -1 means the program has no such uniform. GL ignores a glUniform call on -1, so
// unused ones do no harm.
struct Program {
    GLuint id = 0;
    GLint proj = -1, tex = -1, rows = -1, offset = -1, step = -1, alphaOnly = -1;
};

Program link(const char* fragBody) {
    GLuint vs = compile(GL_VERTEX_SHADER, VERTEX_SRC);
    GLuint fs = compile(GL_FRAGMENT_SHADER, std::string(FRAG_HEADER) + fragBody);
    Program p;
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    // Locations are fixed before linking and are the same in each program, so flush can describe
    // the vertex layout without asking which program is in use.
    glBindAttribLocation(p.id, 0, "a_pos");
    glBindAttribLocation(p.id, 1, "a_uv");
    glBindAttribLocation(p.id, 2, "a_color");
    glBindAttribLocation(p.id, 3, "a_fill");
    glLinkProgram(p.id);
    // GL only marks the shaders for deletion here; they live on while they are attached to the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("shader link failed: ") + log);
    }
    p.proj = glGetUniformLocation(p.id, "u_proj");
    p.tex = glGetUniformLocation(p.id, "u_tex");
    p.rows = glGetUniformLocation(p.id, "u_rows");
    p.offset = glGetUniformLocation(p.id, "u_offset");
    p.step = glGetUniformLocation(p.id, "u_step");
    p.alphaOnly = glGetUniformLocation(p.id, "u_alphaOnly");
    return p;
}

// Compared by value to decide whether a draw may join the batch. Setting an equal matrix again
// therefore does not split it.
struct ShaderState {
    ShaderKind kind = ShaderKind::Plain;
    ColorMatrix matrix;
    float stepX = 0, stepY = 0;
    bool operator==(const ShaderState&) const = default;
};

}  // namespace

struct Renderer::Impl {
    Program programs[4];
    GLuint vbo = 0, ibo = 0;
    std::vector<float> vertices;
    std::size_t quads = 0;
    // The open batch.
    const Texture* batchTexture = nullptr;
    bool batchTextured = false;  // holds textured quads, not only fills
    bool batchCopy = false;      // blending off
    GLenum batchEquation = GL_FUNC_ADD;
    ShaderState batchShader;
    // What the next draws use.
    ShaderState shader;
    // Targets.
    std::vector<RenderTarget*> targets;
    int viewW = 1, viewH = 1;
    // Scale x, scale y, offset x, offset y, in the order u_proj expects.
    float proj[4] = {1, 1, 0, 0};
    // Real pixels per logical pixel² of the bound view, for the fill count.
    double areaScale = 1;
    bool onScreen = true;
    // GL state last set.
    int boundProgram = -1;
    bool blendOn = true;
    GLenum equationOn = GL_FUNC_ADD;

    // flipY stands for the screen as a whole: it picks the letterbox, the direction of the rows
    // and which fill counter is used. Callers flush first, since flush reads the projection set
    // here.
    void bindView(GLuint fbo, int w, int h, int logicalW, int logicalH, bool flipY) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        // The screen shows the stage letterboxed; a target is its own size.
        const PixelRect box = flipY ? letterbox(logicalW, logicalH, w, h) : PixelRect{0, 0, w, h};
        // GL counts the viewport from the bottom, the box from the top. An 800 × 600 stage in an
        // 800 × 1001 output has box.y = 200, so the viewport starts at 1001 - 200 - 600 = 201.
        glViewport(box.x, h - box.y - box.h, box.w, box.h);
        viewW = w;
        viewH = h;
        // A stage of 800 × 600 shown at 1600 × 1200 gives 4: one logical pixel covers four real
        // ones.
        areaScale = double(box.w) * box.h / (double(logicalW) * logicalH);
        onScreen = flipY;
        // Logical pixels, y down. The screen's rows run bottom-up; a target's
        // rows top-down so its texture samples upright.
        proj[0] = 2.0f / float(logicalW);
        proj[2] = -1.0f;
        // On a screen 600 high, y = 0 maps to 1 (the top) and y = 600 to -1. In a target y = 0
        // maps to -1, the texture's first row.
        proj[1] = (flipY ? -2.0f : 2.0f) / float(logicalH);
        proj[3] = flipY ? 1.0f : -1.0f;
    }
};

Renderer::Renderer(int logicalW, int logicalH)
    : impl_(new Impl), logicalW_(logicalW), logicalH_(logicalH), outW_(logicalW), outH_(logicalH) {
    try {
        impl_->programs[int(ShaderKind::Plain)] = link(PLAIN_FRAG);
        impl_->programs[int(ShaderKind::Matrix)] = link(MATRIX_FRAG);
        impl_->programs[int(ShaderKind::Tint)] = link(TINT_FRAG);
        impl_->programs[int(ShaderKind::Blur)] = link(BLUR_FRAG);
    } catch (...) {
        // impl_ is a raw pointer and the destructor does not run when a constructor throws, so it
        // is deleted by hand here and after the white texture.
        delete impl_;
        throw;
    }
    glGenBuffers(1, &impl_->vbo);
    glGenBuffers(1, &impl_->ibo);
    // The indices are the same for each batch, so they are built once. Quad 1 gives 4, 5, 6 and 4,
    // 6, 7; the last quad starts at vertex 65528 and ends at 65531, which still fits 16 bits.
    std::vector<GLushort> idx(MAX_QUADS * 6);
    for (std::size_t q = 0; q < MAX_QUADS; ++q) {
        const GLushort b = GLushort(q * 4);
        const GLushort tri[6] = {b, GLushort(b + 1), GLushort(b + 2), b, GLushort(b + 2), GLushort(b + 3)};
        std::memcpy(&idx[q * 6], tri, sizeof tri);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, impl_->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(GLushort)), idx.data(), GL_STATIC_DRAW);
    impl_->vertices.reserve(1024 * 4 * FLOATS_PER_VERTEX);

    Image white;
    white.width = white.height = 1;
    white.rgba = {255, 255, 255, 255};
    white_ = Texture::fromImage(white);
    if (!white_) {
        delete impl_;
        throw std::runtime_error("white texture failed");
    }
    // Sets the GL state and binds the screen, so that drawing works even before the first frame
    // begins.
    beginFrame();
}

Renderer::~Renderer() {
    for (auto& p : impl_->programs)
        if (p.id) glDeleteProgram(p.id);
    glDeleteBuffers(1, &impl_->vbo);
    glDeleteBuffers(1, &impl_->ibo);
    delete impl_;
}


void Renderer::setOutputSize(int w, int h) {
    if (w <= 0 || h <= 0) return;
    flush();
    outW_ = w;
    outH_ = h;
    // With a target bound the new size is only stored. popTarget uses it when the screen comes
    // back.
    if (impl_->targets.empty()) impl_->bindView(0, outW_, outH_, logicalW_, logicalH_, true);
}

void Renderer::beginFrame() {
    flush();
    drawCalls_ = 0;
    filled_ = FillStats{};
    impl_->targets.clear();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // For premultiplied colours: the result is source + destination × (1 - source alpha).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
    impl_->blendOn = true;
    impl_->equationOn = GL_FUNC_ADD;
    // No program has this number, so the next flush calls glUseProgram whatever other code bound
    // in between.
    impl_->boundProgram = -1;
    impl_->shader = ShaderState{};
    impl_->bindView(0, outW_, outH_, logicalW_, logicalH_, true);
}

void Renderer::endFrame() {
    flush();
    // Copied so that the finished frame's figures can be read while the next frame counts.
    lastFrameDrawCalls_ = drawCalls_;
    lastFrameFilled_ = filled_;
    // GL errors are only traced; the frame goes on.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) trace("GL error " + std::to_string(e));
}

void Renderer::setDrawing(bool on) {
    // Quads queued so far are drawn or dropped under the old setting before it changes.
    flush();
    drawing_ = on;
}

void Renderer::clear(Color c) {
    // Quads queued earlier must land before the clear, or they would show on top of it. The clear
    // covers the whole buffer, letterbox bars included, as the viewport does not limit it.
    flush();
    if (!drawing_) return;
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::flush() {
    Impl& im = *impl_;
    if (im.quads == 0) return;
    // While drawing is off the quads are thrown away and no draw call is counted, but the batch is
    // still reset.
    if (!drawing_) {
        im.vertices.clear();
        im.quads = 0;
        im.batchTexture = nullptr;
        im.batchTextured = false;
        return;
    }
    const Program& p = im.programs[int(im.batchShader.kind)];
    if (im.boundProgram != int(im.batchShader.kind)) {
        glUseProgram(p.id);
        im.boundProgram = int(im.batchShader.kind);
    }
    glUniform4f(p.proj, im.proj[0], im.proj[1], im.proj[2], im.proj[3]);
    glUniform1i(p.tex, 0);
    if (p.alphaOnly >= 0) glUniform1f(p.alphaOnly, im.batchTexture && im.batchTexture->alphaOnly() ? 1.0f : 0.0f);
    if (im.batchShader.kind == ShaderKind::Matrix) {
        const auto& m = im.batchShader.matrix.m;
        // The matrix is four rows of five numbers. The first four of each row go to u_rows and the
        // fifth to u_offset.
        const float rows[16] = {m[0], m[1], m[2], m[3], m[5], m[6], m[7], m[8],
                                m[10], m[11], m[12], m[13], m[15], m[16], m[17], m[18]};
        glUniform4fv(p.rows, 4, rows);
        glUniform4f(p.offset, m[4], m[9], m[14], m[19]);
    } else if (im.batchShader.kind == ShaderKind::Blur) {
        glUniform2f(p.step, im.batchShader.stepX, im.batchShader.stepY);
    }
    // Copy needs blending off, so the two flags being equal means that GL is in the wrong state.
    if (im.batchCopy == im.blendOn) {
        if (im.batchCopy) glDisable(GL_BLEND); else glEnable(GL_BLEND);
        im.blendOn = !im.batchCopy;
    }
    if (im.batchEquation != im.equationOn) {
        glBlendEquation(im.batchEquation);
        im.equationOn = im.batchEquation;
    }
    glActiveTexture(GL_TEXTURE0);
    // A batch of fills alone has no texture. The white one is bound so that the sampler has
    // something valid to read.
    glBindTexture(GL_TEXTURE_2D, im.batchTexture ? im.batchTexture->glName() : white_->glName());

    glBindBuffer(GL_ARRAY_BUFFER, im.vbo);
    // New storage on each flush, so the driver need not wait for an earlier draw that still reads
    // the old vertices.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(im.vertices.size() * sizeof(float)), im.vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, im.ibo);
    const GLsizei stride = FLOATS_PER_VERTEX * sizeof(float);
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glDrawElements(GL_TRIANGLES, GLsizei(im.quads * 6), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    ++totalDrawCalls_;
    im.vertices.clear();
    im.quads = 0;
    // Drops the raw pointer, so the batch does not keep one to a texture its owner may now
    // destroy.
    im.batchTexture = nullptr;
    im.batchTextured = false;
}

// The batch holds `tex` as a raw pointer until the flush, so the texture must live that long. A
// null `tex` means a solid fill.
void Renderer::drawQuads(const Texture* tex, const Quad* quads, std::size_t count, BlendMode mode) {
    Impl& im = *impl_;
    const bool copy = mode == BlendMode::Copy;
    const bool subtract = mode == BlendMode::Subtract;
    // Under "one, one minus source alpha" with the alpha sent as 0, reverse
    // subtraction gives dst - src; min ignores the factors.
    const GLenum equation = subtract                ? GL_FUNC_REVERSE_SUBTRACT
                            : mode == BlendMode::Min ? MIN_EQUATION
                                                     : GL_FUNC_ADD;
    const bool fill = tex == nullptr;
    for (std::size_t done = 0; done < count;) {
        // Does this draw join the open batch?
        if (im.quads > 0) {
            bool same = im.batchShader == im.shader && im.batchCopy == copy && im.batchEquation == equation &&
                        im.quads < MAX_QUADS;
            // A fill fits any texture, and a batch of fills takes on the first texture that comes.
            // Fill, page A, fill, page A is one draw call; page B after that starts another.
            if (same && !fill && im.batchTextured && im.batchTexture != tex) same = false;
            if (!same) flush();
        }
        if (im.quads == 0) {
            im.batchShader = im.shader;
            im.batchCopy = copy;
            im.batchEquation = equation;
        }
        if (!fill && !im.batchTextured) {
            im.batchTexture = tex;
            im.batchTextured = true;
        }
        // At least 1, because a full batch was flushed above, so the loop moves on. From an empty
        // batch, 20000 quads go as 16383 and then 3617.
        const std::size_t n = std::min(count - done, MAX_QUADS - im.quads);
        const float fillFlag = fill ? 1.0f : 0.0f;
        double area = 0;
        for (std::size_t q = 0; q < n; ++q) {
            const Quad& quad = quads[done + q];
            // A convex quad's area is half the cross product of its diagonals.
            const float d1x = quad.v[2].x - quad.v[0].x, d1y = quad.v[2].y - quad.v[0].y;
            const float d2x = quad.v[3].x - quad.v[1].x, d2y = quad.v[3].y - quad.v[1].y;
            // For a 10 × 20 rectangle the diagonals are (10, 20) and (-10, 20): the cross product
            // is 400 and the area 200. Parts outside the view are counted too.
            area += std::fabs(double(d1x) * d2y - double(d1y) * d2x) * 0.5;
            for (const Vertex& v : quad.v) {
                // Additive: alpha 0 under "one, one minus source alpha" adds
                // (and subtracts under reverse subtraction).
                const float a = mode == BlendMode::Add || subtract ? 0.0f : v.color.a;
                const float vals[FLOATS_PER_VERTEX] = {v.x, v.y, v.u, v.v, v.color.r, v.color.g, v.color.b, a,
                                                       fillFlag};
                im.vertices.insert(im.vertices.end(), vals, vals + FLOATS_PER_VERTEX);
            }
        }
        if (drawing_) (im.onScreen ? filled_.screen : filled_.targets) += area * im.areaScale;
        im.quads += n;
        done += n;
    }
}

namespace {

// The corners run round the rectangle from (x0, y0), as the index buffer expects. They are
// transformed here and not in the shader, so quads with different matrices can share a batch.
Quad makeQuad(const Affine& m, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              Color c) {
    Quad q;
    const Point p0 = m.apply(x0, y0), p1 = m.apply(x1, y0), p2 = m.apply(x1, y1), p3 = m.apply(x0, y1);
    q.v[0] = Vertex{p0.x, p0.y, u0, v0, c};
    q.v[1] = Vertex{p1.x, p1.y, u1, v0, c};
    q.v[2] = Vertex{p2.x, p2.y, u1, v1, c};
    q.v[3] = Vertex{p3.x, p3.y, u0, v1, c};
    return q;
}

}  // namespace

void Renderer::drawRegion(const TextureRegion& r, const Affine& m, Color c, BlendMode mode) {
    // A page still filling draws nothing rather than black.
    if (!r.texture || !r.texture->ready() || r.w <= 0 || r.h <= 0) return;
    // Placed at the offset inside the untrimmed frame, so a trimmed image appears where the full
    // one would.
    const Quad q = makeQuad(m, r.offX, r.offY, r.offX + r.w, r.offY + r.h, r.u0(), r.v0(), r.u1(), r.v1(), c);
    drawQuads(r.texture.get(), &q, 1, mode);
}

void Renderer::drawRegionPart(const TextureRegion& r, float sx, float sy, float sw, float sh, float dx, float dy,
                              float dw, float dh, const Affine& m, Color c, BlendMode mode) {
    if (!r.texture || !r.texture->ready() || sw <= 0 || sh <= 0) return;
    // Clip the source to the stored texels; the destination shrinks alike.
    const float cx0 = std::max(sx, r.offX), cy0 = std::max(sy, r.offY);
    // With sx = 0, sw = 20 and texels stored from offX = 5 with w = 10, columns 5 to 15 remain.
    // Drawn at dx = 100 with dw = 40, the scale is 2 and they cover x 110 to 130.
    const float cx1 = std::min(sx + sw, r.offX + r.w), cy1 = std::min(sy + sh, r.offY + r.h);
    // The part asked for lies wholly in the trimmed margin, where no texels are stored.
    if (cx1 <= cx0 || cy1 <= cy0) return;
    const float kx = dw / sw, ky = dh / sh;
    const float x0 = dx + (cx0 - sx) * kx, y0 = dy + (cy0 - sy) * ky;
    const float x1 = dx + (cx1 - sx) * kx, y1 = dy + (cy1 - sy) * ky;
    const float tw = float(r.texWidth), th = float(r.texHeight);
    // Source positions count from the untrimmed frame, so the offset is taken off before adding
    // the region's place in the texture.
    const float u0 = (r.x + cx0 - r.offX) / tw, v0 = (r.y + cy0 - r.offY) / th;
    const float u1 = (r.x + cx1 - r.offX) / tw, v1 = (r.y + cy1 - r.offY) / th;
    const Quad q = makeQuad(m, x0, y0, x1, y1, u0, v0, u1, v1, c);
    drawQuads(r.texture.get(), &q, 1, mode);
}

void Renderer::fillRect(float w, float h, const Affine& m, Color c, BlendMode mode) {
    const Quad q = makeQuad(m, 0, 0, w, h, 0, 0, 1, 1, c);
    drawQuads(nullptr, &q, 1, mode);
}

void Renderer::drawText(const BitmapFont& font, const TextLayout& layout, const Affine& m, Color c,
                        BlendMode mode) {
    // The glyphs come from one page, so a text normally stays in a single batch.
    for (const PlacedGlyph& g : layout.glyphs)
        drawRegionPart(font.pageRegion, g.srcX, g.srcY, g.srcW, g.srcH, g.x, g.y, g.w, g.h, m, c, mode);
}

void Renderer::setColorMatrix(const ColorMatrix& m) {
    // An identity matrix changes nothing, and the plain shader lets these draws join a batch of
    // ordinary ones.
    if (m.isIdentity()) {
        setPlainShader();
        return;
    }
    // No flush is needed: queued quads keep the batch's own copy of the shader state, and the next
    // draw compares against this one.
    impl_->shader = ShaderState{ShaderKind::Matrix, m, 0, 0};
}

void Renderer::setAlphaTint() { impl_->shader = ShaderState{ShaderKind::Tint, ColorMatrix{}, 0, 0}; }

void Renderer::setPlainShader() { impl_->shader = ShaderState{}; }

void Renderer::blurPass(const Texture& src, RenderTarget& dst, float dirX, float dirY, float radius) {
    const ShaderState saved = impl_->shader;
    // Nine taps spread over the radius on each side.
    const float spacing = std::max(radius, 0.0f) / 4.0f;
    // The step is in texture units. A radius of 8 gives a spacing of 2 pixels, or 2/256 on a
    // source 256 wide, and the fourth tap lies 8 pixels out.
    impl_->shader = ShaderState{ShaderKind::Blur, ColorMatrix{}, dirX * spacing / float(src.width()),
                                dirY * spacing / float(src.height())};
    pushTarget(dst);
    clear();
    const Quad q = makeQuad(Affine{}, 0, 0, float(dst.width()), float(dst.height()), 0, 0, 1, 1, Color{});
    // Copy turns blending off, so the blurred texels replace what is in the target, alpha
    // included.
    drawQuads(&src, &q, 1, BlendMode::Copy);
    // Flushes while dst is still bound; the quad would otherwise end up in the view below.
    popTarget();
    impl_->shader = saved;
}

// Across into tmp, then down into dst. tmp must be neither the source nor dst, because a pass
// cannot read the texture it writes. dst may own src, which is no longer read in the second pass.
void Renderer::blur(const Texture& src, RenderTarget& tmp, RenderTarget& dst, float radius) {
    blurPass(src, tmp, 1, 0, radius);
    blurPass(*tmp.texture(), dst, 0, 1, radius);
}

namespace {

std::uint8_t toByte(float f) { return std::uint8_t(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }

// Normal values get their hidden top bit back: 0x3C00 has exponent 15 and mantissa 0, so it is
// 1024 × 2^-10 = 1. Exponent 0 has no hidden bit and counts in steps of 2^-24.
float halfToFloat(std::uint16_t h) {
    const int exponent = (h >> 10) & 0x1F, mantissa = h & 0x3FF;
    const float sign = (h & 0x8000) ? -1.0f : 1.0f;
    if (exponent == 0) return sign * std::ldexp(float(mantissa), -24);
    if (exponent == 31) return mantissa ? 0.0f : sign * 65504.0f;  // NaN reads as 0, infinity as the largest
    return sign * std::ldexp(float(mantissa | 0x400), exponent - 25);
}

// A floating-point colour buffer reads as RGBA floats (RGBA bytes are not
// allowed); where the driver prefers half floats it reads those.
void readHalfTarget(int x, int y, int w, int h, std::uint8_t* out) {
    const std::size_t n = std::size_t(w) * h * 4;
    // Clears errors left by earlier calls, so that the check after the read speaks only of that
    // read.
    while (glGetError() != GL_NO_ERROR) {
    }
    std::vector<float> f(n);
    glReadPixels(x, y, w, h, GL_RGBA, GL_FLOAT, f.data());
    if (glGetError() == GL_NO_ERROR) {
        for (std::size_t i = 0; i < n; ++i) out[i] = toByte(f[i]);
        return;
    }
    GLint format = 0, type = 0;
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &format);
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &type);
    // Starts as zeros, so if this read fails too the result is transparent black.
    std::vector<std::uint16_t> half(n);
    if (format == GL_RGBA && (type == 0x8D61 || type == 0x140B)) {  // HALF_FLOAT_OES, HALF_FLOAT
        glPixelStorei(GL_PACK_ALIGNMENT, 2);
        glReadPixels(x, y, w, h, GL_RGBA, GLenum(type), half.data());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
    }
    if (glGetError() != GL_NO_ERROR) trace("half-float target could not be read");
    for (std::size_t i = 0; i < n; ++i) out[i] = toByte(halfToFloat(half[i]));
}

}  // namespace

void Renderer::pushTarget(RenderTarget& target) {
    flush();
    for (RenderTarget* t : impl_->targets)
        if (t == &target) throw std::logic_error("render target pushed twice");
    // Only the address is kept: the target must stay alive and in place until it is popped or
    // beginFrame empties the stack.
    impl_->targets.push_back(&target);
    impl_->bindView(target.framebuffer(), target.width(), target.height(), target.width(), target.height(), false);
}

void Renderer::popTarget() {
    flush();
    // With no target pushed the screen is already bound, so an extra pop changes nothing.
    if (impl_->targets.empty()) return;
    impl_->targets.pop_back();
    if (impl_->targets.empty()) {
        impl_->bindView(0, outW_, outH_, logicalW_, logicalH_, true);
    } else {
        RenderTarget* t = impl_->targets.back();
        impl_->bindView(t->framebuffer(), t->width(), t->height(), t->width(), t->height(), false);
    }
}

void Renderer::setLogicalSize(int w, int h) {
    if (w <= 0 || h <= 0) return;
    // Does not rebind the view. The new size reaches the projection when the screen is next bound,
    // by beginFrame, setOutputSize or the last popTarget.
    logicalW_ = w;
    logicalH_ = h;
}

PixelRect Renderer::screenBox() const { return letterbox(logicalW_, logicalH_, outW_, outH_); }

Image Renderer::readPixels() { return readPixels(0, 0, impl_->viewW, impl_->viewH); }

// Reads from the bound view, the top target or the screen. Positions are real pixels from the top
// left with the bars included, not logical pixels.
Image Renderer::readPixels(int x, int y, int w, int h) {
    flush();
    Image img;
    x = std::clamp(x, 0, impl_->viewW);
    y = std::clamp(y, 0, impl_->viewH);
    // Cut to what is left of the view: at x = 90 in a view 100 wide, a width of 20 becomes 10. An
    // empty rectangle returns an image without texels.
    w = std::clamp(w, 0, impl_->viewW - x);
    h = std::clamp(h, 0, impl_->viewH - y);
    img.width = w;
    img.height = h;
    img.rgba.resize(std::size_t(w) * h * 4);
    if (w == 0 || h == 0) return img;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    const bool screen = impl_->targets.empty();
    // The screen's rows run bottom-up: read the mirrored rows and flip.
    const int glY = screen ? impl_->viewH - y - h : y;
    if (!screen && impl_->targets.back()->precision() == TargetPrecision::Half)
        readHalfTarget(x, glY, w, h, img.rgba.data());
    else
        glReadPixels(x, glY, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    if (screen) {
        const std::size_t row = std::size_t(w) * 4;
        std::vector<std::uint8_t> tmp(row);
        // Swaps rows from the outside in; with an odd height the middle row stays where it is.
        for (int r = 0; r < h / 2; ++r) {
            std::uint8_t* a = &img.rgba[std::size_t(r) * row];
            std::uint8_t* b = &img.rgba[std::size_t(h - 1 - r) * row];
            std::memcpy(tmp.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, tmp.data(), row);
        }
    }
    return img;
}

}  // namespace lumora
