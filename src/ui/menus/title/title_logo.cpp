/*
 * Builds the title logo from three additive loop frames that fade in and out behind a
 * language-specific title image. Being added to a parent for the first time creates the images,
 * fits them to the stage and starts a 300 ms timer, after which the logo grows in with a one-time
 * glow. A language change rebuilds the images through the same routine that made them. Growing and
 * shrinking share one tween, so the latest request replaces the one before it.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "display/filter.h"
#include "display/stage.h"
#include "managers/language.h"
#include "ui/screen_kit.h"
#include "ui/strings.h"
#include "ui/title_menu.h"
#include "view/render_root.h"

namespace lumora {

namespace {
bool russian(const GameSession& session) { return currentLanguage(session) == Language::LANG_RU; }

// The artwork's own sizes: pivots and scales that fit the loop frames to the title.
struct Artwork {
    // A name prefix: the frame index 0, 1 or 2 is appended, which gives for example loop_en_00002.
    const char* loop;
    double loopPivotX, loopPivotY, loopScale;
    const char* title;
    double titleScale;
};
constexpr Artwork EN{"loop_en_0000", 419, 147, 2.23, "gameTitle_en0000", 1};
constexpr Artwork RU{"loop_ru_0000", 392, 125, 2.05, "gameTitle_ru0000", 1.04};

// On a narrow (portrait) screen the title would run off both sides at the
// height the layout asks for; it is held to this share of the width.
constexpr double MAX_TITLE_WIDTH_SHARE = 0.95;
}  // namespace

// Two cubic halves that meet at 0.5 when t is 0.5. For t = 0.25, u is 0.5 and the result 0.0625;
// for t = 0.75, v is -0.5 and the result 0.9375.
double TitleLogo::easeInOutCubic(double t) {
    const double u = 2 * t;
    if (u < 1) return 0.5 * u * u * u;
    const double v = u - 2;
    return 0.5 * (v * v * v + 2);
}

TitleLogo::TitleLogo(GameSession& session) : session_(session) {
    if (!Transitions::has(EASE_IN_OUT_CUBIC)) Transitions::registerTransition(EASE_IN_OUT_CUBIC, &easeInOutCubic);
    touchable = false;
    blendMode = BlendMode::Add;
    addEventListener(Event::ADDED, [this](Event& e) {
        // Added children can raise this event here too, hence the target test. The flag keeps a
        // later re-adding by the menu from building everything twice.
        if (e.target() == this && !added_) onAdded();
    });
}

TitleLogo::~TitleLogo() {
    // The listener and the timer capture this, and the tweens are built on raw pointers to this
    // object and its images, so all of them are detached before the members go.
    removeLanguageListener(session_, languageListener_);
    if (animateTimer_ && session_.timers) uiTimers(session_).clearTimer(animateTimer_);
    stopTween(scale_);
    stopTween(glowFade_);
    for (auto& t : loopTweens_) stopTween(t);
}

void TitleLogo::stopTween(TweenPtr& t) {
    if (t && t->juggler()) t->juggler()->remove(t.get());
    t.reset();
}

void TitleLogo::onAdded() {
    added_ = true;
    touchable = false;
    blendMode = BlendMode::Add;
    // The images must exist before the bounds below are measured.
    switchTitleLogo();
    const double W = session_.stage ? session_.stage->stageWidth : 0;
    const double H = session_.stage ? session_.stage->stageHeight : 0;
    setPosition(0.5 * W, 0.3 * H);
    setScale(1);
    const Rectangle b = getBounds(this);
    const bool wide = W > 0 && H / W < 0.6;
    // On a 1000 by 500 stage H / W is 0.5, so 350 pixels are wanted; artwork 400 high gives a
    // scale of 0.875. A title 1200 wide then lowers it to 950 / 1200, about 0.79.
    const double wanted = (wide ? 0.7 : 0.5) * H;
    targetScale = b.height > 0 ? wanted / b.height : 1;
    const double titleW = title ? title->width() : 0;
    if (titleW > 0 && W > 0) targetScale = std::min(targetScale, MAX_TITLE_WIDTH_SHARE * W / titleW);
    setScale(targetScale);
    visible = false;
    // Until this fires, the non-zero id marks the first appearance as pending, which show() and
    // hide() both test.
    animateTimer_ = uiTimers(session_).setTimeout(300, [this] {
        animateTimer_ = 0;
        animate();
    });
    languageListener_ = onLanguageChange(session_, [this] { switchTitleLogo(); });
}

void TitleLogo::switchTitleLogo() {
    for (std::size_t k = 0; k < loops.size(); ++k) {
        // The tween goes before its image, because it animates that image's alpha.
        stopTween(loopTweens_[k]);
        if (loops[k]) loops[k]->removeFromParent(true);
        loops[k].reset();
    }
    const Artwork& art = russian(session_) ? RU : EN;
    Juggler* j = stageJuggler(session_);
    for (int k = 0; k < 3; ++k) {
        auto loop = std::make_shared<DisplayImage>(RenderRoot::getTexture(art.loop + std::to_string(k)));
        loop->pivotX = art.loopPivotX;
        loop->pivotY = art.loopPivotY;
        loop->setScale(art.loopScale);
        loop->touchable = false;
        loop->alpha = 0;
        // Index 0 puts each new frame behind the earlier ones, and the title is added last, on top
        // of them all.
        addChildAt(loop, 0);
        loops[k] = loop;
        auto t = std::make_shared<Tween>(loop.get(), LOOP_SECONDS, EASE_IN_OUT_CUBIC);
        t->animate(loop->alpha, 1);
        t->reverse = true;
        t->repeatCount = 0;
        // Delays of 0, 1 and 2 start the frames' fades one after another.
        t->delay = k;
        loopTweens_[k] = t;
        if (j) j->add(t);
    }
    if (title) title->removeFromParent(true);
    title = std::make_shared<DisplayImage>(RenderRoot::getTexture(art.title));
    title->alignPivot();
    title->setScale(art.titleScale);
    title->touchable = false;
    addChild(title);
}

// Drives both axes through setScale(). Dropping the previous tween also drops its onComplete, so a
// show() during a hide() is not made invisible at the end.
TweenPtr TitleLogo::scaleTween(double seconds, const char* transition, double to) {
    stopTween(scale_);
    scale_ = std::make_shared<Tween>(this, seconds, transition);
    scale_->animate([this] { return scaleX; }, [this](double s) { setScale(s); }, to);
    if (Juggler* j = stageJuggler(session_)) j->add(scale_);
    return scale_;
}

void TitleLogo::animate() {
    visible = true;
    setScale(0.1);
    scaleTween(FIRST_APPEAR_SECONDS, Transitions::EASE_OUT, targetScale);
    if (glowDone_ || !title) return;
    // Set only once a title exists, so the glow plays a single time however often the language or
    // visibility changes.
    glowDone_ = true;
    glow = std::make_shared<DisplayImage>(title->texture());
    glow->pivotX = title->pivotX;
    glow->pivotY = title->pivotY;
    glow->setScale(title->scaleX);
    glow->touchable = false;
    glow->filter = std::make_shared<GlowFilter>(0xFFFFFF, 10, 10, 0.2);
    addChildAt(glow, 0);
    glowFade_ = std::make_shared<Tween>(glow.get(), GLOW_FADE_SECONDS, Transitions::EASE_OUT);
    glowFade_->animate(glow->alpha, 0);
    glowFade_->onComplete = [this] {
        if (glow) glow->removeFromParent(true);
        glow.reset();
    };
    if (Juggler* j = stageJuggler(session_)) j->add(glowFade_);
}

void TitleLogo::show() {
    if (animateTimer_) {
        // Shown again before its first appearance: that appearance stands.
        return;
    }
    visible = true;
    setScale(0.1);
    scaleTween(SHOW_SECONDS, Transitions::EASE_OUT, targetScale);
}

void TitleLogo::hide() {
    if (animateTimer_ && session_.timers) uiTimers(session_).clearTimer(animateTimer_);
    // A cleared id lets a later show() run its own animation instead of waiting for an appearance
    // that was cancelled.
    animateTimer_ = 0;
    scaleTween(HIDE_SECONDS, Transitions::EASE_IN, 0)->onComplete = [this] { visible = false; };
}

}  // namespace lumora
