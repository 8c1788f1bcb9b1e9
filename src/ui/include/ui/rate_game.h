#pragma once
// The one-time prompt to rate the game (RATE THE GAME / LATER), shown by the
// top bar after the 25th level while the profile has not answered it. Either
// answer sets the profile's rated flag and plays on with the next level.
// Also owns opening the game's page in the device's app store.
#include <memory>
#include <string>

#include "base/clock.h"
#include "display/container.h"
#include "display/event.h"
#include "ui/menu_text_button.h"
#include "ui/game_session.h"

namespace lumora {

class Space;
struct StoreAddresses;

class RateGame : public Sprite {
public:
    // The prompt follows absolute level RATE_GAME_AFTER_LEVEL - 1 = 24.
    static constexpr int RATE_GAME_AFTER_LEVEL = 25;
    static constexpr double REMOVE_DELAY_MS = 600;
    static constexpr double NEXT_LEVEL_DELAY_MS = 200;

    // Throws std::logic_error "Call RateGame.INSTANCE instead of creating a
    // new instance!" while another lives in the session.
    // The session's space is the world whose light goes out while it shows.
    explicit RateGame(GameSession& session);
    ~RateGame() override;

    MenuTextButtonPtr rateBtn;     // "RATE_GAME", appear order 1
    MenuTextButtonPtr backButton;  // "LATER"

    // Instead of the next level: hides the play field and the bar, shows the
    // background and the prompt, and answers the back key as LATER.
    void show();
    void hide();
    // Opens the store page of this device's store, if it has one: the
    // session's services choose it (the build's pages, the manufacturer)
    // and open it. Without a store nothing is opened.
    void rate();
    // The two answers.
    void rateYes();
    void rateLater();

    // The page of `pages` that rate() opens for a manufacturer string ("" for none).
    static std::string storeAddressFor(const StoreAddresses& pages, const std::string& manufacturer);

    bool shown() const { return shown_; }
    int showCount = 0;  // times shown this run

private:
    GameSession& session_;
    Space* space_;
    void build();
    void hideImmidiately();
    void listenBack(bool on);
    void answered();
    bool built_ = false;
    bool shown_ = false;
    DisplayObjectContainer* parent_ = nullptr;
    ListenerId backListener_ = 0;
    TimerId removeTimer_ = 0;
};

}  // namespace lumora
