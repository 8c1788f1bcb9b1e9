/*
 * Draws the screen backdrop: a hue-shifted picture under a tiled grid. The layers are not built
 * until the object is added to a parent; init then makes both, starts a hue tween and fades in.
 * Later show and hide only start new tweens, at most one for hue and one for alpha, which run on
 * the stage's juggler. The session allows one instance at a time.
 */
#include "ui/background.h"

#include <stdexcept>

#include "display/stage.h"
#include "view/render_root.h"
#include "ui/screen_kit.h"

namespace lumora {

namespace {
void stop(TweenPtr& t) {
    if (t && t->juggler()) t->juggler()->remove(t.get());
    t.reset();
}
}  // namespace

Background::Background(GameSession& session, Random& random) : session_(session), random_(random) {
    if (session_.background) throw std::logic_error("titlebackround instance already exists!");
    session_.background = this;
    touchable = false;
    // The flag keeps a second add from building the layers again, and the target test ignores
    // events for other objects.
    addEventListener(Event::ADDED, [this](Event& e) {
        if (e.target() == this && !initialised_) init();
    });
}

Background::~Background() {
    // The tweens act on this object, so they leave the juggler before it goes.
    stop(hueTween_);
    stop(fade_);
    if (session_.background == this) session_.background = nullptr;
}

// Covers the stage and keeps the picture's proportions, letting one side run over: 100x50 on
// 300x300 gives 600x300. Sizes that can't give a ratio return the stage size.
std::pair<double, double> Background::fitSize(double picW, double picH, double stageW, double stageH) {
    if (picW <= 0 || picH <= 0 || stageH <= 0) return {stageW, stageH};
    if (picW / picH > stageW / stageH) return {stageH * picW / picH, stageH};
    return {stageW, stageW * picH / picW};
}

void Background::init() {
    initialised_ = true;
    touchable = false;
    hue = draw();
    hueFilter = std::make_shared<ColorMatrixFilter>();
    applyHue();
    const double sw = session_.stage ? session_.stage->stageWidth : 0;
    const double sh = session_.stage ? session_.stage->stageHeight : 0;
    picture = std::make_shared<DisplayImage>(RenderRoot::getTexture("bg"));
    const Rectangle pb = picture->localBounds();
    auto [w, h] = fitSize(pb.width, pb.height, sw, sh);
    picture->setSize(w, h);
    picture->blendMode = BlendMode::Copy;
    picture->filter = hueFilter;
    picture->touchable = false;
    addChild(picture);
    animate();
    grid = std::make_shared<TiledImage>(RenderRoot::getTexture("grid"));
    grid->setSize(sw, sh);
    grid->touchable = false;
    addChild(grid);
    alpha = 0;
    fadeTo(1, 0.8, Transitions::EASE_OUT);
}

void Background::applyHue() {
    if (!hueFilter) return;
    hueFilter->reset();
    hueFilter->adjustHue(hue);
}

void Background::animate(bool fast) {
    // Two tweens writing hue at once would fight, so the old one goes first.
    stop(hueTween_);
    hueTween_ = std::make_shared<Tween>(this, fast ? 1 : 5, Transitions::EASE_OUT_IN);
    hueTween_->animate(hue, draw());
    hueTween_->onUpdate = [this] { applyHue(); };
    if (auto* j = stageJuggler(session_)) j->add(hueTween_);
}

void Background::fadeTo(double a, double seconds, const char* transition) {
    stop(fade_);
    fade_ = std::make_shared<Tween>(this, seconds, transition);
    fade_->fadeTo(*this, a);
    if (auto* j = stageJuggler(session_)) j->add(fade_);
}

void Background::show(bool slow) {
    visible = true;
    fadeTo(1, slow ? 2 : 1, Transitions::EASE_OUT);
}

void Background::hide() {
    fadeTo(PLAY_ALPHA, 0.6, Transitions::EASE_IN);
    animate();
}

}  // namespace lumora
