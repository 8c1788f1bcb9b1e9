/*
 * Turns a JSON atlas description and its image into named texture regions, and keeps a fixed set
 * of such atlases for lookup by name. PendingAtlas reads the description and decodes the image, on
 * another thread where the build has them. It then ends in one of two ways: finish() waits and
 * uploads in one go, or placeholderAtlas() hands out regions first and repeated uploadStep() calls
 * fill their shared texture strip by strip. Both build their frames with Atlas::parse from the
 * kept text.
 */
#include "platform/atlas.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/trace.h"

namespace lumora {

namespace {

using nlohmann::json;

// Leaves out untouched when the key is missing or not a number, so a caller can set a default
// first and ignore the result, as parse does for the optional fields.
bool number(const json& o, const char* key, float& out) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number()) return false;
    out = it->get<float>();
    return true;
}

std::string readFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = bool(in);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

std::optional<Atlas> Atlas::parse(const std::string& text, std::shared_ptr<Texture> texture, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Atlas> {
        if (error) *error = why;
        return std::nullopt;
    };
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("atlas description is not a JSON object");
    auto frames = doc.find("frames");
    if (frames == doc.end() || !frames->is_object()) return fail("atlas description has no \"frames\" object");

    Atlas atlas;
    int texW = 0, texH = 0;
    if (texture) {
        texW = texture->width();
        texH = texture->height();
    } else {
        float w = 0, h = 0;
        if (number(doc, "width", w)) texW = int(w);
        if (number(doc, "height", h)) texH = int(h);
    }
    if (texW <= 0 || texH <= 0) return fail("atlas has no image size");
    atlas.texture_ = texture;

    std::string skipped;
    for (auto it = frames->begin(); it != frames->end(); ++it) {
        const json& f = it.value();
        TextureRegion r;
        r.name = it.key();
        r.texture = texture;
        r.texWidth = texW;
        r.texHeight = texH;
        const bool rect = f.is_object() && number(f, "x", r.x) && number(f, "y", r.y) && number(f, "w", r.w) &&
                          number(f, "h", r.h);
        // A frame must lie inside the image; anything else would sample
        // neighbours or garbage.
        if (!rect || r.w < 0 || r.h < 0 || r.x < 0 || r.y < 0 || r.x + r.w > texW || r.y + r.h > texH) {
            skipped += (skipped.empty() ? "" : ", ") + r.name;
            continue;
        }
        // Defaults for a frame that gives no full size: a w of 30 stays 30 unless frameW says, for
        // example, 40.
        r.frameW = r.w;
        r.frameH = r.h;
        number(f, "offX", r.offX);
        number(f, "offY", r.offY);
        number(f, "frameW", r.frameW);
        number(f, "frameH", r.frameH);
        // hasPivot needs both coordinates; a lone pivotX is still stored but does not set it.
        if (number(f, "pivotX", r.pivotX) && number(f, "pivotY", r.pivotY)) r.hasPivot = true;
        atlas.frames_.emplace(r.name, std::move(r));
    }
    if (!skipped.empty()) trace("atlas frames skipped (bad rectangle): " + skipped);
    return atlas;
}

std::optional<Atlas> Atlas::load(const std::string& jsonPath, std::string* error) {
    auto pending = PendingAtlas::start(jsonPath, error);
    return pending ? pending->finish(error) : std::nullopt;
}

std::optional<PendingAtlas> PendingAtlas::start(const std::string& jsonPath, std::string* error) {
    auto p = prepare(jsonPath, error);
    if (p) p->beginDecode();
    return p;
}

std::optional<PendingAtlas> PendingAtlas::prepare(const std::string& jsonPath, std::string* error) {
    bool ok = false;
    PendingAtlas p;
    p.text_ = readFile(jsonPath, ok);
    if (!ok) {
        if (error) *error = "cannot read " + jsonPath;
        return std::nullopt;
    }
    const json doc = json::parse(p.text_, nullptr, false);
    std::string image;
    if (doc.is_object() && doc.contains("image") && doc["image"].is_string()) image = doc["image"].get<std::string>();
    // Any ".." is refused, even inside a name such as a..b.png, since the name is joined to the
    // folder of the description.
    if (image.empty() || image.find("..") != std::string::npos) {
        if (error) *error = jsonPath + ": no usable \"image\"";
        return std::nullopt;
    }
    p.imagePath_ = (std::filesystem::path(jsonPath).parent_path() / image).string();
    // Glyph-page atlases are stored as coverage alone.
    p.alphaOnly_ = doc.is_object() && doc.value("format", std::string()) == "alpha";
    return p;
}

void PendingAtlas::beginDecode() {
    if (decodeBegun()) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    constexpr auto policy = std::launch::deferred;  // no threads in this browser build
#else
    constexpr auto policy = std::launch::async;
#endif
    // The task gets its own copies of the path and the flag, because this object can be moved
    // while the decode runs.
    decoded_ = std::async(policy, [path = imagePath_, alphaOnly = alphaOnly_] { return Texture::decode(path, alphaOnly); });
}

