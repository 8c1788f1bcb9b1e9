#include "platform/render_target.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <stdexcept>
#include <string>

namespace lumora {

RenderTarget::RenderTarget(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) throw std::runtime_error("render target size must be positive");
    if (!SDL_GL_GetCurrentContext()) throw std::runtime_error("render target needs a GL context");
    GLint prevFbo = 0, prevTex = 0, prevViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFbo);
    glGetIntegerv(GL_VIEWPORT, prevViewport);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &prevTex);

    Image empty;
    empty.width = width;
    empty.height = height;
    auto tex = Texture::fromImage(empty);
    if (!tex) throw std::runtime_error("render target texture failed");
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex->glName(), 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prevFbo));
    glBindTexture(GL_TEXTURE_2D, GLuint(prevTex));
    glViewport(prevViewport[0], prevViewport[1], prevViewport[2], prevViewport[3]);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &fbo);
        throw std::runtime_error("framebuffer incomplete: " + std::to_string(status));
    }
    fbo_ = fbo;
    region_ = TextureRegion::whole(std::move(tex), "renderTarget");
}

RenderTarget::~RenderTarget() {
    if (fbo_ && SDL_GL_GetCurrentContext()) {
        GLuint f = fbo_;
        glDeleteFramebuffers(1, &f);
    }
}

}  // namespace lumora
