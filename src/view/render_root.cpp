/*
 * Holds the picture atlases and bitmap fonts and starts the play field. onAdded() loads them,
 * sizes the space from the stage and scales the layers that draw in space units. An atlas takes
 * one of three paths: decoded and uploaded at start, put in place with its frames only and filled
 * by loadLaterStep() frame by frame, or left out until the lazy font it carries is asked for.
 * prefetchFirstAtlases() may run earlier to start decoding what the first screen needs. Only one
 * root may exist at a time, reached through INSTANCE.
 */
#include "view/render_root.h"

#include <algorithm>
#include <array>
#include <optional>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "base/trace.h"
#include "display/text_field.h"
#include "game/reach.h"
#include "view/controllers.h"
#include "view/game_parts.h"
#include "view/optics.h"
#include "view/space_renderer.h"

namespace lumora {

namespace {

// Our atlases keep their picture beside the description: atlas3.json, atlas3.png.
std::string pageImagePath(const std::string& jsonPath) {
    const std::size_t dot = jsonPath.rfind('.');
    // A path without a dot just gets the ending added.
    return (dot == std::string::npos ? jsonPath : jsonPath.substr(0, dot)) + ".png";
}
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}
}  // namespace

RenderRoot::RenderRoot() {
    // The destructor doesn't run for a constructor that throws, so the first root keeps INSTANCE
    // and its registered fonts.
    if (INSTANCE) {
        trace("RenderRoot: a second root was created");
        throw std::logic_error("RenderRoot instance already exists");
    }
    INSTANCE = this;
    // Every frame, drawn or not (replays), so late pages arrive in any run.
    addEventListener(Event::ENTER_FRAME, [this](Event&) { loadLaterStep(); });
}

RenderRoot::~RenderRoot() {
    // The font registry outlives us; its pages must not keep our textures
    // alive past the GL context.
    for (const std::string& f : fontsRegistered_) TextField::unregisterBitmapFont(f);
    // The hook captures this root and must not be called after it is gone.
    if (!lazy_.empty()) TextField::loadMissingFont = nullptr;
    if (INSTANCE == this) INSTANCE = nullptr;
}

void RenderRoot::setAtlas(int index, Atlas atlas) {
    if (index < 0 || index >= Atlases::COUNT) return;
    // Taken before the next line moves the atlas away.
    names[index] = atlas.names();
    atlases.set(index, std::move(atlas));
}

bool RenderRoot::stillComing(const std::string& path) const { return filePending && filePending(path); }

// Carries on after a failure, so one bad atlas or font doesn't cost the others; the result is
// false if anything failed. firstFrames, lazyFonts and filePending have to be set before the call,
// as they decide which path each atlas takes.
bool RenderRoot::initAtlasesAndFonts(const std::string& dataDir) {
    bool ok = true;
    // The descriptions first: they name the pages that lazy fonts keep off
    // the GPU for now.
    std::map<std::string, std::string> fontJson, lazyPage;
    for (const std::string& font : fonts) {
        std::string json;
        if (!readFile(dataDir + "/fonts/" + font + ".json", json)) {
            trace(std::string("RenderRoot: font description missing: ") + font);
            ok = false;
            continue;
        }
        if (std::find(lazyFonts.begin(), lazyFonts.end(), font) != lazyFonts.end())
            if (auto parsed = BitmapFont::parse(json)) lazyPage[parsed->page.empty() ? font : parsed->page] = font;
        fontJson[font] = std::move(json);
    }
    // Every image decodes on a thread of its own at once; the uploads follow
    // in order here, and whileLoading keeps the loading picture moving.
    std::array<std::optional<PendingAtlas>, Atlases::COUNT> pending;
    for (int k = 0; k < Atlases::COUNT; ++k) {
        const std::string path = dataDir + "/atlas/atlas" + std::to_string(k) + ".json";
        std::string text, lazyFont;
        if (!lazyPage.empty() && readFile(path, text))
            if (auto frames = Atlas::parse(text, nullptr)) {
                // An atlas that holds nothing but one lazy font's page waits.
                const std::vector<std::string> n = frames->names();
                // Exactly one frame, and that a lazy font's page. If the page shares its atlas
                // with other pictures, the atlas loads like the rest and the font is registered at
                // once.
                if (n.size() == 1 && lazyPage.count(n[0])) lazyFont = lazyPage[n[0]];
            }
        if (!lazyFont.empty()) {
            LazyFont& lf = lazy_[lazyFont];
            lf.json = std::move(fontJson[lazyFont]);
            lf.atlasPath = path;
            lf.atlas = k;
            // Otherwise the loop at the end would try to register the font without its page.
            fontJson.erase(lazyFont);
            continue;
        }
        std::string error;
        // Already being decoded since prefetchFirstAtlases(), so it is taken over rather than
        // started again.
        if (auto it = prefetched_.find(path); it != prefetched_.end()) {
            pending[std::size_t(k)] = std::move(it->second);
            prefetched_.erase(it);
            continue;
        }
        std::optional<PendingAtlas> p = PendingAtlas::prepare(path, &error);
        if (!p) {
            trace("RenderRoot: atlas " + std::to_string(k) + " not loaded: " + error);
            ok = false;
            continue;
        }
        // Not on the first screen, or still downloading (a browser page):
        // its frames now, its texels later.
        if ((!firstFrames.empty() && !holdsFirstFrame(p->description())) || stillComing(p->imagePath())) {
            std::optional<Atlas> atlas = p->placeholderAtlas(&error);
            if (!atlas) {
                trace("RenderRoot: atlas " + std::to_string(k) + " not loaded: " + error);
                ok = false;
                continue;
            }
            // Lookups by name find the frames from now on, and loadLaterStep() fills in the
            // picture.
            setAtlas(k, std::move(*atlas));
            later_.push_back({k, std::move(*p)});
            continue;
        }
        p->beginDecode();
        pending[std::size_t(k)] = std::move(p);
    }
    for (int k = 0; k < Atlases::COUNT; ++k) {
        auto& p = pending[std::size_t(k)];
        // Empty for atlases that are lazy, queued for later or failed above.
        if (!p) continue;
        while (whileLoading && !p->waitFor(LOADING_FRAME_MS)) whileLoading();
        std::string error;
        auto atlas = p->finish(&error);
        p.reset();
        if (!atlas) {
            trace("RenderRoot: atlas " + std::to_string(k) + " not loaded: " + error);
            ok = false;
            continue;
        }
        setAtlas(k, std::move(*atlas));
    }
    // Drops what was prefetched but not taken over, such as the atlas of a lazy font.
    prefetched_.clear();
    // registerFont() stands before the && so that it runs for each font even when ok is already
    // false.
    for (const auto& [font, json] : fontJson) ok = registerFont(font, json) && ok;
    if (!lazy_.empty()) TextField::loadMissingFont = [this](const std::string& name) { loadLazyFont(name); };
    return ok;
}

