#include "ui/credits.h"

#include "display/stage.h"
#include "display/touch.h"
#include "managers/cookies.h"
#include "managers/metrics.h"
#include "ui/back_event.h"
#include "ui/background.h"
#include "ui/rate_game.h"
#include "ui/singleton.h"
#include "ui/strings.h"
#include "ui/title_menu.h"
#include "ui/ui.h"
#include "ui/ui_timers.h"
#include "view/ui_sizes.h"

namespace lumora {

namespace {
double stageW() { return Stage::INSTANCE ? Stage::INSTANCE->stageWidth : 0; }
double stageH() { return Stage::INSTANCE ? Stage::INSTANCE->stageHeight : 0; }

// Acts on a touch that ends on the button.
void onTap(MenuTextButton& b, std::function<void()> fn) {
    b.addEventListener(TouchEvent::TOUCH, [&b, fn = std::move(fn)](Event& e) {
        auto* te = e.as<TouchEvent>();
        if (te && te->getTouch(&b, TouchPhase::Ended) && b.touchable) fn();
    });
}
}  // namespace

Credits::Credits() {
    claimInstance(INSTANCE, this, "Credits");
    addEventListener(Event::ADDED, [this](Event& e) {
        if (e.target() == this && !built_) build();
    });
}

Credits::~Credits() {
    listenBack(false);
    if (slide_ && slide_->juggler()) slide_->juggler()->remove(slide_.get());
    if (rateTimer_ && uiTimersSlot()) uiTimers().clearTimer(rateTimer_);
    removeLanguageListener(languageListener_);
    releaseInstance(INSTANCE, this);
}

void Credits::build() {
    built_ = true;
    parent_ = parent();
    const double W = stageW(), H = stageH();

    textField = std::make_shared<TextField>(0.75 * W, 0.66 * H, stringByID("CREDITS"), textFont(), FONT_SIZE, 0xFFFFFF);
    textField->setAutoScale(true);
    textField->touchable = false;
    textField->batchable = true;
    textField->pivotX = 0.75 * W / 2;
    textField->x = W / 2;
    textField->y = 0.15 * H;
    addChild(textField);

    backButton = std::make_shared<MenuTextButton>("BACK", 0, UiSizes::textButtonHeight);
    addChild(backButton);  // centres it
    backButton->y = H - 1.1 * backButton->height();
    onTap(*backButton, [this] { back(); });

    const bool rated = Cookies::INSTANCE && Cookies::INSTANCE->rated;
    if (!rated) {
        rateButton = std::make_shared<MenuTextButton>("RATE", 0, UiSizes::textButtonHeight);
        addChild(rateButton);
        rateButton->y = H - 1.1 * rateButton->height();
        rateButton->x = 0.3 * W;
        backButton->x = 0.7 * W;
        onTap(*rateButton, [this] { rateFromCredits(); });
    }

    languageListener_ = onLanguageChange([this] { applyLanguage(); });
    hideImmidiately();
}

void Credits::applyLanguage() {
    if (!textField) return;
    textField->setFontName(textFont());
    textField->setText(stringByID("CREDITS"));
}

void Credits::hideImmidiately() {
    if (slide_ && slide_->juggler()) slide_->juggler()->remove(slide_.get());
    slide_.reset();
    y = 1.3 * stageH();
    visible = false;
    shown_ = false;
    removeFromParent();
}

void Credits::slideTo(double to, const char* transition, bool removeAtEnd) {
    // A slide still running (a hide's removal above all) must not act on the next one.
    if (slide_ && slide_->juggler()) slide_->juggler()->remove(slide_.get());
    slide_ = std::make_shared<Tween>(this, removeAtEnd ? HIDE_SECONDS : SHOW_SECONDS, transition);
    slide_->animate(y, to);
    if (removeAtEnd) slide_->onComplete = [this] { removeFromParent(); };
    if (Stage::INSTANCE) Stage::INSTANCE->juggler.add(slide_);
    else {
        y = to;
        if (removeAtEnd) removeFromParent();
    }
}

void Credits::listenBack(bool on) {
    UI* ui = UI::INSTANCE;
    if (!on) {
        if (ui && backListener_) ui->removeEventListener(BackEvent::BACK, backListener_);
        backListener_ = 0;
        return;
    }
    if (!ui || backListener_) return;
    backListener_ = ui->addEventListener(BackEvent::BACK, [this](Event&) {
        listenBack(false);
        back();
    });
}

void Credits::show() {
    ++showCount;
    shown_ = true;
    if (parent_)
        if (auto self = weak_from_this().lock()) parent_->addChild(self);
    visible = true;
    touchable = true;
    y = 1.1 * stageH();
    slideTo(0, Transitions::EASE_OUT, false);
    listenBack(true);
}

void Credits::hide() {
    listenBack(false);
    touchable = false;
    shown_ = false;
    slideTo(1.3 * stageH(), Transitions::EASE_IN, true);
}

void Credits::rate() {
    if (RateGame::INSTANCE) RateGame::INSTANCE->rate();
}

void Credits::back() {
    hide();
    uiTimers().setTimeout(TITLE_DELAY_MS, [] {
        if (TitleMenu::INSTANCE) TitleMenu::INSTANCE->show();
    });
    if (Background::INSTANCE) Background::INSTANCE->animate(true);
}

void Credits::rateFromCredits() {
    hide();
    if (rateTimer_) uiTimers().clearTimer(rateTimer_);
    rateTimer_ = uiTimers().setTimeout(RATE_DELAY_MS, [this] {
        rateTimer_ = 0;
        rate();
    });
    uiTimers().setTimeout(TITLE_DELAY_MS, [] {
        if (TitleMenu::INSTANCE) TitleMenu::INSTANCE->show();
    });
    // The rated flag stays as it is: RATE stays, and the prompt may still come.
    Metrics::logEvent(Metrics::EVENT_RATE_CREDITS);
}

}  // namespace lumora
