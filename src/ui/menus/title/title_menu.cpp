/*
 * Runs the title menu in two forms, the title form and the in-game form with BACK, and turns
 * button taps into screen changes. The logo and the buttons are created by timers after the menu
 * is added, so requests that arrive earlier are kept in flags and a stored text and applied on
 * creation. Showing and hiding pass over the buttons one after another. Handlers that open another
 * screen set a session timer for it and hide the menu meanwhile.
 */
#include "ui/title_menu.h"

#include <algorithm>

#include "display/stage.h"
#include "display/touch.h"
#include "managers/metrics.h"
#include "ui/background.h"
#include "ui/editor/level_editor.h"
#include "ui/screen_kit.h"
#include "ui/screens.h"
#include "ui/session_slot.h"
#include "ui/strings.h"
#include "ui/ui.h"
#include "view/ui_sizes.h"

namespace lumora {

TitleMenu::TitleMenu(GameSession& session) : session_(session) {
    claimSlot(session_.titleMenu, this, "TitleMenu");
    addEventListener(Event::ADDED, [this](Event& e) {
        // Children raise this event as well, so only the menu's own first adding starts the build.
        if (e.target() == this && !built_) build();
    });
}

TitleMenu::~TitleMenu() {
    stopListeningForBack();
    if (session_.timers) {
        // These callbacks capture this and must not fire after the menu is gone.
        for (TimerId id : timers_) uiTimers(session_).clearTimer(id);
        clearStagger();
    }
    releaseSlot(session_.titleMenu, this);
}

TimerId TitleMenu::later(double ms, std::function<void()> fn) {
    const TimerId id = uiTimers(session_).setTimeout(ms, std::move(fn));
    // The id is kept for the destructor and stays in the list after the timer has fired.
    timers_.push_back(id);
    return id;
}

void TitleMenu::build() {
    built_ = true;
    later(LOGO_DELAY_MS, [this] { createLogo(); });
    later(BUTTONS_DELAY_MS, [this] { createButtons(); });
}

void TitleMenu::createLogo() {
    titleLogo = std::make_shared<TitleLogo>(session_);
    addChild(titleLogo);
    // Play may have begun before the logo existed (a level opened at start).
    if (!shown) titleLogo->hide();
}

void TitleMenu::createButtons() {
    const double h = UiSizes::textButtonHeight;
    playButton = std::make_shared<MenuTextButton>(session_, "PLAY", 1, h);
    profilesButton = std::make_shared<MenuTextButton>(session_, "SHARE", 2, h);
    optionsButton = std::make_shared<MenuTextButton>(session_, "OPTIONS", 3, h);
    aboutButton = std::make_shared<MenuTextButton>(session_, "ABOUT", 4, h);
    backButton = std::make_shared<MenuTextButton>(session_, "BACK", 0.01, h);
    // The order here is both the order of the stagger and the order of the rows in layOut().
    buttons = {playButton, profilesButton, optionsButton, aboutButton, backButton};
    if (toggleFullscreen) {
        fullscreenButton = std::make_shared<MenuTextButton>(session_, "TOGGLE_FULLSCREEN", 0.02, h);
        // Inserted before BACK, so that BACK keeps the last row. QUIT and the editor button come
        // later in the list, but layOut() leaves them out of the row count.
        buttons.insert(buttons.end() - 1, fullscreenButton);
    }
    if (session_.quit) {
        quitButton = std::make_shared<MenuTextButton>(session_, "QUIT", 5, h);
        buttons.push_back(quitButton);
    }
    // The title form's last row, beside QUIT where there is one.
    editorButton = std::make_shared<MenuTextButton>(session_, "LEVELEDITOR", 4.5, h);
    buttons.push_back(editorButton);
    for (const MenuTextButtonPtr& b : buttons) {
        addChild(b);
        MenuTextButton* raw = b.get();
        // The listener belongs to the button itself, so a raw pointer is valid whenever it runs; a
        // shared pointer here would make the button keep itself alive.
        b->addEventListener(TouchEvent::TOUCH, [this, raw](Event& e) { onButtonTouch(e, raw); });
    }
    // placeButtons() resets inGame_, so an earlier request for the in-game form has to be saved
    // first.
    const bool inGame = inGame_;
    placeButtons();
    backButton->visible = false;
    if (fullscreenButton) fullscreenButton->visible = false;
    if (!playText_.empty()) playButton->setText(playText_);
    // The top bar may have asked for the in-game menu before the buttons existed.
    if (inGame) setLogoVisible(false);
    // A hide() before this point found no buttons to act on, so its effect is made up for here,
    // without animation.
    if (!shown) {
        for (const MenuTextButtonPtr& b : buttons) {
            b->hide();
            b->hideImmidiately();
        }
    } else if (inGame) {
        // A show() before this point had no BACK button to find and could not start listening for
        // the back key.
        listenForBack();
    }
}

// The local list named shown hides the member flag of that name inside this method. BACK holds its
// row even in the title form, where it is not displayed, because QUIT and the editor button take
// their height from it.
void TitleMenu::layOut(bool inGame) {
    const double H = stageH(session_);
    std::vector<MenuTextButton*> shown;
    for (const MenuTextButtonPtr& b : buttons)
        if ((b != fullscreenButton || inGame) && b != quitButton && b != editorButton) shown.push_back(b.get());
    // From 0.55 to 0.95 of the height: a tenth apart for the five of the
    // title form, closer with FULL SCREEN, the last one never lower. QUIT
    // (title form) and BACK (in-game menu) share the last row.
    const double gaps = std::max<double>(1, double(shown.size()) - 1);
    // With FULL SCREEN there are six rows and five gaps, so the step is 0.08: 0.55, 0.63, 0.71,
    // 0.79, 0.87 and 0.95 of the height.
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i]->y = (0.55 + (0.4 / gaps) * double(i)) * H;
    if (quitButton && backButton) quitButton->y = backButton->y;
    if (editorButton && backButton) {
        editorButton->y = backButton->y;
        const double W = stageW(session_);
        // The editor button is centred when it has the row to itself; with QUIT the two stand at
        // 0.3 and 0.7 of the width.
        editorButton->x = quitButton ? 0.3 * W : 0.5 * W;
        if (quitButton) quitButton->x = 0.7 * W;
    }
}

