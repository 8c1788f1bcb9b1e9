#pragma once
// Texture atlases: one image plus our JSON frame description (see
// docs/architecture.md), and the set of four atlases the game looks in.
#include <array>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/texture.h"

namespace lumora {

class Atlas {
public:
    // Parses a frame description. The regions get `texture` (which may be
    // null for tests without GL) and the texture size from the description.
    // Returns nullopt and sets *error on malformed input.
    static std::optional<Atlas> parse(const std::string& json, std::shared_ptr<Texture> texture,
                                      std::string* error = nullptr);
    // Loads atlasN.json and the image it names from the same folder.
    static std::optional<Atlas> load(const std::string& jsonPath, std::string* error = nullptr);

    const TextureRegion* find(const std::string& name) const;
    // Frame names in sorted order.
    std::vector<std::string> names() const;
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    std::size_t size() const { return frames_.size(); }

private:
    std::shared_ptr<Texture> texture_;
    std::map<std::string, TextureRegion> frames_;
};

// An atlas whose image decodes on a worker thread while the GL thread goes
// on (drawing a loading picture, decoding the next); finish() uploads it.
class PendingAtlas {
public:
    // Reads the description and starts the decode; nullopt (and *error)
    // when the description is unreadable or names no usable image.
    static std::optional<PendingAtlas> start(const std::string& jsonPath, std::string* error = nullptr);
    // Like start, but the decode waits for beginDecode.
    static std::optional<PendingAtlas> prepare(const std::string& jsonPath, std::string* error = nullptr);
    void beginDecode();  // no-op once begun
    bool decodeBegun() const { return decoded_.valid() || texels_.has_value(); }
    // True once the image is decoded; waits at most ms for it.
    bool waitFor(int ms) const;
    // Waits for the decode, then uploads and parses (GL thread, once).
    std::optional<Atlas> finish(std::string* error = nullptr);

    // The atlas at once, its frames on a placeholder texture that
    // uploadStep fills later (GL thread). Nullopt (and *error) when the
    // description gives no usable size.
    std::optional<Atlas> placeholderAtlas(std::string* error = nullptr);
    enum class Step { Working, Done, Failed };
    // Once decoded, uploads the next `rows` rows into the placeholder;
    // Working until the last band is in. Failed leaves the texture
    // drawing nothing (the image is unreadable or not the described size).
    Step uploadStep(int rows, std::string* error = nullptr);
    const std::string& imagePath() const { return imagePath_; }
    const std::string& description() const { return text_; }

private:
    std::string text_, imagePath_;
    bool alphaOnly_ = false;
    std::future<std::optional<DecodedTexels>> decoded_;
    std::optional<DecodedTexels> texels_;
    std::shared_ptr<Texture> placeholder_;
    int rowsDone_ = 0;
};

// Atlases 0 to 3. getTexture looks through all of them in order and the
// highest-numbered atlas that has the name wins; a missing name gives null.
class Atlases {
public:
    static constexpr int COUNT = 4;
    void set(int index, Atlas atlas);  // index outside 0..3 is ignored
    void clear(int index);             // drops the atlas and its texture
    const Atlas* get(int index) const;
    const TextureRegion* getTexture(const std::string& name) const;
    // Loads atlas0.json .. atlas3.json from dir; a missing or broken atlas is
    // traced and left empty. Returns how many loaded.
    int loadAll(const std::string& dir);

private:
    std::array<std::optional<Atlas>, COUNT> atlases_;
};

}  // namespace lumora
