#pragma once
// The menu backdrop behind everything: the picture "bg" (opaque, its hue
// drifting at random through a colour-matrix filter) under the tiled "grid".
// It dims to 30 % while a level is played.
#include <memory>

#include "base/random.h"
#include "display/container.h"
#include "display/display_image.h"
#include "display/filter.h"
#include "display/tiled_image.h"
#include "display/tween.h"
#include "ui/game_session.h"

namespace lumora {

class Background : public Sprite {
public:
    static constexpr double PLAY_ALPHA = 0.3;

    // Throws std::logic_error "titlebackround instance already exists!" while
    // another lives. random: the run's uniform source (hue draws).
    Background(GameSession& session, Random& random);
    ~Background() override;

    std::shared_ptr<DisplayImage> picture;
    std::shared_ptr<TiledImage> grid;
    std::shared_ptr<ColorMatrixFilter> hueFilter;
    double hue = 0;  // in [-1, 1): hue turned by hue half-turns

    // Runs when first added to the tree.
    void init();
    void animate(bool fast = false);
    void show(bool slow = false);
    void hide();
    void applyHue();

    // The picture's size covering a stage, keeping its aspect, anchored top-left.
    static std::pair<double, double> fitSize(double picW, double picH, double stageW, double stageH);

    const TweenPtr& hueTween() const { return hueTween_; }
    const TweenPtr& fadeTween() const { return fade_; }

private:
    GameSession& session_;
    double draw() { return random_.uniform() * 2 - 1; }
    void fadeTo(double a, double seconds, const char* transition);
    Random& random_;
    bool initialised_ = false;
    TweenPtr hueTween_, fade_;
};

}  // namespace lumora
