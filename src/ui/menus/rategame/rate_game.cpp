/*
 * Asks the player to rate the game between levels, offering a rate button and a later button. show
 * clears the gameplay interface away and attaches the prompt; either answer goes through answered,
 * which hides it, marks the game as rated and saves. Both paths then load the next level, but the
 * rating path first tries to open a store page and waits a little. The back action counts as
 * choosing later.
 */
#include "ui/rate_game.h"

#include <algorithm>
#include <cctype>

#include "base/services.h"
#include "base/trace.h"
#include "managers/cookies.h"
#include "managers/metrics.h"
#include "ui/background.h"
#include "ui/level_man.h"
#include "ui/screen_kit.h"
#include "ui/session_slot.h"
#include "ui/top_menu_gameplay.h"
#include "ui/tutorial.h"
#include "view/controllers.h"
#include "view/game_parts.h"
#include "view/optics.h"
#include "view/ui_sizes.h"

namespace lumora {

RateGame::RateGame(GameSession& session) : session_(session), space_(session.space) {
    claimSlot(session_.rateGame, this, "RateGame");
    addEventListener(Event::ADDED, [this](Event& e) {
        if (e.target() == this && !built_) build();
    });
}

RateGame::~RateGame() {
    listenBack(false);
    if (removeTimer_ && session_.timers) uiTimers(session_).clearTimer(removeTimer_);
    releaseSlot(session_.rateGame, this);
}

void RateGame::build() {
    built_ = true;
    // Kept for show, because hideImmidiately at the end of build detaches the prompt again.
    parent_ = parent();
    const double H = stageH(session_);
    rateBtn = std::make_shared<MenuTextButton>(session_, "RATE_GAME", 1, UiSizes::textButtonHeight);
    backButton = std::make_shared<MenuTextButton>(session_, "LATER", 0, UiSizes::textButtonHeight);
    addChild(rateBtn);
    addChild(backButton);
    rateBtn->y = 0.33333 * H;
    backButton->y = 0.66666 * H;
    onTap(*rateBtn, [this] { rateYes(); });
    onTap(*backButton, [this] { rateLater(); });
    hideImmidiately();
}

// The buttons are checked because they do not exist until build has run.
void RateGame::hideImmidiately() {
    if (rateBtn) rateBtn->hideImmidiately();
    if (backButton) backButton->hideImmidiately();
    shown_ = false;
    removeFromParent();
}

void RateGame::listenBack(bool on) {
    if (on) addBackListener(session_, backListener_, [this] { rateLater(); });
    else removeBackListener(session_, backListener_);
}

void RateGame::show() {
    // Counts showings, not answers.
    ++showCount;
    // The prompt takes over the screen, so the level's controls, tutorial and top menu step aside.
    // Each may be absent from the session and is checked on its own.
    if (session_.optics) session_.optics->hide();
    if (session_.controllers) session_.controllers->hide();
    if (session_.tutorial) session_.tutorial->hide();
    if (session_.topMenu) session_.topMenu->hide();
    if (session_.background) session_.background->show();
    if (space_) space_->extinguish();
    // A removal still pending from an earlier hide must not take the prompt away.
    if (removeTimer_) uiTimers(session_).clearTimer(removeTimer_);
    removeTimer_ = 0;
    reattach(*this, parent_);
    if (backButton) backButton->show();
    if (rateBtn) rateBtn->show();
    visible = true;
    touchable = true;
    shown_ = true;
    listenBack(true);
}

void RateGame::hide() {
    if (rateBtn) rateBtn->hide();
    if (backButton) backButton->hide();
    listenBack(false);
    shown_ = false;
    // Replaces a removal already pending, so one timer at most is left and removeTimer_ can cancel
    // it.
    if (removeTimer_) uiTimers(session_).clearTimer(removeTimer_);
    removeTimer_ = uiTimers(session_).setTimeout(REMOVE_DELAY_MS, [this] {
        removeTimer_ = 0;
        removeFromParent();
    });
}

// Shared by both answers: choosing later also sets rated. It is saved at once, before the next
// level loads.
void RateGame::answered() {
    hide();
    if (Cookies* c = session_.cookies) {
        c->rated = true;
        c->saveCookies();
    }
}

void RateGame::rateYes() {
    // One answer per showing: a second tap while the buttons shrink does nothing.
    if (!shown_) return;
    // Hides first, which clears shown_ and so shuts out further taps and back presses.
    answered();
    rate();
    // Captures the session, not the prompt, so the next level still loads if the prompt is gone by
    // then.
    uiTimers(session_).setTimeout(NEXT_LEVEL_DELAY_MS, [s = &session_] {
        if (s->levels) s->levels->loadNextLevel();
    });
    if (session_.background) session_.background->hide();
    logEvent(session_, Metrics::EVENT_RATE_POPUP_YES);
}

void RateGame::rateLater() {
    if (!shown_) return;
    answered();
    // No page was opened on this path, so the next level loads without a delay.
    if (session_.levels) session_.levels->loadNextLevel();
    if (session_.background) session_.background->hide();
    logEvent(session_, Metrics::EVENT_RATE_POPUP_NO);
}

// Matches names in any letter case and returns an empty address when neither platform is found. A
// text holding both, such as "Android iOS", yields the iOS page.
std::string RateGame::storeAddressFor(const StoreAddresses& pages, const std::string& maker) {
    std::string lower = maker;
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::string address;
    if (lower.find("android") != std::string::npos) address = pages.android;
    // Second, so it wins when both match.
    if (lower.find("ios") != std::string::npos) address = pages.ios;
    return address;
}

void RateGame::rate() {
    const Services* services = session_.services;
    if (!services) return;
    trace(services->device.manufacturer);
    trace(services->device.os);
    const std::string address = storeAddressFor(services->storePages, services->device.manufacturer);
    // An unknown platform or a missing store ends the attempt quietly; rateYes carries on to the
    // next level either way.
    if (address.empty() || !services->store) return;
    if (!services->store->openPage(address)) trace("store page not opened");
}

}  // namespace lumora
