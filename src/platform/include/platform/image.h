#pragma once
// CPU-side RGBA8 pictures: PNG loading and saving through SDL2_image.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumora {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel

    std::uint8_t* pixel(int x, int y) { return &rgba[(std::size_t(y) * width + x) * 4]; }
    const std::uint8_t* pixel(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
};

// Loads any format SDL2_image reads, converted to RGBA8. Texels are kept as
// stored (our atlases are premultiplied already); premultiply when asked.
std::optional<Image> loadImage(const std::string& path, bool premultiply = false);
bool savePng(const Image& image, const std::string& path);

}  // namespace lumora
