#pragma once
// A line of text in the game's bitmap font that works as a button or a label.
// It pops in with a springy animation, shrinks away, pulses, grows a little
// under a hovering pointer and clicks when tapped. Its displayed scale is
// targetScale × scaleFactor1 (appear) × scaleFactor2 (pulse) × scaleFactor3
// (hover). Screens act on a touch that ends on the button.
#include <cstdint>
#include <memory>
#include <string>

#include "base/clock.h"
#include "display/container.h"
#include "display/text_field.h"
#include "display/tween.h"
#include "ui/game_session.h"

namespace lumora {

class MenuTextButton : public Sprite {
public:
    // Dispatched (bubbling) on a tap of an unlocked button; the screen root
    // plays the click for it.
    static constexpr const char* CLICKED = "menuButtonClicked";
    static constexpr double SHOW_SECONDS = 0.8;
    static constexpr double HIDE_SECONDS = 0.5;
    static constexpr double PULSE_SECONDS = 0.3;
    static constexpr double PULSE_SCALE = 1.1;
    static constexpr double HOVER_SECONDS = 0.1;
    static constexpr double HOVER_SCALE = 1.1;
    // Text wider than this share of the stage lowers the resting scale
    // (raised again when the text gets shorter).
    static constexpr double MAX_WIDTH_SHARE = 0.7;

    // appearOrder > 0: pops in 300 + 200 × appearOrder ms later on the
    // session's timers.
    explicit MenuTextButton(GameSession& session, const std::string& titleID, double appearOrder = 0,
                            double maxHeight = 10000);
    ~MenuTextButton() override;

    std::shared_ptr<TextField> tf;
    std::string titleID;
    double targetScale = 1;
    double scaleFactor1 = 1, scaleFactor2 = 1, scaleFactor3 = 1;

    void show();
    void hide();
    void hideImmidiately();
    void blink();
    void stopBlinking();
    void destroy();
    void updateScale();

    const std::string& text() const { return tf->text(); }
    void setText(const std::string& s);
    void appendText(const std::string& s);
    // The key that taps it, shown after the text in brackets ("" for none).
    void setKeyCap(const std::string& key);
    bool locked() const { return locked_; }
    void setLocked(bool on);

    bool showPending() const { return pendingShow_ != 0; }
    bool blinking() const { return pulse_ != nullptr; }

protected:
    GameSession& session_;

private:
    // Pivot and targetScale from the current text and font: no taller than
    // maxHeight, no wider than MAX_WIDTH_SHARE of the stage; shown at once.
    void fit();
    void onTouch(Event& e);
    void cancel(TweenPtr& t);
    TweenPtr startTween(TweenPtr& slot, double seconds, const char* transition);
    void cancelPendingShow();
    double maxHeight_;
    std::string keyCap_;
    bool locked_ = false;
    bool addedOnce_ = false;
    TimerId pendingShow_ = 0;
    std::uint64_t languageListener_ = 0;
    TweenPtr appear_, pulse_, hover_;
};

using MenuTextButtonPtr = std::shared_ptr<MenuTextButton>;

}  // namespace lumora
