/*
 * Moves pictures between image files and tightly packed RGBA8 memory, with SDL surfaces as a
 * temporary stage that is freed before either function returns.
 */
#include "platform/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace lumora {

std::optional<Image> loadImage(const std::string& path, bool premultiply) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    Image img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.rgba.resize(std::size_t(img.width) * img.height * 4);
    SDL_LockSurface(rgba);
    // Copies row by row because the surface's pitch may exceed width * 4, while img.rgba has no
    // padding between rows.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(img.pixel(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch,
                    std::size_t(img.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (premultiply)
        for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
            const unsigned a = img.rgba[i + 3];
            // Adding 127 rounds to nearest: colour 200 at alpha 128 gives 25727 / 255 = 100. The
            // result never exceeds alpha.
            for (int c = 0; c < 3; ++c) img.rgba[i + c] = std::uint8_t((img.rgba[i + c] * a + 127) / 255);
        }
    return img;
}

bool savePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < std::size_t(image.width) * image.height * 4)
        return false;
    // The surface borrows image.rgba without copying, so the pixels must outlive it and
    // SDL_FreeSurface leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace lumora
