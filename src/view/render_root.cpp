#include "view/render_root.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "base/trace.h"
#include "display/text_field.h"
#include "game/reach.h"
#include "platform/font.h"
#include "view/controllers.h"
#include "view/game_parts.h"
#include "view/optics.h"
#include "view/space_renderer.h"

namespace lumora {

namespace {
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
    if (INSTANCE) {
        trace("RenderRoot: a second root was created");
        throw std::logic_error("RenderRoot instance already exists");
    }
    INSTANCE = this;
}

RenderRoot::~RenderRoot() {
    // The font registry outlives us; its pages must not keep our textures
    // alive past the GL context.
    for (const std::string& f : fontsRegistered_) TextField::unregisterBitmapFont(f);
    if (INSTANCE == this) INSTANCE = nullptr;
}

void RenderRoot::setAtlas(int index, Atlas atlas) {
    if (index < 0 || index >= Atlases::COUNT) return;
    names[index] = atlas.names();
    atlases.set(index, std::move(atlas));
}

bool RenderRoot::initAtlasesAndFonts(const std::string& dataDir) {
    bool ok = true;
    for (int k = 0; k < Atlases::COUNT; ++k) {
        const std::string path = dataDir + "/atlas/atlas" + std::to_string(k) + ".json";
        std::string error;
        auto atlas = Atlas::load(path, &error);
        if (!atlas) {
            trace("RenderRoot: atlas " + std::to_string(k) + " not loaded: " + error);
            ok = false;
            continue;
        }
        setAtlas(k, std::move(*atlas));
    }
    for (const char* font : {"gothic", "gothic_ch"}) {
        std::string json;
        if (!readFile(dataDir + "/fonts/" + font + ".json", json)) {
            trace(std::string("RenderRoot: font description missing: ") + font);
            ok = false;
            continue;
        }
        ok = registerFont(font, json) && ok;
    }
    return ok;
}

bool RenderRoot::registerFont(const std::string& name, const std::string& json) {
    std::string error;
    auto font = BitmapFont::parse(json, &error);
    if (!font) {
        trace("RenderRoot: font " + name + " unreadable: " + error);
        return false;
    }
    const TextureRegion* page = atlases.getTexture(font->page.empty() ? name : font->page);
    if (!page) {
        trace("RenderRoot: glyph page of font " + name + " missing");
        return false;
    }
    font->pageRegion = *page;
    TextField::registerBitmapFont(name, std::make_shared<const BitmapFont>(std::move(*font)));
    if (std::find(fontsRegistered_.begin(), fontsRegistered_.end(), name) == fontsRegistered_.end())
        fontsRegistered_.push_back(name);
    return true;
}

const TextureRegion* RenderRoot::getTexture(const std::string& name) {
    return INSTANCE ? INSTANCE->atlases.getTexture(name) : nullptr;
}

double RenderRoot::scaleFactorFor(int stageWidth) {
    return reach::stageScaleFactor(stageWidth);
}

std::pair<std::uint32_t, std::uint32_t> RenderRoot::spaceSizeFor(int stageWidth, int stageHeight) {
    const double f = scaleFactorFor(stageWidth);
    return {std::uint32_t(std::max(0.0, stageWidth * f)), std::uint32_t(std::max(0.0, stageHeight * f))};
}

void RenderRoot::onAdded(int stageWidth, int stageHeight, const std::string& dataDir, Space& space,
                         DisplayObjectPtr screenRoot) {
    try {
        initAtlasesAndFonts(dataDir);
    } catch (const std::exception& e) {
        trace(std::string("RenderRoot: loading the atlases failed: ") + e.what());
    }
    stageScaleFactor = scaleFactorFor(stageWidth);
    const auto [w, h] = spaceSizeFor(stageWidth, stageHeight);
    space.init(w, h);
    if (!screenRoot) return;
    addChild(screenRoot);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(screenRoot.get())) scalePlayFieldLayers(*c);
}

void RenderRoot::scalePlayFieldLayers(DisplayObjectContainer& screenRoot) {
    const double s = 1 / stageScaleFactor;
    for (std::size_t i = 0; i < screenRoot.numChildren(); ++i) {
        DisplayObject* layer = screenRoot.getChildAt(i);
        if (dynamic_cast<SpaceRenderer*>(layer) || dynamic_cast<Controllers*>(layer) || dynamic_cast<Optics*>(layer))
            layer->setScale(s);
    }
}

}  // namespace lumora