// Reads one frame name per line, skipping empty lines. Without the file the list is empty, and
// with an empty firstFrames no atlas is put off for lack of a first-screen picture.
std::vector<std::string> RenderRoot::listedFirstFrames(const std::string& dataDir) {
    std::vector<std::string> frames;
    std::string text;
    if (!readFile(dataDir + "/atlas/first.txt", text)) return frames;
    std::istringstream lines(text);
    for (std::string name; std::getline(lines, name);)
        if (!name.empty()) frames.push_back(name);
    return frames;
}

// A description that can't be parsed counts as holding none.
bool RenderRoot::holdsFirstFrame(const std::string& text) const {
    const auto frames = Atlas::parse(text, nullptr);
    return frames && std::any_of(firstFrames.begin(), firstFrames.end(),
                                 [&](const std::string& f) { return frames->find(f) != nullptr; });
}

// Needs firstFrames to be filled already; with an empty list it does nothing.
void RenderRoot::prefetchFirstAtlases(const std::string& dataDir) {
    for (int k = 0; k < Atlases::COUNT && !firstFrames.empty(); ++k) {
        const std::string path = dataDir + "/atlas/atlas" + std::to_string(k) + ".json";
        std::string text;
        if (!readFile(path, text) || !holdsFirstFrame(text)) continue;
        // Failures are left for initAtlasesAndFonts to trace.
        if (auto p = PendingAtlas::start(path)) prefetched_.emplace(path, std::move(*p));
    }
}

// Does one step for the atlas at the head of the queue and returns true while there is more to do.
// The next atlas starts only once this one has finished or failed for good.
bool RenderRoot::loadLaterStep() {
    if (later_.empty()) return false;
    LaterAtlas& next = later_.front();
    std::string error;
    const PendingAtlas::Step step = next.pending.uploadStep(LATER_ROWS_PER_STEP, &error);
    if (step == PendingAtlas::Step::Working) return true;
    // A browser page may still be downloading the image: tried again.
    if (step == PendingAtlas::Step::Failed && stillComing(next.pending.imagePath())) return true;
    if (step == PendingAtlas::Step::Failed) {
        trace("RenderRoot: atlas " + std::to_string(next.index) + " not loaded: " + error);
        // Takes the placeholder out again, as its texels will never come.
        atlases.clear(next.index);
        names[std::size_t(next.index)].clear();
    }
    later_.erase(later_.begin());
    return !later_.empty();
}

