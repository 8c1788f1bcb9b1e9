#include "platform/texture.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

namespace lumora {

namespace {

// Tightly packed rows of `format` (RGBA or ALPHA bytes), or null for an empty
// texture of that size.
std::shared_ptr<Texture> upload(int width, int height, GLenum format, const void* texels) {
    if (!SDL_GL_GetCurrentContext() || width <= 0 || height <= 0) return nullptr;
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) return nullptr;
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, format == GL_ALPHA ? 1 : 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE, texels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        return nullptr;
    }
    return std::make_shared<Texture>(name, width, height, format == GL_ALPHA);
}

}  // namespace

std::shared_ptr<Texture> Texture::fromImage(const Image& image) {
    return upload(image.width, image.height, GL_RGBA, image.rgba.empty() ? nullptr : image.rgba.data());
}

std::shared_ptr<Texture> Texture::load(const std::string& pngPath, bool alphaOnly) {
    if (!SDL_GL_GetCurrentContext()) return nullptr;
    SDL_Surface* loaded = IMG_Load(pngPath.c_str());
    if (!loaded) return nullptr;
    std::shared_ptr<Texture> tex;
    if (alphaOnly) {
        // Grey files decode to 8-bit surfaces (the grey level through a
        // palette, or direct); anything else goes through RGBA and keeps red.
        SDL_Surface* src = loaded;
        if (loaded->format->BytesPerPixel != 1) src = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        if (src) {
            const int bpp = src->format->BytesPerPixel;
            const SDL_Palette* pal = src->format->palette;
            std::vector<std::uint8_t> alpha(std::size_t(src->w) * src->h);
            SDL_LockSurface(src);
            for (int y = 0; y < src->h; ++y) {
                const auto* row = static_cast<const std::uint8_t*>(src->pixels) + std::size_t(y) * src->pitch;
                std::uint8_t* out = &alpha[std::size_t(y) * src->w];
                for (int x = 0; x < src->w; ++x) {
                    const std::uint8_t v = row[std::size_t(x) * bpp];
                    out[x] = pal && v < pal->ncolors ? pal->colors[v].r : v;
                }
            }
            SDL_UnlockSurface(src);
            tex = upload(src->w, src->h, GL_ALPHA, alpha.data());
            if (src != loaded) SDL_FreeSurface(src);
        }
    } else {
        // Most atlases decode as RGBA already: upload the decoder's own rows.
        SDL_Surface* rgba = loaded->format->format == SDL_PIXELFORMAT_RGBA32
                                ? loaded
                                : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        if (rgba) {
            SDL_LockSurface(rgba);
            if (rgba->pitch == rgba->w * 4) {
                tex = upload(rgba->w, rgba->h, GL_RGBA, rgba->pixels);
            } else {
                Image img;
                img.width = rgba->w;
                img.height = rgba->h;
                img.rgba.resize(std::size_t(img.width) * img.height * 4);
                for (int y = 0; y < img.height; ++y)
                    std::memcpy(img.pixel(0, y),
                                static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch,
                                std::size_t(img.width) * 4);
                tex = fromImage(img);
            }
            SDL_UnlockSurface(rgba);
            if (rgba != loaded) SDL_FreeSurface(rgba);
        }
    }
    SDL_FreeSurface(loaded);
    return tex;
}

Texture::Texture(unsigned glName, int width, int height, bool alphaOnly)
    : name_(glName), width_(width), height_(height), alphaOnly_(alphaOnly) {}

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
