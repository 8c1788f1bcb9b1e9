#pragma once
// The root of the game's display tree: the four texture atlases every image
// comes from, the two bitmap fonts, and the scale between simulation units and
// screen pixels. It sizes the simulation space from the screen and carries the
// screen root, whose play-field layers it scales to space units.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "display/container.h"
#include "display/atlas.h"

namespace lumora {

class Space;

class RenderRoot : public Sprite {
public:
    static inline RenderRoot* INSTANCE = nullptr;
    // The largest width of the simulation space, in units.
    static constexpr int STAGE_WIDTH_CONST = 1024;
    // Simulation units per screen pixel: min(1, STAGE_WIDTH_CONST / stage width).
    static inline double stageScaleFactor = 1;

    // Throws std::logic_error "RenderRoot instance already exists" (after a
    // trace line) while another lives.
    RenderRoot();
    ~RenderRoot() override;

    Atlases atlases;
    // The frame names of each atlas (names0 .. names3), sorted.
    std::array<std::vector<std::string>, Atlases::COUNT> names;

    // Loads <dataDir>/atlas/atlas0..3.json and registers the fonts of
    // `fonts` from <dataDir>/fonts, their glyph pages taken from the
    // atlases. Whatever is missing is traced and left out; returns false then.
    bool initAtlasesAndFonts(const std::string& dataDir);
    // The game sets the languages' fonts; tools keep the shipped two.
    std::vector<std::string> fonts = {"gothic", "gothic_ch"};
    // Puts a parsed atlas in place (tests, tools) and lists its names.
    void setAtlas(int index, Atlas atlas);
    // Registers a bitmap font from its description; its page is the atlas
    // frame the description names. False (traced) when either is missing.
    bool registerFont(const std::string& name, const std::string& json);

    // Frames the first screen shows. When set, initAtlasesAndFonts loads at
    // once only the atlases that hold one of them; the others get their
    // frames at once on textures that loadLaterStep fills over the next
    // frames (drawing nothing until then). Empty: everything at once.
    std::vector<std::string> firstFrames;
    // The frames the data folder's atlas/first.txt lists (the art's own
    // names.txt marks them); empty when it is missing.
    static std::vector<std::string> listedFirstFrames(const std::string& dataDir);
    // Starts decoding the atlases that hold firstFrames on threads of their
    // own, before any GL context exists (while the window opens);
    // initAtlasesAndFonts then only uploads them.
    void prefetchFirstAtlases(const std::string& dataDir);
    // One small step of that filling (GL thread; the root takes one every
    // frame); false when nothing is left to load.
    bool loadLaterStep();
    // Rows of a later atlas uploaded per step.
    static constexpr int LATER_ROWS_PER_STEP = 256;

    // Called on this (the GL) thread while atlas images decode, about every
    // LOADING_FRAME_MS, so a loading picture can move meanwhile.
    std::function<void()> whileLoading;
    static constexpr int LOADING_FRAME_MS = 33;

    // Fonts whose glyph page fills an atlas of its own and is needed only in
    // some languages ("gothic_ch"): initAtlasesAndFonts leaves that atlas on
    // disk until a text field asks for the font, and releaseLazyFontsExcept
    // gives it back when the language moves on. Set before the atlases load.
    std::vector<std::string> lazyFonts;
    // True while the named data file is still on its way (a browser page
    // fetches the later atlases after the title shows); unset: never.
    std::function<bool(const std::string& path)> filePending;
    // Loads a lazy font's atlas and registers the font (once; false when the
    // name is no lazy font or its files are unusable).
    bool loadLazyFont(const std::string& name);
    // Unregisters every loaded lazy font but keep and drops its atlas.
    void releaseLazyFontsExcept(const std::string& keep);

    // The texture of an atlas frame; the highest-numbered atlas that has the
    // name wins. Null when no atlas has it or no root exists.
    static const TextureRegion* getTexture(const std::string& name);

    static double scaleFactorFor(int stageWidth);
    // The space for a stage: both sides times the factor, truncated.
    static std::pair<std::uint32_t, std::uint32_t> spaceSizeFor(int stageWidth, int stageHeight);

    // The start-up steps once the root is on the stage: atlases and fonts,
    // stageScaleFactor, the space sized from the stage, then the screen root
    // added and the three play-field layers scaled by 1 / stageScaleFactor.
    void onAdded(int stageWidth, int stageHeight, const std::string& dataDir, Space& space,
                 DisplayObjectPtr screenRoot);
    // Scales the play-field layers (SpaceRenderer, Optics, Controllers) among
    // the screen root's children.
    static void scalePlayFieldLayers(DisplayObjectContainer& screenRoot);

private:
    bool stillComing(const std::string& path) const;
    // A lazy font's description and the atlas holding its page.
    struct LazyFont {
        std::string json;
        std::string atlasPath;
        int atlas = -1;
        bool loaded = false, failed = false;
    };
    std::map<std::string, LazyFont> lazy_;
    struct LaterAtlas {
        int index = -1;
        PendingAtlas pending;
    };
    std::vector<LaterAtlas> later_;  // in load order
    std::map<std::string, PendingAtlas> prefetched_;  // by description path
    // True when the atlas described by `text` holds one of firstFrames.
    bool holdsFirstFrame(const std::string& text) const;
    std::vector<std::string> fontsRegistered_;
};

}  // namespace lumora
