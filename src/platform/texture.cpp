#include "platform/texture.h"

#include <GLES2/gl2.h>
#include <SDL.h>

namespace lumora {

std::shared_ptr<Texture> Texture::fromImage(const Image& image) {
    if (!SDL_GL_GetCurrentContext() || image.width <= 0 || image.height <= 0) return nullptr;
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) return nullptr;
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.empty() ? nullptr : image.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return nullptr;
    }
    return std::make_shared<Texture>(name, image.width, image.height);
}

std::shared_ptr<Texture> Texture::load(const std::string& pngPath) {
    auto img = loadImage(pngPath);
    if (!img) return nullptr;
    return fromImage(*img);
}

Texture::Texture(unsigned glName, int width, int height) : name_(glName), width_(width), height_(height) {}

Texture::~Texture() {
    // The context may already be gone at exit; deleting then is not allowed.
    if (name_ && SDL_GL_GetCurrentContext()) {
        GLuint n = name_;
        glDeleteTextures(1, &n);
    }
}

TextureRegion TextureRegion::whole(std::shared_ptr<Texture> tex, std::string name) {
    TextureRegion r;
    r.name = std::move(name);
    if (tex) {
        r.texWidth = tex->width();
        r.texHeight = tex->height();
    }
    r.w = r.frameW = float(r.texWidth);
    r.h = r.frameH = float(r.texHeight);
    r.texture = std::move(tex);
    return r;
}

}  // namespace lumora
