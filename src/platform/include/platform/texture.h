#pragma once
// GPU textures and named regions of them (atlas frames, render targets).
// Texture objects need a current GL context to be created and destroyed:
// destroy them before the App that owns the context.
#include <memory>
#include <optional>
#include <string>

#include "platform/image.h"

namespace lumora {

// Texels decoded from a file and not yet uploaded. Decoding needs no GL
// context, so it may run on any thread; the upload runs on the GL thread.
struct DecodedTexels {
    int width = 0, height = 0;
    bool alphaOnly = false;        // one byte of coverage a texel, else RGBA
    const void* rows = nullptr;    // tightly packed, top to bottom
    std::shared_ptr<void> holder;  // owns the rows (the decoder's own surface or a copy)
};

class Texture {
public:
    // Uploads an RGBA8 image (premultiplied texels). Linear filtering, clamped
    // edges, no mipmaps. Returns null when there is no GL context or it fails.
    static std::shared_ptr<Texture> fromImage(const Image& image);
    // Decodes straight into the upload, keeping no copy. alphaOnly: the file
    // is grey coverage and becomes a one-channel texture that draws as white
    // at that coverage (glyph pages).
    static std::shared_ptr<Texture> load(const std::string& pngPath, bool alphaOnly = false);
    // The two halves of load: decode (any thread) and upload (GL thread).
    static std::optional<DecodedTexels> decode(const std::string& pngPath, bool alphaOnly = false);
    static std::shared_ptr<Texture> upload(const DecodedTexels& texels);
    // A texture of known size whose texels come later, a band of rows at a
    // time (uploadRows), so a large page need not stall one frame. It draws
    // nothing until the last band is in.
    static std::shared_ptr<Texture> placeholder(int width, int height, bool alphaOnly = false);
    // Uploads rows [firstRow, firstRow + count) of texels, whose size and
    // format must be this texture's. False on a mismatch or a GL failure.
    bool uploadRows(const DecodedTexels& texels, int firstRow, int count);

    Texture(unsigned glName, int width, int height, bool alphaOnly = false);  // takes ownership of glName
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    unsigned glName() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // One channel of coverage: shaders read it as premultiplied white.
    bool alphaOnly() const { return alphaOnly_; }
    // All texels are on the GPU (false while a placeholder fills).
    bool ready() const { return ready_; }

private:
    unsigned name_;
    int width_, height_;
    bool alphaOnly_;
    bool ready_;
};

// A rectangle of a texture that shows as an image of the untrimmed frame size.
// The stored texels (x, y, w, h) sit at (offX, offY) inside the frame.
struct TextureRegion {
    std::string name;
    std::shared_ptr<Texture> texture;  // may be null (layout-only tests)
    int texWidth = 1, texHeight = 1;   // size of the whole texture, for UVs
    float x = 0, y = 0, w = 0, h = 0;  // stored rectangle in texture pixels
    float offX = 0, offY = 0;          // where it sits in the untrimmed frame
    float frameW = 0, frameH = 0;      // untrimmed size = the image size
    bool hasPivot = false;
    float pivotX = 0, pivotY = 0;      // default pivot, untrimmed-frame pixels

    float u0() const { return x / texWidth; }
    float v0() const { return y / texHeight; }
    float u1() const { return (x + w) / texWidth; }
    float v1() const { return (y + h) / texHeight; }

    // The whole texture as one untrimmed frame.
    static TextureRegion whole(std::shared_ptr<Texture> tex, std::string name = {});
};

}  // namespace lumora
