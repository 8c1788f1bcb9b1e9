/*
 * Runs the button bar of a level in play, with its animated waiting clock. The bar builds its
 * buttons when it first gets a parent, remembers that parent, and takes itself off again until
 * show() puts it back and slides it in. Events from the space about its receivers start and stop a
 * timer, which decides whether the clock or the next-level button is up. Hint, undo and reset all
 * ask inPlay() first, so they do nothing while the bar slides away.
 */
#include "ui/top_menu_gameplay.h"

#include <numbers>
#include <stdexcept>

#include "display/stage.h"
#include "managers/cookies.h"
#include "managers/metrics.h"
#include "display/touch.h"
#include "ui/background.h"
#include "ui/key_control.h"
#include "ui/level_man.h"
#include "ui/screens.h"
#include "ui/strings.h"
#include "view/controllers.h"
#include "view/controllers/dragging_area.h"
#include "view/controllers/hint_motion.h"
#include "view/game_parts.h"
#include "view/optics.h"
#include "view/render_root.h"
#include "view/ui_sizes.h"
#include "ui/screen_kit.h"

namespace lumora {

namespace {
constexpr double PI = std::numbers::pi;
}  // namespace

// ---- the waiting clock ----

ClockButton::ClockButton(GameSession& session) : UIButton("clock0000", "buttonBG0000"), session_(session) {
    touchable = false;
    sandContainer = std::make_shared<Sprite>();
    sandContainer->touchable = false;
    upperSand = std::make_shared<DisplayImage>(RenderRoot::getTexture("clockSand0000"));
    lowerSand = std::make_shared<DisplayImage>(RenderRoot::getTexture("clockSand0000"));
    const Rectangle b = upperSand->localBounds();
    // The pivot sits in the middle of the bottom edge, so scaling shrinks the sand towards that
    // edge.
    upperSand->pivotX = b.width / 2;
    upperSand->pivotY = b.height;
    upperSand->y = SAND_ANCHOR_Y;
    lowerSand->pivotX = b.width / 2;
    lowerSand->pivotY = b.height;
    lowerSand->rotation = PI;
    lowerSand->scaleX = 0.5;
    // Starts as a sliver 0.1 high: an image 50 high gets a scaleY of 0.002. An image without
    // height gets 0 instead of a division by zero.
    lowerSand->scaleY = b.height > 0 ? 0.1 / b.height : 0;
    sandContainer->addChild(upperSand);
    sandContainer->addChild(lowerSand);
    addChild(sandContainer);
    startAnimations();
}

// The tweens write into the sprites' fields and one calls back into this object, so they must
// leave the juggler before the clock goes.
ClockButton::~ClockButton() {
    for (auto& t : tweens_)
        if (t->juggler()) t->juggler()->remove(t.get());
}

void ClockButton::startAnimations() {
    Juggler* j = stageJuggler(session_);
    if (!j) return;
    auto forever = [&](const void* target, double seconds, double delay, double repeatDelay) {
        auto t = std::make_shared<Tween>(target, seconds);
        t->delay = delay;
        t->repeatDelay = repeatDelay;
        t->repeatCount = 0;
        t->reverse = true;
        tweens_.push_back(t);
        return t;
    };
    // Sand and turn alternate in a shared period of 1.5 seconds: the turn runs from 0 to 0.5, the
    // sand from 0.5 to 1.5, the next turn from 1.5 to 2. Changing one duration or delay alone
    // makes them drift apart.
    auto up = forever(upperSand.get(), 1, 0.5, 0.5);
    up->animate(upperSand->scaleY, 0).animate(upperSand->scaleX, 0.5);
    auto down = forever(lowerSand.get(), 1, 0.5, 0.5);
    down->animate(lowerSand->scaleY, 1).animate(lowerSand->scaleX, 1);
    auto turnIcon = forever(icon.get(), 0.5, 0, 1);
    if (icon) turnIcon->animate(icon->rotation, PI);
    turnIcon->onRepeat = [this] { swapSand(); };
    auto turnSand = forever(sandContainer.get(), 0.5, 0, 1);
    turnSand->animate(sandContainer->rotation, PI);
    for (auto& t : tweens_) j->add(t);
}

void ClockButton::swapSand() {
    // Pivot and y change together, so at full scale each image stays where it was; only the edge
    // its scaling runs towards changes. For the upper sand, pivot 0 at y 0 and pivot 70 at y 70
    // both put its top edge at 0.
    sandState = sandState == 1 ? 2 : 1;
    if (sandState == 1) {
        upperSand->pivotY = 0;
        upperSand->y = 0;
        lowerSand->pivotY = 70;
        lowerSand->y = -70;
    } else {
        upperSand->pivotY = 70;
        upperSand->y = 70;
        lowerSand->pivotY = 0;
        lowerSand->y = 0;
    }
}

// ---- the bar ----

TopMenuGameplay::TopMenuGameplay(GameSession& session, Clock& timers) : session_(session), timers_(timers), space_(session.space) {
    // One bar per session: the session keeps a plain pointer, which the destructor clears.
    if (session_.topMenu) throw std::logic_error("Call TopMenuGameplay.INSTANCE instead of creating a new instance!");
    session_.topMenu = this;
    addEventListener(Event::ADDED, [this](Event& e) {
        // The target check leaves out children being added, and built_ keeps each later show(),
        // which adds the bar again, from building twice.
        if (e.target() == this && !built_) build();
    });
}

TopMenuGameplay::~TopMenuGameplay() {
    // The space listeners, the timer and the slide all hold this, so each is taken back before the
    // bar is gone.
    toggleCounting(false);
    stopTimer();
    if (slide_ && slide_->juggler()) slide_->juggler()->remove(slide_.get());
    if (session_.topMenu == this) session_.topMenu = nullptr;
}

void TopMenuGameplay::build() {
    built_ = true;
    // Kept because the bar leaves its parent when hidden, and show() needs to know where to
    // return.
    layer_ = parent();
    const double W = session_.stage ? session_.stage->stageWidth : 0;
    const double s = UiSizes::roundButtonHeight;
    nextLevelBtn = std::make_shared<UIButton>("nextLevelButton0000", "buttonBG0000");
    waitBtn = std::make_shared<ClockButton>(session_);
    menuBtn = std::make_shared<UIButton>("menuButton0000", "buttonBG0000");
    hintBtn = std::make_shared<UIButton>("hintButton0000", "buttonBG0000");
    undoBtn = std::make_shared<UIButton>("undoButton0000", "buttonBG0000");
    resetBtn = std::make_shared<UIButton>("resetButton0000", "buttonBG0000");
    addChild(nextLevelBtn);
    addChild(waitBtn);
    addChild(menuBtn);
    addChild(hintBtn);
    addChild(undoBtn);
    addChild(resetBtn);
    // The next-level button and the clock share one place, so the handlers below show one only
    // while hiding the other. With s at 100 and a stage 1000 wide, both stand at x 890.
    nextLevelBtn->setPosition(W - 1.1 * s, 1.1 * s);
    waitBtn->setPosition(W - 1.1 * s, 1.1 * s);
    menuBtn->setPosition(1.1 * s, 1.1 * s);
    hintBtn->setPosition(2.4 * s, 1.1 * s);
    undoBtn->setPosition(3.7 * s, 1.1 * s);
    resetBtn->setPosition(5.0 * s, 1.1 * s);
    // Captions take their position from the button, so the buttons must be placed first.
    undoCaption = makeCaption(*undoBtn, "UNDO_MOVE", KeyControl::UNDO_KEY);
    resetCaption = makeCaption(*resetBtn, "RESET_ATTEMPT", KeyControl::RESET_KEY);
    nextLevelBtn->hideImmidiately();
    waitBtn->hideImmidiately();
    nextLevelBtn->addEventListener(UIButtonEvent::CLICK, [this](Event&) {
        if (!nextLevelBtn->hidden) onNextLevel();
    });
    menuBtn->addEventListener(UIButtonEvent::CLICK, [this](Event&) { onMenu(); });
    hintBtn->addEventListener(UIButtonEvent::CLICK, [this](Event&) { onHint(); });
    undoBtn->addEventListener(UIButtonEvent::CLICK, [this](Event&) { onUndo(); });
    resetBtn->addEventListener(UIButtonEvent::CLICK, [this](Event&) { onReset(); });
    addEventListener(Event::ENTER_FRAME, [this](Event&) { dimIdleButtons(); });
    dimIdleButtons();
    // Must be set before hideImmidiately() reads it. With s at 100 it is -250, which puts the
    // buttons' centres at -140, above the stage.
    hiddenY = -2.5 * s;
    toggleCounting(true);
    hideImmidiately();
}

std::shared_ptr<MenuTextButton> TopMenuGameplay::makeCaption(UIButton& button, const char* id, int key) {
    const double h = CAPTION_HEIGHT * UiSizes::textButtonHeight;
    auto caption = std::make_shared<MenuTextButton>(session_, id, 0, h);
    caption->setKeyCap(std::string(1, char(key)));
    caption->touchable = false;
    caption->visible = false;
    addChild(caption);
    // Below the button, clear of its round background.
    caption->setPosition(button.x, button.y + 0.6 * UiSizes::roundButtonHeight + 0.6 * h);
    MenuTextButton* c = caption.get();
    UIButton* b = &button;
    button.addEventListener(TouchEvent::TOUCH, [c, b](Event& e) {
        auto* te = e.as<TouchEvent>();
        // Any touch event without a hover over this button hides the caption, so a press takes it
        // down as well as the pointer leaving.
        c->visible = te && te->getTouch(b, TouchPhase::Hover) != nullptr;
    });
    return caption;
}

void TopMenuGameplay::slideTo(double to, const char* transition, bool removeAtEnd) {
    // Dropping the old slide first matters when show() interrupts hide(): its onComplete would
    // otherwise remove the bar just shown. The new slide starts from wherever y is now.
    if (slide_ && slide_->juggler()) slide_->juggler()->remove(slide_.get());
    slide_ = std::make_shared<Tween>(this, SLIDE_SECONDS, transition);
    slide_->animate(y, to);
    if (removeAtEnd) slide_->onComplete = [this] { removeFromParent(); };
    if (Juggler* j = stageJuggler(session_)) j->add(slide_);
    else y = to;
}

void TopMenuGameplay::show() {
    if (layer_)
        if (auto self = weak_from_this().lock()) layer_->addChild(self);
    visible = true;
    touchable = true;
    slideTo(shownY, Transitions::EASE_OUT, false);
}

void TopMenuGameplay::hide() {
    touchable = false;
    // With touch off, no hover event can be relied on to take the captions down.
    hideCaptions();
    slideTo(hiddenY, Transitions::EASE_IN, true);
}

void TopMenuGameplay::hideCaptions() {
    for (auto* c : {undoCaption.get(), resetCaption.get()})
        if (c) c->visible = false;
}

void TopMenuGameplay::hideImmidiately() {
    hideCaptions();
    if (slide_ && slide_->juggler()) slide_->juggler()->remove(slide_.get());
    slide_.reset();
    y = hiddenY;
    visible = false;
    touchable = false;
    removeFromParent();
}

void TopMenuGameplay::toggleCounting(bool on) {
    Space* sp = space_;
    if (on) {
        // Switching on twice keeps the first pair of listeners; a second pair would report each
        // change twice.
        if (readyListener_ || !sp) return;
        readyListener_ = sp->addEventListener(SpaceEvent::ALL_RECEIVERS_READY, [this](const SpaceEvent&) { onReady(); });
        notReadyListener_ =
            sp->addEventListener(SpaceEvent::RECEIVERS_NOT_READY, [this](const SpaceEvent&) { onNotReady(); });
    } else {
        if (sp && readyListener_) {
            sp->removeEventListener(readyListener_);
            sp->removeEventListener(notReadyListener_);
        }
        readyListener_ = notReadyListener_ = 0;
    }
}

void TopMenuGameplay::stopTimer() {
    if (readyTimer_) timers_.clearTimer(readyTimer_);
    readyTimer_ = 0;
}

void TopMenuGameplay::onReady() {
    // A repeated ready event neither restarts a wait under way nor brings the clock back once the
    // next-level button is up.
    if (readyTimer_ || !nextLevelBtn->hidden) return;
    // An interval, but it ticks once: onTimerTick() ends by clearing it.
    readyTimer_ = timers_.setInterval(READY_TIMEOUT, [this] { onTimerTick(); });
    waitBtn->show();
    nextLevelBtn->hide();
}

void TopMenuGameplay::onTimerTick() {
    waitBtn->hide();
    if (nextLevelBtn->hidden) {
        nextLevelBtn->show();
        nextLevelBtn->blink();
    }
    stopTimer();
}

void TopMenuGameplay::onNotReady() {
    // Losing a receiver throws the wait away, so the next ready event starts a full READY_TIMEOUT
    // again.
    stopTimer();
    waitBtn->hide();
    nextLevelBtn->hide();
}

void TopMenuGameplay::onNextLevel() {
    LevelMan& lm = *session_.levels;
    // A level from outside the catalogue keeps its progress by its own key.
    if (lm.loadedLevel()) {
        lm.passLoadedLevel();
        return;
    }
    Cookies* c = session_.cookies;
    const int pack = lm.currentLevelPackID, id = lm.currentLevelID;
    if (c) {
        // The list's own bounds decide: the last level of a pack opens nothing.
        c->setUnlocked(pack, id, true);
        // In a pack of 20 levels, id 18 opens 19, while id 19 fails the test as 20 is not below
        // 20.
        if (id + 1 < int(c->levelsUnlocked.at(pack).size())) c->setUnlocked(pack, id + 1, true);
        c->setPassed(pack, id, true);
        c->setHinted(pack, id, lm.hintUsed);
        c->saveCookies();
    }
    logEvent(session_, Metrics::EVENT_LEVEL_FIN, lm.currentLevelIDAbs);
    // On the level just before RATE_GAME_AFTER_LEVEL an unrated game gets the rating screen in
    // place of the next level. Without cookies there is no rated flag to ask, so play simply goes
    // on.
    if (lm.currentLevelIDAbs == RateGame::RATE_GAME_AFTER_LEVEL - 1 && c && !c->rated && session_.rateGame)
        session_.rateGame->show();
    else
        lm.loadNextLevel();
}

bool TopMenuGameplay::inPlay() const {
    // hide() clears touchable at once but leaves visible set while the bar slides, so both are
    // needed here.
    return built_ && touchable && visible && parent() != nullptr && space_ &&
           !space_->optics.empty();
}

bool TopMenuGameplay::onHint() {
    LevelMan* lm = session_.levels;
    Space* sp = space_;
    if (!inPlay() || !lm || !sp || hintMoving()) return false;
    const auto fix = lm->nextHint();
    // The hint names its part by index into the space's optics, so the index is checked before it
    // is used.
    if (!fix || fix->part < 0 || fix->part >= int(sp->optics.size())) return false;
    AbstractOpt& part = *sp->optics[fix->part];
    const hints::Property property = fix->property;
    // The flash waits for the motion to end and uses the part by reference, so the part has to
    // live until then.
    playHint(part, *fix, session_.controllers, [this, &part, property] {
        flashHint(part, property, session_.optics, session_.controllers);
    });
    // onNextLevel() stores this flag with the level's progress.
    lm->hintUsed = true;
    if (Cookies* c = session_.cookies) ++c->hintsUsed;
    return true;
}

bool TopMenuGameplay::onUndo() {
    Controllers* layer = session_.controllers;
    if (!inPlay() || !layer) return false;
    // A hint on its way stops where it is; its part so far is the newest entry.
    stopHint();
    return layer->undo();
}

bool TopMenuGameplay::onReset() {
    Controllers* layer = session_.controllers;
    if (!inPlay() || !layer) return false;
    // As in onUndo(), the hint stops first, so it can't go on moving a part after the reset.
    stopHint();
    return layer->resetAttempt();
}

void TopMenuGameplay::dimIdleButtons() {
    const Controllers* layer = session_.controllers;
    // Runs every frame, so the buttons follow the undo history without being told of changes; with
    // no controllers layer both stay dimmed.
    if (undoBtn) undoBtn->alpha = layer && layer->canUndo() ? 1 : DIMMED_ALPHA;
    if (resetBtn) resetBtn->alpha = layer && layer->canReset() ? 1 : DIMMED_ALPHA;
}

void TopMenuGameplay::onMenu() {
    stopHint();
    if (session_.draggingArea) session_.draggingArea->hide();
    if (session_.optics) session_.optics->hide();
    if (session_.controllers) session_.controllers->hide();
    if (session_.tutorial) session_.tutorial->hide();
    if (session_.titleMenu) {
        session_.titleMenu->setLogoVisible(false);
        session_.titleMenu->setPlayButtonText(stringByID(session_, "LEVELSELECT"));
    }
    // The two timers hold the session rather than the bar, and look up each screen when they fire,
    // so one gone by then is skipped. The background comes at 300, ahead of the menu at 400.
    timers_.setTimeout(400, [s = &session_] {
        if (s->titleMenu) s->titleMenu->show();
    });
    timers_.setTimeout(300, [s = &session_] {
        if (s->background) s->background->show();
    });
    if (space_) space_->extinguish();
    hide();
}

}  // namespace lumora
