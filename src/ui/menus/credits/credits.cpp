/*
 * Shows the credits text with a back button and, until the game is rated, a rate button, on a
 * screen that slides up from below. The children are built the first time the screen is added to a
 * parent; build then takes it off again, and show puts it back under the remembered parent. Both
 * ways out, back and rateFromCredits, hide the screen and bring up the title menu after a delay.
 */
#include "ui/credits.h"

#include "display/stage.h"
#include "managers/cookies.h"
#include "managers/metrics.h"
#include "ui/background.h"
#include "ui/rate_game.h"
#include "ui/screen_kit.h"
#include "ui/session_slot.h"
#include "ui/strings.h"
#include "ui/title_menu.h"
#include "view/ui_sizes.h"

namespace lumora {

Credits::Credits(GameSession& session) : session_(session) {
    claimSlot(session_.credits, this, "Credits");
    addEventListener(Event::ADDED, [this](Event& e) {
        if (e.target() == this && !built_) build();
    });
}

// The slide and the rate timer call back into this object, so both are stopped here. The title
// menu timers need no such care, as they capture only the session.
Credits::~Credits() {
    listenBack(false);
    if (slide_ && slide_->juggler()) slide_->juggler()->remove(slide_.get());
    if (rateTimer_ && session_.timers) uiTimers(session_).clearTimer(rateTimer_);
    removeLanguageListener(session_, languageListener_);
    releaseSlot(session_.credits, this);
}

void Credits::build() {
    built_ = true;
    // Read now, because hideImmidiately at the end of build removes the screen from this parent
    // and show needs it later.
    parent_ = parent();
    const double W = stageW(session_), H = stageH(session_);

    textField = std::make_shared<TextField>(0.75 * W, 0.66 * H, stringByID(session_, "CREDITS"), textFont(session_), FONT_SIZE, 0xFFFFFF);
    textField->setAutoScale(true);
    textField->touchable = false;
    textField->batchable = true;
    textField->pivotX = 0.75 * W / 2;
    textField->x = W / 2;
    textField->y = 0.15 * H;
    addChild(textField);

    backButton = std::make_shared<MenuTextButton>(session_, "BACK", 0, UiSizes::textButtonHeight);
    addChild(backButton);  // centres it
    backButton->y = H - 1.1 * backButton->height();
    onTap(*backButton, [this] { back(); });

    // Without cookies the game counts as not rated, so the button is shown.
    const bool rated = session_.cookies && session_.cookies->rated;
    if (!rated) {
        rateButton = std::make_shared<MenuTextButton>(session_, "RATE", 0, UiSizes::textButtonHeight);
        addChild(rateButton);
        rateButton->y = H - 1.1 * rateButton->height();
        // Both x values are set after addChild, since a MenuTextButton centres itself when it is
        // first added.
        rateButton->x = 0.3 * W;
        backButton->x = 0.7 * W;
        onTap(*rateButton, [this] { rateFromCredits(); });
    }

    languageListener_ = onLanguageChange(session_, [this] { applyLanguage(); });
    hideImmidiately();
}

void Credits::applyLanguage() {
    if (!textField) return;
    textField->setFontName(textFont(session_));
    textField->setText(stringByID(session_, "CREDITS"));
}

void Credits::hideImmidiately() {
    if (slide_ && slide_->juggler()) slide_->juggler()->remove(slide_.get());
    slide_.reset();
    y = 1.3 * stageH(session_);
    visible = false;
    shown_ = false;
    removeFromParent();
}

// removeAtEnd picks the duration as well as the removal. Without a stage there is no juggler to
// run the tween, so the end state is applied at once.
void Credits::slideTo(double to, const char* transition, bool removeAtEnd) {
    // A slide still running (a hide's removal above all) must not act on the next one.
    if (slide_ && slide_->juggler()) slide_->juggler()->remove(slide_.get());
    slide_ = std::make_shared<Tween>(this, removeAtEnd ? HIDE_SECONDS : SHOW_SECONDS, transition);
    slide_->animate(y, to);
    if (removeAtEnd) slide_->onComplete = [this] { removeFromParent(); };
    if (session_.stage) session_.stage->juggler.add(slide_);
    else {
        y = to;
        if (removeAtEnd) removeFromParent();
    }
}

void Credits::listenBack(bool on) {
    if (on) addBackListener(session_, backListener_, [this] { back(); });
    else removeBackListener(session_, backListener_);
}

// The slide starts at 1.1 stage heights, just out of sight, not at the 1.3 where a hidden screen
// rests: on a stage 600 high it runs from 660 to 0.
void Credits::show() {
    ++showCount;
    shown_ = true;
    reattach(*this, parent_);
    visible = true;
    touchable = true;
    y = 1.1 * stageH(session_);
    slideTo(0, Transitions::EASE_OUT, false);
    listenBack(true);
}

// The back listener and touch go off before the slide, so a second press while it runs can't start
// back again.
void Credits::hide() {
    listenBack(false);
    touchable = false;
    shown_ = false;
    slideTo(1.3 * stageH(session_), Transitions::EASE_IN, true);
}

void Credits::rate() {
    if (session_.rateGame) session_.rateGame->rate();
}

void Credits::back() {
    hide();
    uiTimers(session_).setTimeout(TITLE_DELAY_MS, [s = &session_] {
        if (s->titleMenu) s->titleMenu->show();
    });
    if (session_.background) session_.background->animate(true);
}

void Credits::rateFromCredits() {
    hide();
    // This timer captures the screen itself, so its id is kept for the destructor, and a second
    // tap replaces it rather than adding another.
    if (rateTimer_) uiTimers(session_).clearTimer(rateTimer_);
    rateTimer_ = uiTimers(session_).setTimeout(RATE_DELAY_MS, [this] {
        rateTimer_ = 0;
        rate();
    });
    uiTimers(session_).setTimeout(TITLE_DELAY_MS, [s = &session_] {
        if (s->titleMenu) s->titleMenu->show();
    });
    // The rated flag stays as it is: RATE stays, and the prompt may still come.
    logEvent(session_, Metrics::EVENT_RATE_CREDITS);
}

}  // namespace lumora
