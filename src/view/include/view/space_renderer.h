#pragma once
// The photon layer. Every photon is one additive image; twice a frame all of
// them are painted into one persistent render target over a 7 % black
// rectangle, so what was painted before keeps 0.93 of its brightness per paint
// and moving photons leave trails that glow and fade. The layer shows that
// target and nothing else. It is the core's photon hook: the space asks it for
// an image when a photon is born and drops the image when the photon goes.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/container.h"
#include "display/display_image.h"
#include "display/render_texture.h"
#include "game/hooks.h"
#include "view/photon_sprite.h"

namespace lumora {

class Space;
class Stage;

// What one paint draws: the darkening rectangle, then every photon image in
// order of creation. Never attached to the display tree.
class PhotonImages : public DisplayObject {
public:
    explicit PhotonImages(const std::vector<PhotonSpritePtr>& sprites) : sprites_(sprites) {}
    DisplayQuadPtr blackField;
    Rectangle localBounds() const override;
    void render(Painter& painter) const override;

private:
    const std::vector<PhotonSpritePtr>& sprites_;
};

class SpaceRenderer : public Sprite, public PhotonLayer {
public:

    static constexpr double BLACK_FIELD_ALPHA = 0.07;
    // Brightness a painted pixel keeps after n paints with no photon on it.
    static double trailLeft(int paints);

    // `space`: the world whose photons it paints (null: a target of the
    // stage's size). `stage`: the one it is shown on, whose size and renderer
    // the target takes (null: the stage it hangs on when first attached).
    explicit SpaceRenderer(Space* space, Stage* stage = nullptr);
    ~SpaceRenderer() override;

    // With colour symbols, each colour's beam draws its own dash pattern (the
    // screen root's choice for its session, set before each update).
    bool colourSymbols = false;

    // The photon textures, the frames "red", "green", "blue" and "white",
    // looked up when the layer is first attached.
    TextureRegion redTex, greenTex, blueTex, whiteTex;
    // The texture for a photon colour: RED, GREEN and BLUE their own, any
    // other value "white". Null before the textures are known.
    const TextureRegion* textureFor(std::uint32_t color) const;

    // Photon images in order of creation. A removed photon leaves an empty
    // slot until the next update, so removal costs nothing per photon.
    std::vector<PhotonSpritePtr> photonSprites;
    std::shared_ptr<PhotonImages> imagesContainer;
    DisplayQuadPtr blackField;
    RenderTexturePtr renderTexture;  // null where there is no renderer (logic tests)
    std::shared_ptr<RenderTextureImage> renderContainer;

    // The steps of the first attachment (also run by the first addPhotonSprite
    // or update if the layer was never attached): textures, the render target
    // and the darkening rectangle, both of the space's size in units.
    void setUp();
    bool isSetUp() const { return setUp_; }

    // PhotonLayer.
    void addPhotonSprite(Photon& photon) override;
    void removePhotonSprite(Photon& photon) override;
    // Refreshes every photon image and paints them all once.
    void update() override;

    // Trail resolution: 1 paints the target at its full size, LOW_TRAIL_SCALE
    // at half the width and height (a quarter of the pixels to fill), shown
    // filtered up. A change keeps the trails painted so far.
    static constexpr double LOW_TRAIL_SCALE = 0.5;
    double trailScale() const { return trailScale_; }
    void setTrailScale(double scale);
    // When on, frame times on the wall clock choose the trail resolution:
    // once the median of SLOW_WINDOW frames is over SLOW_FRAME_MS (under 30
    // frames a second), the layer drops to LOW_TRAIL_SCALE for good. Only the
    // picture changes, never the simulation. The game turns it on for a
    // window on real time; runs on virtual time (tests, replays, screenshots)
    // leave it off, so their pictures never depend on the machine.
    static constexpr std::size_t SLOW_WINDOW = 90;
    static constexpr double SLOW_FRAME_MS = 1000.0 / 30;
    bool adaptiveTrails = false;
    // One frame's wall time (the layer measures its own frames while
    // adaptiveTrails is on; tests feed it).
    void noteFrameMs(double ms);

    // The live photon images (without empty slots).
    std::size_t numPhotonSprites() const { return photonSprites.size() - holes_; }
    // Paints so far (two a frame in the game).
    std::uint64_t paints() const { return paints_; }

private:
    void compact();
    Space* space_;
    Stage* stage_;
    static constexpr std::size_t PREPARED_SPRITES = 4096;
    std::vector<PhotonSpritePtr> pool_;  // images of gone photons, for the next ones
    bool setUp_ = false;
    std::size_t holes_ = 0;
    std::uint64_t paints_ = 0;
    int targetW_ = 0, targetH_ = 0;
    double trailScale_ = 1;
    Renderer* renderer_ = nullptr;  // the stage's, once set up
    std::array<double, SLOW_WINDOW> frameMs_{};
    std::size_t framesNoted_ = 0;
    std::chrono::steady_clock::time_point lastFrame_{};
};

}  // namespace lumora
