/*
 * Lets the player choose one of a fixed set of profiles, each shown with its completion
 * percentage. The active profile is read from the cookies; a shared glow filter marks its button
 * and an arrow points at it. The screen builds itself when first added, then slides in from below
 * on show and out again on hide, with slideTo holding the one slide that may run. pick switches
 * the profile and moves the marks, while goBack closes the screen and brings the title back after
 * a delay.
 */
#include "ui/profiles.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "display/stage.h"
#include "display/touch.h"
#include "managers/cookies.h"
#include "ui/background.h"
#include "ui/level_man.h"
#include "ui/screen_kit.h"
#include "ui/strings.h"
#include "ui/title_menu.h"
#include "view/render_root.h"
#include "view/ui_sizes.h"

namespace lumora {

namespace {
// The profile buttons are drawn smaller than a text button, but a finger
// still gets a full text button's height to hit: an invisible pad behind
// the text, as wide as the text.
void fitTouchPad(MenuTextButton& b, DisplayQuad& pad) {
    // The pad is a child of the button and shrinks with it, so sizes are divided by the resting
    // scale. A scale of zero or less falls back to 1 to keep the division valid.
    const double s = b.targetScale > 0 ? b.targetScale : 1;
    const double w = b.tf->boxWidth();
    // With a text button height of 60, a scale of 0.8 and a text box 50 high, 60 / 0.8 = 75 wins,
    // which is 60 again once drawn.
    const double h = std::max(b.tf->boxHeight(), UiSizes::textButtonHeight / s);
    pad.setSize(w, h);
    pad.x = -w / 2;
    // Centres the pad on the text box. A box 50 high with its pivot at 25 and a pad of 75 give 25
    // - 25 - 37.5 = -37.5, so the pad runs from -37.5 to 37.5.
    pad.y = b.tf->boxHeight() / 2 - b.tf->pivotY - h / 2;
}
}  // namespace

Profiles::Profiles(GameSession& session) : session_(session) {
    if (session_.profiles) throw std::logic_error("CAN'T CREATE ANOTHER INSTANCE OF SINGLETON");
    session_.profiles = this;
    addEventListener(Event::ADDED, [this](Event& e) {
        if (e.target() == this && !built_) build();
    });
}

Profiles::~Profiles() {
    if (session_.timers)
        for (TimerId t : timers_) uiTimers(session_).clearTimer(t);
    // Both tweens work on raw pointers or references into this object, so they must stop before it
    // goes.
    for (TweenPtr* t : {&slide_, &arrowMove_})
        if (*t && (*t)->juggler()) (*t)->juggler()->remove(t->get());
    listenForBack(false);
    if (session_.profiles == this) session_.profiles = nullptr;
}

// Rounds down so that 100 appears only when everything is passed: 159 of 160 is 99.375 and shows
// 99. The cap holds even if the division rounds up, and an empty level set counts as 0.
int Profiles::percentFor(int passed, int total) {
    if (total <= 0) return 0;
    const int p = int(std::floor(100.0 * passed / total));
    return (p >= 100 && passed < total) ? 99 : p;
}

std::string Profiles::profileLabel(int profile) const {
    // Profiles count from 0 in code and from 1 on screen: profile 0 with 40 of 160 levels passed
    // reads as number 1 with 25%. Without a level manager the total is taken as 160.
    const int passed = session_.cookies ? session_.cookies->getProgress(profile) : 0;
    return stringByID(session_, "PROFILE") + " " + std::to_string(profile + 1) + " (" +
           std::to_string(percentFor(passed, session_.levels ? session_.levels->totalLevels : 160)) + "%)";
}

// Rows are a tenth of the screen apart, starting at 0.35: on a screen 1000 high, indices 0, 1 and
// 2 land at 350, 450 and 550.
double Profiles::profileY(int i, double screenH) { return ((i / 3.0 - 0.5) * 0.3 + 0.5) * screenH; }

// A stored number outside the range counts as profile 0, so callers can use the result as an index
// into profiles.
int Profiles::currentProfile() const {
    const int p = session_.cookies ? session_.cookies->profileID() : 0;
    return p >= 0 && p < TOTAL_PROFILES ? p : 0;
}

// Finds the marked button by comparing filter pointers, which works because a single glow object
// moves between the buttons. Returns -1 before the glow exists or when no button carries it.
int Profiles::glowingProfile() const {
    for (int i = 0; i < int(profiles.size()); ++i)
        if (glow && profiles[i]->filter == glow) return i;
    return -1;
}

void Profiles::build() {
    built_ = true;
    layer_ = parent();
    const double W = stageW(session_), H = stageH(session_);
    const double tbh = UiSizes::textButtonHeight;
    title = std::make_shared<MenuTextButton>(session_, "PROFILES", 0, tbh);
    addChild(title);
    // The title and BACK are placed by their measured heights, so this has to happen before the
    // closing hideImmidiately.
    title->y = title->height();
    title->touchable = false;
    for (int i = 0; i < TOTAL_PROFILES; ++i) {
        auto b = std::make_shared<MenuTextButton>(session_, "PROFILE", 0, 0.8 * tbh);
        auto pad = std::make_shared<DisplayQuad>(1, 1, 0x000000);
        pad->alpha = 0;
        // Index 0 puts the pad behind the button's text. pads_ is filled in step with profiles,
        // and updateProfilesTitles pairs them by index.
        b->addChildAt(pad, 0);
        pads_.push_back(pad);
        addChild(b);
        b->addEventListener(TouchEvent::TOUCH, [this, i](Event& e) {
            auto* te = e.as<TouchEvent>();
            if (te && te->getTap(profiles[i].get())) pick(i);
        });
        profiles.push_back(b);
    }
    backButton = std::make_shared<MenuTextButton>(session_, "BACK", 0, tbh);
    addChild(backButton);
    backButton->y = H - 1.1 * backButton->height();
    backButton->addEventListener(TouchEvent::TOUCH, [this](Event& e) {
        auto* te = e.as<TouchEvent>();
        if (te && te->getTap(backButton.get())) goBack();
    });
    arrow = std::make_shared<DisplayImage>(RenderRoot::getTexture("speed0"));
    const Rectangle ab = arrow->localBounds();
    arrow->pivotX = ab.width / 2;
    arrow->pivotY = ab.height / 2;
    // Our pointer art already points right, at the buttons, and fills only
    // a fifth of its frame's width: the drawn arrow is half a button high wide.
    if (ab.width > 0) arrow->setScale(0.5 * tbh / (ARROW_ART_SHARE * ab.width));
    arrow->rotation = 0;
    arrow->x = W / 4;
    arrow->touchable = false;
    addChild(arrow);
    // A soft halo at full resolution: a denser, tighter glow (or one drawn
    // at half size) fills the letters' gaps and blurs the label into a blob.
    glow = std::make_shared<GlowFilter>(GLOW_COLOR, GLOW_STRENGTH, GLOW_BLUR, 1);
    // Needs the buttons, pads, arrow and glow to exist already, so it comes after all of them. It
    // sets the first labels, positions and marks.
    updateProfilesTitles(false);
    hideImmidiately();
}

void Profiles::updateProfilesTitles(bool visibleButtons) {
    const double H = stageH(session_);
    const int current = currentProfile();
    for (int i = 0; i < int(profiles.size()); ++i) {
        auto& b = profiles[i];
        b->setText(profileLabel(i));
        // Must follow setText, because the pad takes its width from the new label.
        fitTouchPad(*b, *pads_[i]);
        if (visibleButtons) b->show();
        else b->hide();
        b->y = profileY(i, H);
        if (i == current) b->filter = glow;
        else b->filter = nullptr;
    }
    if (arrow && current < int(profiles.size())) {
        // A pointer move still running would overwrite the y set on the next line.
        if (arrowMove_ && arrowMove_->juggler()) arrowMove_->juggler()->remove(arrowMove_.get());
        arrow->y = profiles[current]->y;
    }
}

void Profiles::listenForBack(bool on) {
    if (on) addBackListener(session_, backListener_, [this] { goBack(); });
    else removeBackListener(session_, backListener_);
}

void Profiles::slideTo(double to, double seconds, const char* transition, bool removeAtEnd) {
    // Dropping the earlier slide also drops its end action. That is how show, called during a
    // hide, keeps the screen from being removed when the old slide would have ended.
    if (slide_ && slide_->juggler()) slide_->juggler()->remove(slide_.get());
    slide_.reset();
    Juggler* j = stageJuggler(session_);
    // With no juggler nothing would advance a tween, so the end state is applied at once.
    if (!j) {
        y = to;
        if (removeAtEnd) removeFromParent();
        return;
    }
    slide_ = std::make_shared<Tween>(this, seconds, transition);
    slide_->animate(y, to);
    if (removeAtEnd) slide_->onComplete = [this] { removeFromParent(); };
    j->add(slide_);
}

void Profiles::show() {
    if (!built_) return;
    shown_ = true;
    // Attached again first, since hide and build leave the screen without a parent.
    if (layer_)
        if (auto self = weak_from_this().lock()) layer_->addChild(self);
    updateProfilesTitles(true);
    visible = true;
    touchable = true;
    // Starts just below the visible area, then takes one second to rise to 0.
    y = 1.1 * stageH(session_);
    slideTo(0, 1, Transitions::EASE_OUT, false);
    arrow->visible = true;
    backButton->show();
    title->show();
    title->touchable = false;
    listenForBack(true);
}

// Input and the back listener go off at once, while the screen itself leaves the tree only when
// the half-second slide ends.
void Profiles::hide() {
    if (!built_) return;
    shown_ = false;
    touchable = false;
    listenForBack(false);
    updateProfilesTitles(false);
    slideTo(1.3 * stageH(session_), 0.5, Transitions::EASE_IN, true);
    arrow->visible = false;
    backButton->hide();
    title->hide();
}

void Profiles::hideImmidiately() {
    shown_ = false;
    // Stops any slide under way, which would otherwise go on moving y after it is set below.
    if (slide_ && slide_->juggler()) slide_->juggler()->remove(slide_.get());
    slide_.reset();
    y = 1.3 * stageH(session_);
    visible = false;
    touchable = false;
    listenForBack(false);
    removeFromParent();
}

void Profiles::pick(int profile) {
    const int current = currentProfile();
    // Tapping the active profile changes nothing, and without cookies there is nowhere to store a
    // choice.
    if (profile == current || !session_.cookies) return;
    // Uses the index read before setProfileID; afterwards currentProfile would name the new one
    // and the old button would keep its glow.
    profiles[current]->filter = nullptr;
    session_.cookies->setProfileID(profile);
    // The paused level belongs to the profile just left: the title comes
    // back in its title form, without BACK to that level.
    if (session_.titleMenu) session_.titleMenu->placeButtons();
    if (arrowMove_ && arrowMove_->juggler()) arrowMove_->juggler()->remove(arrowMove_.get());
    if (Juggler* j = stageJuggler(session_)) {
        arrowMove_ = std::make_shared<Tween>(arrow.get(), ARROW_SECONDS, Transitions::EASE_OUT_ELASTIC);
        // Starts from wherever the arrow is now, so a quick second choice carries on from
        // mid-move.
        arrowMove_->animate(arrow->y, profiles[profile]->y);
        j->add(arrowMove_);
    } else {
        arrow->y = profiles[profile]->y;
    }
    profiles[profile]->filter = glow;
}

void Profiles::goBack() {
    hide();
    // The id is kept so the destructor can cancel the title's return if this screen is destroyed
    // first.
    timers_.push_back(uiTimers(session_).setTimeout(TITLE_DELAY_MS, [s = &session_] {
        if (s->titleMenu) s->titleMenu->show();
    }));
    if (session_.background) session_.background->animate(true);
}

}  // namespace lumora