// Restores the title form from either form. It can run before the logo or the buttons exist, hence
// the null tests, and it adds only those children that are not in place already.
void TitleMenu::placeButtons() {
    inGame_ = false;
    const double H = stageH(session_);
    layOut(false);
    if (fullscreenButton) fullscreenButton->removeFromParent();
    if (quitButton && quitButton->parent() != this) addChild(quitButton);
    if (editorButton && editorButton->parent() != this) addChild(editorButton);
    if (titleLogo) {
        titleLogo->setPosition(0.5 * stageW(session_), 0.3 * H);
        if (titleLogo->parent() != this) addChild(titleLogo);
    }
    if (backButton) backButton->removeFromParent();
    // Without BACK there is nothing for the back key to return to.
    stopListeningForBack();
}

// Builds the in-game form as a change to the title form: QUIT and the editor button leave, FULL
// SCREEN and BACK come in, and the logo stays a child. Call it before show(), which listens for
// the back key only if BACK is on display by then.
void TitleMenu::setLogoVisible(bool on) {
    if (on) return;  // only the in-game menu is ever asked for
    placeButtons();
    inGame_ = true;
    if (quitButton) quitButton->removeFromParent();
    if (editorButton) editorButton->removeFromParent();
    if (fullscreenButton) {
        // Only FULL SCREEN changes the number of rows; without it the title form's positions
        // already fit.
        layOut(true);
        addChild(fullscreenButton);
    }
    if (backButton) addChild(backButton);
}

void TitleMenu::setPlayButtonText(const std::string& text) {
    // Before the button exists the text is stored, and createButtons() applies it.
    if (playButton) playButton->setText(text);
    else playText_ = text;
}

std::string TitleMenu::playButtonText() const {
    if (playButton) return playButton->text();
    return playText_.empty() ? stringByID(session_, "PLAY") : playText_;
}

void TitleMenu::clearStagger() {
    for (TimerId id : staggered_) uiTimers(session_).clearTimer(id);
    staggered_.clear();
}

