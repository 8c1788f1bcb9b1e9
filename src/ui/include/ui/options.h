#pragma once
// The options screen: the language flags, the music and sound volumes, the
// reset of progress (after ARE YOU SURE? YES) and BACK to the title. It
// writes the volumes into the progress store as they change, the language
// when it changes, and saves everything when the player leaves.
//
// Hidden, it is out of the display tree; shown, it lies on top of the screens.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/clock.h"
#include "managers/language.h"
#include "display/container.h"
#include "display/display_image.h"
#include "display/tween.h"
#include "ui/menu_text_button.h"
#include "ui/ui_button.h"
#include "ui/game_session.h"

namespace lumora {

// A volume slider: the handle "speed0" on "buttonBG0000" slides along the
// image "line". value runs 0..1 over lineWidth; a drag of the handle
// dispatches Event::CHANGE ("change").
class Slider : public Sprite {
public:
    static constexpr double MOVE_SECONDS = 0.3;
    static constexpr double SHOW_SECONDS = 0.3;
    static constexpr double LINE_WIDTH_SHARE = 0.2;  // of the stage width

    explicit Slider(GameSession& session);
    ~Slider() override;

    std::shared_ptr<DisplayImage> line;
    std::shared_ptr<UIButton> triangleButton;
    double lineWidth = 0;

    double value() const { return value_; }
    // From code: the handle glides there; no change event.
    void setValue(double v);
    void show();
    void hide();

private:
    GameSession& session_;
    void onAdded();
    void onHandleTouch(Event& e);
    void stop(TweenPtr& t);
    double value_ = 0;
    bool added_ = false;
    TweenPtr move_, scale_;
};

// The row of flags, one per language (LANGUAGES); a touch that begins on a
// flag and ends within the row chooses that flag's language.
class LanguageSelector : public Sprite {
public:
    static constexpr double FADE_SECONDS = 0.2;
    // The language of flag i is LANGUAGES[i].
    static constexpr std::size_t COUNT = LANGUAGES.size();

    explicit LanguageSelector(GameSession& session);
    ~LanguageSelector() override;

    std::array<std::shared_ptr<DisplayImage>, COUNT> flags;

    void show();
    void hide();
    // The choice of flag i: the language, then a save.
    void choose(std::size_t i);

private:
    GameSession& session_;
    void onTouch(Event& e);
    void fadeTo(double a);
    TweenPtr fade_;
};

class Options : public Sprite {
public:
    static constexpr double REMOVE_DELAY_MS = 600;
    static constexpr double TITLE_DELAY_MS = 300;
    // The flag row, centred at 70 % of the width, keeps a margin of 2 % on
    // the right and clears the LANGUAGE: label on the left.
    static constexpr double MAX_FLAG_ROW_SHARE = 0.56;

    // Throws std::logic_error "Call Options.INSTANCE instead of creating a
    // new instance!" while another lives in the session.
    explicit Options(GameSession& session);
    ~Options() override;

    MenuTextButtonPtr language, musicToggle, sfxToggle, resetProgress, areyousure, yes, no, backButton;
    // "SYMBOLS: ON" / "SYMBOLS: OFF": a tap turns the profile's colour symbols over.
    MenuTextButtonPtr symbolsToggle;
    std::shared_ptr<LanguageSelector> languageSelector;
    std::shared_ptr<Slider> musicSlider, sfxSlider;

    void show();
    void hide();
    // Lays the screen out and refreshes its texts and sliders.
    void update();
    bool shown() const { return shown_; }
    bool confirming() const { return confirming_; }

    // The actions, as taps and drags run them.
    void onMusicChanged();
    void onSoundChanged();
    void onReset();
    void onYes();
    void onNo();
    void onBack();
    void onSymbols();
    // "SYMBOLS: " and the text of "ON" or "OFF".
    static std::string symbolsText(const GameSession& session, bool on);

    // "MUSIC: 50%", "SOUND: OFF": the text of id, ": ", then the truncated
    // percentage or, for exactly 0, the text of "OFF".
    static std::string volumeText(const GameSession& session, const std::string& id, double volume);

private:
    GameSession& session_;
    void build();
    void refreshTexts();
    void onLanguageChanged();
    void onItemTouch(Event& e, MenuTextButton* item);
    void listenForBack();
    void stopListeningForBack();
    void hideConfirmation();

    bool built_ = false;
    bool shown_ = false;
    bool confirming_ = false;
    std::weak_ptr<DisplayObject> parent_;  // the screen root, remembered when first added
    ListenerId backListener_ = 0;
    TimerId removeTimer_ = 0;
    std::uint64_t languageListener_ = 0;
};

}  // namespace lumora
