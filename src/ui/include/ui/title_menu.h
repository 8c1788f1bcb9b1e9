#pragma once
// The title screen, the hub every menu returns to: the animated game title
// above PLAY, SHARE, OPTIONS and CREDITS. The same screen is the in-game
// menu: opened from the top bar, its first button reads LEVEL SELECT and a
// BACK button at the bottom (and the back key) returns to the level.
//
// It stays in the display tree all the time; hiding it shrinks the buttons
// and the logo away and makes it untouchable.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "display/container.h"
#include "display/display_image.h"
#include "display/tween.h"
#include "ui/menu_text_button.h"
#include "ui/game_session.h"

namespace lumora {

// The game title with three glow loops swelling in turn beneath it, never
// touchable, drawn additively. Russian has artwork of its own.
class TitleLogo : public Sprite {
public:
    static constexpr const char* EASE_IN_OUT_CUBIC = "easeInOutCubic";
    static constexpr double FIRST_APPEAR_SECONDS = 1;
    static constexpr double SHOW_SECONDS = 0.5;
    static constexpr double HIDE_SECONDS = 0.4;
    static constexpr double GLOW_FADE_SECONDS = 4;
    static constexpr double LOOP_SECONDS = 2;

    explicit TitleLogo(GameSession& session);
    ~TitleLogo() override;

    std::shared_ptr<DisplayImage> title;
    std::array<std::shared_ptr<DisplayImage>, 3> loops;
    // The white glow copy of the title, alive only during the first appearance.
    std::shared_ptr<DisplayImage> glow;
    double targetScale = 1;

    // Rebuilds the loops and the title image for the current language.
    void switchTitleLogo();
    // First appearance: grows in over a second, the glow copy fading out.
    void animate();
    void show();
    void hide();

    // u = 2t; 0.5 u³ below 1, else 0.5 ((u − 2)³ + 2).
    static double easeInOutCubic(double t);

private:
    GameSession& session_;
    void onAdded();
    void stopTween(TweenPtr& t);
    TweenPtr scaleTween(double seconds, const char* transition, double to);
    bool added_ = false;
    bool glowDone_ = false;
    std::uint64_t languageListener_ = 0;
    TimerId animateTimer_ = 0;
    TweenPtr scale_, glowFade_;
    std::array<TweenPtr, 3> loopTweens_;
};

class TitleMenu : public Sprite {
public:
    static constexpr double LOGO_DELAY_MS = 500;
    static constexpr double BUTTONS_DELAY_MS = 2000;
    static constexpr double STAGGER_MS = 50;

    // Throws std::logic_error "Call TitleMenu.INSTANCE instead of creating a
    // new instance!" while another lives in the session.
    explicit TitleMenu(GameSession& session);
    ~TitleMenu() override;

    // Built 2 s after the screen was first added, in this order.
    MenuTextButtonPtr playButton, editorButton, profilesButton, optionsButton, aboutButton, backButton;
    // Only in the in-game menu, above BACK, and only where toggleFullscreen
    // is set when the buttons are built (a phone's browser page).
    MenuTextButtonPtr fullscreenButton;
    // QUIT, in the title form where the game may end itself (the desktop):
    // in BACK's place at the bottom. Null elsewhere.
    MenuTextButtonPtr quitButton;
    std::vector<MenuTextButtonPtr> buttons;
    // Built 0.5 s after the screen was first added.
    std::shared_ptr<TitleLogo> titleLogo;

    // The title form: buttons down the lower half, the logo above, no BACK.
    void placeButtons();
    // false: the in-game menu form (the title form plus BACK). The top bar
    // sets it before showing the screen, even before the buttons exist.
    void setLogoVisible(bool on);
    bool logoVisible() const { return !inGame_; }
    // The top bar's LEVEL SELECT; kept until a language change.
    void setPlayButtonText(const std::string& text);
    std::string playButtonText() const;

    void show();
    void hide();
    bool shown = true;  // as show() and hide() left it
    // Whether the back key returns to the level now.
    bool listensForBack() const { return backListener_ != 0; }

    // The device's generic share, where the platform has a sharing service;
    // without one (the desktop) SHARE opens the profiles screen.
    std::function<void()> share;
    // Switches between full screen and the page; the menu stays open.
    std::function<void()> toggleFullscreen;

    // The actions of the buttons, as a tap that ends on them runs them.
    void onPlay();
    // Opens the level editor on a new level.
    void onEditor();
    void onShare();
    void onOptions();
    void onCredits();
    void onBack();
    void onFullscreen();
    void onQuit();

private:
    GameSession& session_;
    void build();
    // The buttons down the lower half; FULL SCREEN only in the in-game form.
    void layOut(bool inGame);
    void createLogo();
    void createButtons();
    void onButtonTouch(Event& e, MenuTextButton* button);
    void returnToLevel();
    void listenForBack();
    void stopListeningForBack();
    void stagger(const std::function<void(MenuTextButton&)>& fn);
    void clearStagger();
    TimerId later(double ms, std::function<void()> fn);

    bool built_ = false;
    bool inGame_ = false;
    std::string playText_;  // set by the top bar before the buttons existed
    ListenerId backListener_ = 0;
    std::vector<TimerId> timers_;
    std::vector<TimerId> staggered_;
};

}  // namespace lumora