void TitleMenu::stagger(const std::function<void(MenuTextButton&)>& fn) {
    // Steps still pending from an opposite show() or hide() are dropped, otherwise late buttons
    // would receive both calls in the wrong order.
    clearStagger();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Button i is called after i times STAGGER_MS. The callback holds it weakly, so a button
        // destroyed in the meantime is skipped.
        std::weak_ptr<MenuTextButton> weak = buttons[i];
        staggered_.push_back(uiTimers(session_).setTimeout(STAGGER_MS * double(i), [weak, fn] {
            if (auto b = weak.lock()) fn(*b);
        }));
    }
}

void TitleMenu::show() {
    stagger([](MenuTextButton& b) { b.show(); });
    if (titleLogo && titleLogo->parent() == this) titleLogo->show();
    shown = true;
    visible = true;
    touchable = true;
    if (session_.background) session_.background->show();
    if (backButton && backButton->parent() == this) listenForBack();
}

void TitleMenu::hide() {
    stagger([](MenuTextButton& b) { b.hide(); });
    if (titleLogo && titleLogo->parent() == this) titleLogo->hide();
    shown = false;
    // Taps stop at once, while visible stays true so that the buttons can still be seen leaving.
    touchable = false;
    stopListeningForBack();
}

void TitleMenu::listenForBack() {
    addBackListener(session_, backListener_, [this] {
        returnToLevel();
        hide();
    });
}

void TitleMenu::stopListeningForBack() { removeBackListener(session_, backListener_); }

void TitleMenu::onButtonTouch(Event& e, MenuTextButton* button) {
    auto* te = e.as<TouchEvent>();
    // Touches that are not completed taps on this button, and taps on a locked button, are
    // ignored.
    if (!te || !te->getTap(button) || button->locked()) return;
    if (button == playButton.get()) onPlay();
    else if (button == editorButton.get()) onEditor();
    else if (button == profilesButton.get()) onShare();
    else if (button == optionsButton.get()) onOptions();
    else if (button == aboutButton.get()) onCredits();
    else if (button == backButton.get()) onBack();
    else if (button == fullscreenButton.get()) return onFullscreen();
    else if (button && button == quitButton.get()) onQuit();
    else return;
    // Reached after every handled tap except the one on FULL SCREEN, which returns above.
    if (session_.background) session_.background->animate(true);
}

void TitleMenu::onPlay() {
    // Captures the session and not this, and is not kept in timers_, so it still fires if the menu
    // is destroyed. The titles are refreshed 10 ms before the list appears.
    uiTimers(session_).setTimeout(590, [s = &session_] {
        if (s->levelPacksList) s->levelPacksList->updateLevelPackTitles();
    });
    uiTimers(session_).setTimeout(600, [s = &session_] {
        if (s->levelPacksList) s->levelPacksList->show();
    });
    if (session_.background) session_.background->show();
    hide();
}

void TitleMenu::onEditor() {
    // The editor is looked up when the timer fires, so one that is absent by then is skipped.
    uiTimers(session_).setTimeout(500, [s = &session_] {
        if (s->editor) s->editor->open();
    });
    hide();
}

void TitleMenu::onShare() {
    // With a share callback the menu stays open; only without one does the tap lead to the
    // profiles screen.
    if (share) {
        share();
        logEvent(session_, Metrics::EVENT_SHARE_TITLE);
        return;
    }
    uiTimers(session_).setTimeout(300, [s = &session_] {
        if (s->profiles) s->profiles->show();
    });
    hide();
}

void TitleMenu::onOptions() {
    uiTimers(session_).setTimeout(500, [s = &session_] {
        if (s->options) s->options->show();
    });
    hide();
}

void TitleMenu::onCredits() {
    uiTimers(session_).setTimeout(500, [s = &session_] {
        if (s->credits) s->credits->show();
    });
    hide();
    logEvent(session_, Metrics::EVENT_CREDITS);
}

void TitleMenu::onFullscreen() {
    // The tap is the gesture the browser asks for; the menu stays as it is.
    if (toggleFullscreen) toggleFullscreen();
}

void TitleMenu::onBack() {
    stopListeningForBack();
    returnToLevel();
    hide();
}

void TitleMenu::onQuit() {
    if (session_.quit) session_.quit();
}

void TitleMenu::returnToLevel() {
    if (session_.ui) session_.ui->resumeLevel();
}

}  // namespace lumora