// Parses twice: the first pass has no texture and takes the size from the description's own width
// and height, the second ties the regions to a placeholder of that size. uploadStep() fills that
// same texture, so regions handed out here need no replacing. Must succeed before uploadStep() is
// called.
std::optional<Atlas> PendingAtlas::placeholderAtlas(std::string* error) {
    auto frames = Atlas::parse(text_, nullptr, error);
    if (!frames) return std::nullopt;
    const std::vector<std::string> n = frames->names();
    // Every frame carries the atlas size; an empty atlas has nothing to fill.
    const TextureRegion* any = n.empty() ? nullptr : frames->find(n.front());
    placeholder_ = any ? Texture::placeholder(any->texWidth, any->texHeight, alphaOnly_) : nullptr;
    if (!placeholder_) {
        if (error) *error = "atlas has no frames";
        return std::nullopt;
    }
    return Atlas::parse(text_, placeholder_, error);
}

PendingAtlas::Step PendingAtlas::uploadStep(int rows, std::string* error) {
    if (!placeholder_) {
        if (error) *error = "atlas " + imagePath_ + " has no placeholder";
        return Step::Failed;
    }
    if (!texels_) {
        beginDecode();
        if (!waitFor(0)) return Step::Working;
        texels_ = decoded_.get();
        if (!texels_) {
            if (error) *error = "cannot load atlas image " + imagePath_;
            return Step::Failed;
        }
    }
    if (!placeholder_->uploadRows(*texels_, rowsDone_, rows)) {
        texels_.reset();
        if (error) *error = "atlas image " + imagePath_ + " does not fit its description";
        return Step::Failed;
    }
    // Counts the rows asked for, not those left: an image of 100 rows in strips of 64 ends at 128.
    // ready() decides when the image is complete.
    rowsDone_ += rows;
    if (!placeholder_->ready()) return Step::Working;
    texels_.reset();  // the CPU copy goes as soon as the GPU has it
    return Step::Done;
}

// True also when there is no decode to wait for. A deferred decode reports deferred rather than
// timeout, so it counts as finished and runs inside the get() that follows, on the calling thread.
bool PendingAtlas::waitFor(int ms) const {
    return !decoded_.valid() || decoded_.wait_for(std::chrono::milliseconds(ms)) != std::future_status::timeout;
}

std::optional<Atlas> PendingAtlas::finish(std::string* error) {
    std::optional<DecodedTexels> texels;
    // get() blocks until the decode ends and leaves the future invalid. If the decode was not
    // begun first, texels stays empty and the call fails below.
    if (decoded_.valid()) texels = decoded_.get();
    auto tex = texels ? Texture::upload(*texels) : nullptr;
    texels.reset();  // the CPU copy goes as soon as the GPU has it
    if (!tex) {
        if (error) *error = "cannot load atlas image " + imagePath_;
        return std::nullopt;
    }
    return Atlas::parse(text_, std::move(tex), error);
}

// The pointer refers into this atlas, so it must not outlive it; replacing or clearing a slot in
// Atlases ends it too.
const TextureRegion* Atlas::find(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second;
}

std::vector<std::string> Atlas::names() const {
    std::vector<std::string> out;
    out.reserve(frames_.size());
    for (const auto& kv : frames_) out.push_back(kv.first);
    return out;
}

void Atlases::set(int index, Atlas atlas) {
    if (index < 0 || index >= COUNT) return;
    atlases_[std::size_t(index)] = std::move(atlas);
}

void Atlases::clear(int index) {
    if (index < 0 || index >= COUNT) return;
    atlases_[std::size_t(index)].reset();
}

const Atlas* Atlases::get(int index) const {
    if (index < 0 || index >= COUNT || !atlases_[std::size_t(index)]) return nullptr;
    return &*atlases_[std::size_t(index)];
}

const TextureRegion* Atlases::getTexture(const std::string& name) const {
    // All four are searched; a later atlas overrides an earlier one.
    const TextureRegion* found = nullptr;
    // No early exit: a name in atlases 0 and 2 yields the one from 2.
    for (const auto& a : atlases_)
        if (a)
            if (const TextureRegion* r = a->find(name)) found = r;
    return found;
}

int Atlases::loadAll(const std::string& dir) {
    int loaded = 0;
    for (int k = 0; k < COUNT; ++k) {
        const std::string path = (std::filesystem::path(dir) / ("atlas" + std::to_string(k) + ".json")).string();
        std::string error;
        auto atlas = Atlas::load(path, &error);
        // A failed atlas is traced and passed over; its slot keeps what it held before, and the
        // rest still load.
        if (!atlas) {
            trace("atlas " + std::to_string(k) + " not loaded: " + error);
            continue;
        }
        set(k, std::move(*atlas));
        ++loaded;
    }
    return loaded;
}

}  // namespace lumora
