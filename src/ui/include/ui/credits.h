#pragma once
// The credits page: the CREDITS text over the menu background with BACK and,
// while the game has not been rated, RATE. It slides up from below the
// screen; the title screen's CREDITS and the end of the last level open it.
// Built when first added to the screen root, then out of the tree until shown.
#include <cstdint>
#include <memory>

#include "base/clock.h"
#include "display/container.h"
#include "display/event.h"
#include "display/text_field.h"
#include "display/tween.h"
#include "ui/menu_text_button.h"
#include "ui/game_session.h"

namespace lumora {

class Credits : public Sprite {
public:
    static constexpr double FONT_SIZE = 50;
    static constexpr double SHOW_SECONDS = 1;
    static constexpr double HIDE_SECONDS = 0.5;
    static constexpr double TITLE_DELAY_MS = 650;
    static constexpr double RATE_DELAY_MS = 50;

    // Throws std::logic_error "Call Credits.INSTANCE instead of creating a new
    // instance!" while another lives in the session.
    explicit Credits(GameSession& session);
    ~Credits() override;

    std::shared_ptr<TextField> textField;
    MenuTextButtonPtr backButton;
    // Only when the game had not been rated when the page was built.
    MenuTextButtonPtr rateButton;

    void show();
    void hide();
    // Opens the store page (RateGame::rate).
    void rate();
    // What BACK and the back key do.
    void back();
    // What RATE does.
    void rateFromCredits();

    bool shown() const { return shown_; }
    int showCount = 0;  // times shown this run

private:
    GameSession& session_;
    void build();
    void hideImmidiately();
    void applyLanguage();
    void slideTo(double y, const char* transition, bool removeAtEnd);
    void listenBack(bool on);
    bool built_ = false;
    bool shown_ = false;
    DisplayObjectContainer* parent_ = nullptr;
    TweenPtr slide_;
    ListenerId backListener_ = 0;
    std::uint64_t languageListener_ = 0;
    TimerId rateTimer_ = 0;
};

}  // namespace lumora
