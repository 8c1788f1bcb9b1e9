/*
 * Runs a scrolling list of level packs whose buttons come and go one after another on timers. The
 * children are built the first time the screen is added to a parent; after that show() and hide()
 * put it back under that parent and take it away. Timers are kept in two lists: transitions, which
 * a new show or hide cancels, and actions, such as opening a pack, which have to survive the
 * hide() that goes with them. Drags and wheel scrolling both end in scrollBy(), which keeps the
 * list in bounds and refreshes fading and arrows.
 */
#include "ui/level_packs_list.h"

#include "ui/editor/my_levels.h"

#include <cmath>
#include <numbers>

#include "display/stage.h"
#include "display/touch.h"
#include "managers/cookies.h"
#include "managers/sound_man.h"
#include "ui/background.h"
#include "ui/editor/my_levels.h"
#include "ui/level_man.h"
#include "ui/screen_kit.h"
#include "ui/session_slot.h"
#include "ui/strings.h"
#include "ui/title_menu.h"
#include "view/render_root.h"
#include "view/ui_sizes.h"

namespace lumora {

namespace {
double tbh() { return UiSizes::textButtonHeight; }
// The pack buttons are spaced this many text-button heights apart.
constexpr double ROW = 1.75;
// In text-button heights: with buttons 50 high an arrow is 30 high.
constexpr double INDICATOR_HEIGHT = 0.6;
// The share of its resting scale that an arrow shrinks to in a pulse.
constexpr double INDICATOR_PULSE = 0.6;
constexpr double INDICATOR_PULSE_SECONDS = 0.2;
}  // namespace

LevelPackButton::LevelPackButton(GameSession& session, const std::string& titleID)
    : MenuTextButton(session, titleID, 0, UiSizes::textButtonHeight) {}

LevelPacksList::LevelPacksList(GameSession& session) : session_(session) {
    claimSlot(session_.levelPacksList, this, "LevelPacksList");
    // The target check ignores events from other objects, and built_ keeps the re-adding in show()
    // from building twice.
    addEventListener(Event::ADDED, [this](Event& e) {
        if (e.target() == this && !built_) build();
    });
}

LevelPacksList::~LevelPacksList() {
    // Pending transition callbacks use this and the buttons, so none may fire after destruction.
    cancelTransitions();
    if (session_.timers)
        for (TimerId id : actions_) uiTimers(session_).clearTimer(id);
    stopPulses();
    listenForBack(false);
    releaseSlot(session_.levelPacksList, this);
}

// The flag decides which list holds the id, and so whether cancelTransitions() can stop the
// callback.
TimerId LevelPacksList::later(double ms, std::function<void()> fn, bool transition) {
    const TimerId id = uiTimers(session_).setTimeout(ms, std::move(fn));
    (transition ? transitions_ : actions_).push_back(id);
    return id;
}

// Called first by show() and both hides. Without it, the delayed removal from an earlier hide()
// could take away a list that has just been shown again.
void LevelPacksList::cancelTransitions() {
    if (session_.timers)
        for (TimerId id : transitions_) uiTimers(session_).clearTimer(id);
    transitions_.clear();
}

// Opacity by distance from the middle of the screen, where d is 0 at the centre and 1 at either
// end. With a travel H of 600, y = 300 gives 1, y = 120 gives d = 0.6 and about 0.70, and y = 60
// gives d = 0.8 and 0.
double LevelPacksList::alphaAt(double y, double screenH, double buttonH) {
    const double yi = std::trunc(y);
    const double H = std::trunc(screenH - buttonH);
    // A screen no taller than a button leaves no travel to divide by.
    if (H <= 0) return 1;
    const double d = std::abs(yi - H / 2) / H * 2;
    const double inner = 1 - 1.3 * d;
    // Stops here because the square root below needs a value that is not negative.
    if (inner < 0) return 0;
    return std::min(1.0, 1.5 * std::sqrt(inner));
}

std::string LevelPacksList::packLabel(int pack) const {
    const int passed = session_.levels ? session_.levels->levelsClearedInPack(pack) : 0;
    return stringByID(session_, "LEVELPACK_" + std::to_string(pack)) + " (" + std::to_string(passed) + "/" +
           std::to_string(LevelMan::packLevelCount(pack)) + ")";
}

void LevelPacksList::build() {
    built_ = true;
    // hideImmidiately() at the end of build() takes the screen off its parent, so the parent is
    // remembered here for show().
    layer_ = parent();
    const double W = stageW(session_), H = stageH(session_);

    // Invisible, but it catches drags anywhere on the screen.
    touchArea = std::make_shared<DisplayQuad>(W, H, 0x000000);
    touchArea->alpha = 0;
    addChild(touchArea);

    buttonContainer = std::make_shared<Sprite>();
    buttonContainer->y = upperBound();
    addChild(buttonContainer);
    for (int i = 0; i < TOTAL_PACKS; ++i) {
        auto b = std::make_shared<LevelPackButton>(session_, "LEVELPACK_" + std::to_string(i));
        buttonContainer->addChild(b);
        b->y = ROW * tbh() * i;
        buttons.push_back(b);
    }
    updateLevelPackTitles();

    backButton = std::make_shared<LevelPackButton>(session_, "BACK");
    addChild(backButton);
    backButton->y = H - backButton->height();
    myLevelsButton = std::make_shared<LevelPackButton>(session_, "MY_LEVELS");
    addChild(myLevelsButton);
    // Beside BACK in the bottom row, at the right: the first key press
    // still lands on the top of the list.
    myLevelsButton->x = W - 0.6 * myLevelsButton->width() - 0.3 * tbh();
    myLevelsButton->y = backButton->y;

    // The pivot is put at the image's centre so that turning and pulsing leave the arrow in place.
    // Both arrows use one texture, so they share indicatorScale_.
    auto indicator = [&](double turn) {
        auto img = std::make_shared<DisplayImage>(RenderRoot::getTexture("speedButton0000"));
        const Rectangle b = img->localBounds();
        img->pivotX = b.width / 2;
        img->pivotY = b.height / 2;
        indicatorScale_ = b.height > 0 ? INDICATOR_HEIGHT * tbh() / b.height : 1;
        img->setScale(indicatorScale_);
        img->rotation = turn;
        img->x = W / 2;
        img->touchable = false;
        addChild(img);
        return img;
    };
    downScrollIndicator = indicator(std::numbers::pi / 2);
    upScrollIndicator = indicator(-std::numbers::pi / 2);
    const double ih = INDICATOR_HEIGHT * tbh();
    downScrollIndicator->y = backButton->y - 1.5 * ih;
    upScrollIndicator->y = 1.5 * ih;

    addEventListener(TouchEvent::TOUCH, [this](Event& e) { onTouch(e); });
    addEventListener(ScrollEvent::SCROLL, [this](Event& e) {
        if (auto* s = e.as<ScrollEvent>(); s && shown_) scrollBy(s->deltaY);
    });
    updateAlphas();
    applyTutorialHint();
    hideImmidiately();
}

// The container's largest y, with the list scrolled to its top and the first pack four button
// heights down.
double LevelPacksList::upperBound() const { return 4 * tbh(); }

double LevelPacksList::lowerBound() const {
    // The list's height at rest: the rows plus one button.
    const double listH = ROW * tbh() * (TOTAL_PACKS - 1) + tbh();
    // The container's smallest y, where the last button ends four button heights above the bottom.
    // With 11 packs, buttons 50 high and a screen of 600, the list is 925 high and the bound is
    // -525.
    return std::trunc(stageH(session_) - 4 * tbh() - listH);
}

void LevelPacksList::updateLevelPackTitles() {
    for (int i = 0; i < int(buttons.size()); ++i) buttons[i]->setText(packLabel(i));
}

void LevelPacksList::updateAlphas() {
    const double H = stageH(session_);
    for (auto& b : buttons) {
        const double y = buttonContainer->y + b->y;
        b->alpha = alphaAt(y, H, tbh());
    }
}

void LevelPacksList::updateIndicators() {
    const double y = buttonContainer->y;
    // The down arrow goes once two button heights or less are left to scroll; the up arrow needs
    // the container's top to be above the screen's edge.
    const bool down = y > lowerBound() + 2 * tbh();
    const bool up = y < 0;
    downScrollIndicator->visible = down;
    upScrollIndicator->visible = up;
    if (down) startPulse(*downScrollIndicator, downPulse_);
    if (up) startPulse(*upScrollIndicator, upPulse_);
}

void LevelPacksList::startPulse(DisplayImage& image, TweenPtr& slot) {
    // scrollBy() gets here on every step, and a restart each time would keep the pulse from
    // running through.
    if (slot && slot->juggler()) return;  // already pulsing
    // An earlier pulse may have been cut off halfway, so the new one starts from the resting size.
    image.setScale(indicatorScale_);
    slot = std::make_shared<Tween>(&image, INDICATOR_PULSE_SECONDS, Transitions::LINEAR);
    slot->scaleTo(image, indicatorScale_ * INDICATOR_PULSE);
    slot->reverse = true;
    slot->repeatCount = 0;
    if (session_.stage) session_.stage->juggler.add(slot);
}

void LevelPacksList::stopPulses() {
    for (TweenPtr* t : {&downPulse_, &upPulse_}) {
        if (*t && (*t)->juggler()) (*t)->juggler()->remove(t->get());
        t->reset();
    }
}

// The first pack blinks until the level at index 1 of pack 0 is passed. Without cookies it counts
// as not passed.
void LevelPacksList::applyTutorialHint() {
    if (buttons.empty()) return;
    const Cookies* c = session_.cookies;
    const bool secondTutorialPassed = c && c->isPassed(0, 1);
    if (secondTutorialPassed) buttons[0]->stopBlinking();
    else if (!buttons[0]->blinking()) buttons[0]->blink();
}

void LevelPacksList::listenForBack(bool on) {
    if (on) addBackListener(session_, backListener_, [this] { goBack(); });
    else removeBackListener(session_, backListener_);
}

void LevelPacksList::show() {
    if (!built_) return;
    cancelTransitions();
    shown_ = true;
    if (layer_)
        if (auto self = weak_from_this().lock()) layer_->addChild(self);
    // Coming back from a pack the labels must hold what was played meanwhile.
    updateLevelPackTitles();
    for (int i = 0; i < int(buttons.size()); ++i) {
        // Buttons appear 100 ms apart, so the fourth comes at 300 ms. The alphas are set again
        // after each one, to suit its place on the screen.
        later(i * 100.0, [this, i] {
            buttons[i]->show();
            updateAlphas();
        });
    }
    later(500, [this] {
        backButton->show();
        myLevelsButton->show();
    });
    later(1000, [this] { updateIndicators(); });
    visible = true;
    touchable = true;
    applyTutorialHint();
    listenForBack(true);
}

// Input stops at once, while the buttons leave over the following moments and the screen stays
// under its parent until the last timer.
void LevelPacksList::hide() {
    cancelTransitions();
    shown_ = false;
    touchable = false;
    listenForBack(false);
    for (int i = 0; i < int(buttons.size()); ++i) later(i * 50.0, [this, i] { buttons[i]->hide(); });
    later(500, [this] {
        backButton->hide();
        myLevelsButton->hide();
    });
    later(300, [this] {
        stopPulses();
        downScrollIndicator->visible = false;
        upScrollIndicator->visible = false;
    });
    // Comes after all the other steps: with 10 buttons it fires at 1050 ms, the last pack button
    // having been told to hide at 450 and BACK at 500.
    later((buttons.size() + 1) * 50.0 + 500, [this] { removeFromParent(); });
}

// The null checks let this run before build() has made the children.
void LevelPacksList::hideImmidiately() {
    cancelTransitions();
    shown_ = false;
    for (auto& b : buttons) b->hideImmidiately();
    if (backButton) backButton->hideImmidiately();
    if (myLevelsButton) myLevelsButton->hideImmidiately();
    stopPulses();
    if (downScrollIndicator) downScrollIndicator->visible = false;
    if (upScrollIndicator) upScrollIndicator->visible = false;
    visible = false;
    touchable = false;
    listenForBack(false);
    removeFromParent();
}

void LevelPacksList::onTouch(Event& e) {
    auto* te = e.as<TouchEvent>();
    if (!te || te->touches().empty()) return;
    const Touch& t = te->touches().front();
    if (t.phase == TouchPhase::Began) {
        touchStartedFrom = {float(t.globalX), float(t.globalY)};
        moved = false;
    } else if (t.phase == TouchPhase::Moved) {
        const double dist = std::hypot(t.globalX - touchStartedFrom.x, t.globalY - touchStartedFrom.y);
        if (std::trunc(dist) > DRAG_THRESHOLD) {
            // Stays set until the next touch begins, so a drag that ends where it started does not
            // open a pack.
            moved = true;
            // Moves by the step since the previous event, not by the distance from the start, so
            // passing the threshold causes no jump.
            scrollBy(t.globalY - t.previousGlobalY);
        }
    } else if (t.phase == TouchPhase::Ended) {
        if (moved) return;
        if (te->getTap(backButton.get())) {
            goBack();
            return;
        }
        if (te->getTap(myLevelsButton.get())) {
            openMyLevels();
            return;
        }
        for (int i = 0; i < int(buttons.size()); ++i)
            if (te->getTap(buttons[i].get())) {
                openPack(i);
                return;
            }
    }
}

void LevelPacksList::scrollBy(double dy) {
    double y = buttonContainer->y + dy;
    // The order matters for a list short enough that lowerBound() exceeds upperBound(): the upper
    // bound is applied last and wins, so the list rests at its top position.
    if (y < lowerBound()) y = lowerBound();
    if (y > upperBound()) y = upperBound();
    buttonContainer->y = y;
    updateIndicators();
    updateAlphas();
}

void LevelPacksList::openPack(int pack) {
    // Rows near the ends of the screen are faded, and too faint a row does not react to a tap.
    if (buttons[pack]->alpha <= MIN_OPEN_ALPHA) return;
    if (session_.sound) session_.sound->playSound("click");
    // Filed as an action because the hide() below cancels all transitions, which would lose the
    // choice.
    later(SELECT_DELAY_MS, [pack, s = &session_] {
        if (s->levels) s->levels->setLevelPackID(pack);
    }, false);
    if (session_.background) session_.background->animate(true);
    hide();
}

void LevelPacksList::openMyLevels() {
    hide();
    later(TITLE_DELAY_MS, [s = &session_] {
        if (s->myLevels) s->myLevels->show();
    }, false);
    if (session_.background) session_.background->animate(true);
}

void LevelPacksList::goBack() {
    hide();
    if (session_.titleMenu) session_.titleMenu->placeButtons();
    // An action as well, so the title menu still arrives if another show() or hide() comes in
    // between.
    later(TITLE_DELAY_MS, [s = &session_] {
        if (s->titleMenu) s->titleMenu->show();
    }, false);
    if (session_.background) session_.background->animate(true);
}

}  // namespace lumora
