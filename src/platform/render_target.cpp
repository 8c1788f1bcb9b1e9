/*
 * Builds an off-screen image that can be drawn into and later sampled as a texture. The
 * constructor tries a half-float texture when that is asked for and allowed, attaches it to see
 * whether the driver can draw into it, and otherwise falls back to a texture made from an Image.
 * The caller's framebuffer, texture and viewport are put back afterwards. Failures come out as
 * exceptions, so a constructed target has a complete framebuffer and starts out transparent.
 */
#include "platform/render_target.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace lumora {

namespace {

// From OES_texture_half_float and OpenGL ES 3.0 (not in the ES2 headers).
constexpr GLenum HALF_FLOAT_OES = 0x8D61;
constexpr GLenum HALF_FLOAT_ES3 = 0x140B;
constexpr GLenum RGBA16F = 0x881A;

// Shared by the whole process and read while a target is built, so a change leaves existing
// targets as they are.
bool halfAllowed_ = true;

// Matches whole names in the space-separated list. A plain substring search would find
// GL_OES_texture_half_float inside GL_OES_texture_half_float_linear; there the next character is
// '_', so the hit is refused and the search goes on.
bool hasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = all; (p = std::strstr(p, name)) != nullptr; p += n) {
        const bool starts = p == all || p[-1] == ' ';
        const bool ends = p[n] == '\0' || p[n] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

// "OpenGL ES 3.2" gives 3. A missing string or one without the ES prefix counts as 2, which leaves
// the choice to the extensions.
int esMajorVersion() {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* prefix = "OpenGL ES ";
    if (!v || std::strncmp(v, prefix, std::strlen(prefix)) != 0) return 2;
    const char d = v[std::strlen(prefix)];
    return d >= '0' && d <= '9' ? d - '0' : 2;
}

// A half-float texture of the target's size, or 0 where the driver has none
// that can be sampled with linear filtering, or cannot blend with min (which
// keeps the content within 0..1). Whether it can be drawn into is for the
// framebuffer to say.
GLuint makeHalfTexture(int width, int height) {
    const bool es3 = esMajorVersion() >= 3;
    const bool oes = hasExtension("GL_OES_texture_half_float") && hasExtension("GL_OES_texture_half_float_linear");
    if (!oes && !es3) return 0;
    if (!es3 && !hasExtension("GL_EXT_blend_minmax")) return 0;
    // Drain older errors, so that the check after the upload speaks for this texture alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    // The extension takes the unsized GL_RGBA with its own type constant, ES 3 the sized RGBA16F
    // with another, so format and type must switch together.
    glTexImage2D(GL_TEXTURE_2D, 0, oes ? GL_RGBA : RGBA16F, width, height, 0, GL_RGBA,
                 oes ? HALF_FLOAT_OES : HALF_FLOAT_ES3, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

GLenum attach(GLuint fbo, GLuint texture) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER);
}

}  // namespace

void RenderTarget::allowHalf(bool allowed) { halfAllowed_ = allowed; }
bool RenderTarget::halfAllowed() { return halfAllowed_; }

RenderTarget::RenderTarget(int width, int height, TargetPrecision wanted) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) throw std::runtime_error("render target size must be positive");
    if (!SDL_GL_GetCurrentContext()) throw std::runtime_error("render target needs a GL context");
    GLint prevFbo = 0, prevTex = 0, prevViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
    glGetIntegerv(GL_VIEWPORT, prevViewport);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &prevTex);

    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    std::shared_ptr<Texture> tex;
    GLenum status = GL_FRAMEBUFFER_UNSUPPORTED;
    if (wanted == TargetPrecision::Half && halfAllowed_) {
        if (const GLuint half = makeHalfTexture(width, height)) {
            tex = std::make_shared<Texture>(half, width, height);
            status = attach(fbo, half);
            if (status == GL_FRAMEBUFFER_COMPLETE) {
                precision_ = TargetPrecision::Half;
            } else {
                // Detach before letting go of the texture; the null tex then leads into the
                // fallback below.
                attach(fbo, 0);
                tex.reset();
            }
        }
    }
    if (!tex) {
        Image empty;
        empty.width = width;
        empty.height = height;
        tex = Texture::fromImage(empty);
        if (!tex) {
            glDeleteFramebuffers(1, &fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prevFbo));
            glBindTexture(GL_TEXTURE_2D, GLuint(prevTex));
            throw std::runtime_error("render target texture failed");
        }
        status = attach(fbo, tex->glName());
    }
    // Texture storage allocated without pixels has undefined content, so it is cleared before it
    // can be sampled.
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Restore before the throw below, so that a failed construction also leaves the caller's
    // bindings intact.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prevFbo));
    glBindTexture(GL_TEXTURE_2D, GLuint(prevTex));
    glViewport(prevViewport[0], prevViewport[1], prevViewport[2], prevViewport[3]);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // A constructor that throws gets no destructor call, so the framebuffer is deleted by
        // hand.
        glDeleteFramebuffers(1, &fbo);
        throw std::runtime_error("framebuffer incomplete: " + std::to_string(status));
    }
    fbo_ = fbo;
    region_ = TextureRegion::whole(std::move(tex), "renderTarget");
}

RenderTarget::~RenderTarget() {
    // GL calls need a current context; without one the delete is skipped.
    if (fbo_ && SDL_GL_GetCurrentContext()) {
        GLuint f = fbo_;
        glDeleteFramebuffers(1, &f);
    }
}

}  // namespace lumora