// An entry is loaded, failed or neither. Only the last kind tries to load, and a failed one stays
// failed, so a broken font is traced once instead of every frame. True means the font is ready for
// use.
bool RenderRoot::loadLazyFont(const std::string& name) {
    auto it = lazy_.find(name);
    if (it == lazy_.end() || it->second.failed) return false;
    LazyFont& lf = it->second;
    if (lf.loaded) return true;
    std::string error;
    auto atlas = Atlas::load(lf.atlasPath, &error);
    if (!atlas) {
        // A browser page may still be downloading the glyph page: asked
        // again next frame. Otherwise once: text fields ask every frame.
        if (stillComing(pageImagePath(lf.atlasPath))) return false;
        trace("RenderRoot: atlas " + std::to_string(lf.atlas) + " not loaded: " + error);
        lf.failed = true;
        return false;
    }
    // Has to come before registerFont(), which looks the glyph page up among the atlases.
    setAtlas(lf.atlas, std::move(*atlas));
    lf.loaded = registerFont(name, lf.json);
    lf.failed = !lf.loaded;
    return lf.loaded;
}

// Frees the atlases of the loaded lazy fonts other than the one named. Their entries stay in lazy_
// with description and path, so loadLazyFont() can bring them back when a text field asks again.
void RenderRoot::releaseLazyFontsExcept(const std::string& keep) {
    for (auto& [name, lf] : lazy_) {
        if (name == keep || !lf.loaded) continue;
        // The font goes before its atlas, so that no registered font is left pointing at a cleared
        // page.
        TextField::unregisterBitmapFont(name);
        fontsRegistered_.erase(std::remove(fontsRegistered_.begin(), fontsRegistered_.end(), name),
                               fontsRegistered_.end());
        atlases.clear(lf.atlas);
        names[std::size_t(lf.atlas)].clear();
        lf.loaded = false;
    }
}

bool RenderRoot::registerFont(const std::string& name, const std::string& json) {
    std::string error;
    auto font = BitmapFont::parse(json, &error);
    if (!font) {
        trace("RenderRoot: font " + name + " unreadable: " + error);
        return false;
    }
    // A description that names no page uses the frame called like the font itself.
    const TextureRegion* page = atlases.getTexture(font->page.empty() ? name : font->page);
    if (!page) {
        trace("RenderRoot: glyph page of font " + name + " missing");
        return false;
    }
    font->pageRegion = *page;
    TextField::registerBitmapFont(name, std::make_shared<const BitmapFont>(std::move(*font)));
    // A lazy font can be registered again after its release; each name is listed once for the
    // destructor.
    if (std::find(fontsRegistered_.begin(), fontsRegistered_.end(), name) == fontsRegistered_.end())
        fontsRegistered_.push_back(name);
    return true;
}

// Null while no root exists.
const TextureRegion* RenderRoot::getTexture(const std::string& name) {
    return INSTANCE ? INSTANCE->atlases.getTexture(name) : nullptr;
}

double RenderRoot::scaleFactorFor(int stageWidth) {
    return reach::stageScaleFactor(stageWidth);
}

// Cuts fractions off: with a factor of 0.5, a stage of 1025 × 769 gives a space of 512 × 384.
// Negative sizes become 0 first, because converting a negative double to an unsigned integer is
// undefined.
std::pair<std::uint32_t, std::uint32_t> RenderRoot::spaceSizeFor(int stageWidth, int stageHeight) {
    const double f = scaleFactorFor(stageWidth);
    return {std::uint32_t(std::max(0.0, stageWidth * f)), std::uint32_t(std::max(0.0, stageHeight * f))};
}

void RenderRoot::onAdded(int stageWidth, int stageHeight, const std::string& dataDir, Space& space,
                         DisplayObjectPtr screenRoot) {
    try {
        initAtlasesAndFonts(dataDir);
    } catch (const std::exception& e) {
        // Start-up goes on without the pictures, so the space still gets its size.
        trace(std::string("RenderRoot: loading the atlases failed: ") + e.what());
    }
    // Must be set before scalePlayFieldLayers(), which divides by it.
    stageScaleFactor = scaleFactorFor(stageWidth);
    const auto [w, h] = spaceSizeFor(stageWidth, stageHeight);
    space.init(w, h);
    if (!screenRoot) return;
    addChild(screenRoot);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(screenRoot.get())) scalePlayFieldLayers(*c);
}

void RenderRoot::scalePlayFieldLayers(DisplayObjectContainer& screenRoot) {
    // Undoes the factor that made the space smaller or larger than the stage: at 0.5, a stage 1000
    // wide has a space 500 wide, and a layer scaled by 2 covers the stage again. Only direct
    // children of the screen root are looked at.
    const double s = 1 / stageScaleFactor;
    for (std::size_t i = 0; i < screenRoot.numChildren(); ++i) {
        DisplayObject* layer = screenRoot.getChildAt(i);
        if (dynamic_cast<SpaceRenderer*>(layer) || dynamic_cast<Controllers*>(layer) || dynamic_cast<Optics*>(layer))
            layer->setScale(s);
    }
}

}  // namespace lumora
