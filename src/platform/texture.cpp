/*
 * Turns image files or in-memory pixels into GL textures, in a decode step that makes no GL calls
 * and an upload step that needs a current context. Decoded rows travel with a shared holder that
 * keeps their memory alive until the upload has read them. A texture is either filled in one go,
 * or starts as a placeholder without a GL name and takes its rows in bands. Both routes use the
 * same two layouts: one byte per texel for alpha, four for RGBA.
 */
#include "platform/texture.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace lumora {

namespace {

// Shared ownership of a decoded surface, so its rows can back the upload.
std::shared_ptr<void> owning(SDL_Surface* s) {
    return std::shared_ptr<void>(s, [](void* p) { SDL_FreeSurface(static_cast<SDL_Surface*>(p)); });
}

// A new GL texture holding tightly packed rows of `format` (RGBA or ALPHA
// bytes), or left undefined when texels is null; 0 on failure.
GLuint createTexture(int width, int height, GLenum format, const void* texels) {
    if (!SDL_GL_GetCurrentContext() || width <= 0 || height <= 0) return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    // GL assumes by default that rows start on 4-byte boundaries. A 5-texel alpha row is 5 bytes,
    // so without alignment 1 the second row would be read from byte 8 instead of 5.
    glPixelStorei(GL_UNPACK_ALIGNMENT, format == GL_ALPHA ? 1 : 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE, texels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // ES 2.0 treats a texture whose sides are not powers of two as incomplete unless it clamps and
    // filters without mipmaps. The default min filter expects mipmaps, and none are made here.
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

std::shared_ptr<Texture> uploadTexels(int width, int height, GLenum format, const void* texels) {
    const GLuint name = createTexture(width, height, format, texels);
    return name ? std::make_shared<Texture>(name, width, height, format == GL_ALPHA) : nullptr;
}

}  // namespace

std::shared_ptr<Texture> Texture::fromImage(const Image& image) {
    // An image with a positive size but no pixels still gives a texture, with undefined contents.
    return uploadTexels(image.width, image.height, GL_RGBA, image.rgba.empty() ? nullptr : image.rgba.data());
}

std::shared_ptr<Texture> Texture::load(const std::string& pngPath, bool alphaOnly) {
    // Tested before decoding, because without a context the upload would fail and the decoding
    // would be wasted.
    if (!SDL_GL_GetCurrentContext()) return nullptr;
    const auto texels = decode(pngPath, alphaOnly);
    return texels ? Texture::upload(*texels) : nullptr;
}

std::shared_ptr<Texture> Texture::upload(const DecodedTexels& t) {
    return uploadTexels(t.width, t.height, t.alphaOnly ? GL_ALPHA : GL_RGBA, t.rows);
}

std::optional<DecodedTexels> Texture::decode(const std::string& pngPath, bool alphaOnly) {
    // The decoder's first use sets it up, which is not safe on two threads.
    static std::once_flag imageInit;
    std::call_once(imageInit, [] { IMG_Init(IMG_INIT_PNG); });
    SDL_Surface* loaded = IMG_Load(pngPath.c_str());
    if (!loaded) return std::nullopt;
    const std::shared_ptr<void> owner = owning(loaded);
    DecodedTexels out;
    out.alphaOnly = alphaOnly;
    if (alphaOnly) {
        // Grey files decode to 8-bit surfaces (the grey level through a
        // palette, or direct); anything else goes through RGBA and keeps red.
        SDL_Surface* src = loaded;
        std::shared_ptr<void> converted;
        if (loaded->format->BytesPerPixel != 1) {
            src = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            if (!src) return std::nullopt;
            converted = owning(src);
        }
        const int bpp = src->format->BytesPerPixel;
        const SDL_Palette* pal = src->format->palette;
        auto alpha = std::make_shared<std::vector<std::uint8_t>>(std::size_t(src->w) * src->h);
        SDL_LockSurface(src);
        for (int y = 0; y < src->h; ++y) {
            // Surface rows may be padded, so the source steps by pitch while the output steps by
            // width.
            const auto* row = static_cast<const std::uint8_t*>(src->pixels) + std::size_t(y) * src->pitch;
            std::uint8_t* o = &(*alpha)[std::size_t(y) * src->w];
            for (int x = 0; x < src->w; ++x) {
                // bpp is 1 for a grey or palette surface and 4 after conversion, where RGBA32 puts
                // red in byte 0 of each pixel. For x = 3 this reads byte 3 or byte 12.
                const std::uint8_t v = row[std::size_t(x) * bpp];
                o[x] = pal && v < pal->ncolors ? pal->colors[v].r : v;
            }
        }
        SDL_UnlockSurface(src);
        out.width = src->w;
        out.height = src->h;
        // The pointer is taken before the move empties alpha. Moving the shared pointer leaves the
        // vector in place, so rows stays valid as long as holder lives.
        out.rows = alpha->data();
        out.holder = std::move(alpha);
        return out;
    }
    // Most atlases decode as packed RGBA already: upload the decoder's rows.
    SDL_Surface* rgba = loaded;
    // The holder must own whichever surface the rows come from. After a conversion it switches to
    // the new surface, and the loaded one is freed on return.
    std::shared_ptr<void> holder = owner;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        if (!rgba) return std::nullopt;
        holder = owning(rgba);
    }
    out.width = rgba->w;
    out.height = rgba->h;
    // Rows can be handed over directly only when they have no gaps, since the upload reads width *
    // 4 bytes per row back to back, and when the pixels may be read without a lock. Otherwise they
    // are copied.
    if (rgba->pitch == rgba->w * 4 && !SDL_MUSTLOCK(rgba)) {
        out.rows = rgba->pixels;
        out.holder = std::move(holder);
        return out;
    }
    auto packed = std::make_shared<std::vector<std::uint8_t>>(std::size_t(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&(*packed)[std::size_t(y) * rgba->w * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch,
                    std::size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    out.rows = packed->data();
    out.holder = std::move(packed);
    return out;
}

std::shared_ptr<Texture> Texture::placeholder(int width, int height, bool alphaOnly) {
    if (width <= 0 || height <= 0) return nullptr;
    // GL name 0 leaves the texture not ready. The first uploadRows call creates the storage, so no
    // context is needed here.
    return std::make_shared<Texture>(0u, width, height, alphaOnly);
}

bool Texture::uploadRows(const DecodedTexels& t, int firstRow, int count) {
    if (t.width != width_ || t.height != height_ || t.alphaOnly != alphaOnly_ || !t.rows) return false;
    if (firstRow < 0 || count <= 0 || firstRow >= height_) return false;
    // The last band may overshoot: with height 100, firstRow 96 and count 16, only 4 rows are
    // sent.
    count = std::min(count, height_ - firstRow);
    const GLenum format = alphaOnly_ ? GL_ALPHA : GL_RGBA;
    if (!name_) {
        name_ = createTexture(width_, height_, format, nullptr);
        if (!name_) return false;
    }
    const std::size_t rowBytes = std::size_t(width_) * (alphaOnly_ ? 1 : 4);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alphaOnly_ ? 1 : 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, width_, count, format, GL_UNSIGNED_BYTE,
                    static_cast<const std::uint8_t*>(t.rows) + rowBytes * std::size_t(firstRow));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (glGetError() != GL_NO_ERROR) return false;
    // Only the band that reaches the last row sets this, and earlier bands are not tracked. Rows
    // must therefore be sent from top to bottom, or ready_ turns true while some are still
    // undefined.
    if (firstRow + count == height_) ready_ = true;
    return true;
}

Texture::Texture(unsigned glName, int width, int height, bool alphaOnly)
    : name_(glName), width_(width), height_(height), alphaOnly_(alphaOnly), ready_(glName != 0) {}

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
    // The size is read first because the move below empties tex.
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
