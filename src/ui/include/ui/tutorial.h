#pragma once
// The tutorial overlay of pack 0: the professor (right) and Rizav (left) take
// turns sliding in at the bottom of the screen beside a speech panel with one
// text per level. The first level runs a short guided sequence with PROCEED
// and SKIP TUTORIAL; later levels show their text while the player plays.
// It lies over the part drawings; the handles keep themselves above it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/clock.h"
#include "display/container.h"
#include "display/display_image.h"
#include "display/text_field.h"
#include "display/tween.h"
#include "game/tutorial_cover.h"
#include "ui/menu_text_button.h"
#include "ui/game_session.h"

namespace lumora {

class Space;

// The speech panel. It ignores touches.
class TutorialTextField : public Sprite {
public:
    static constexpr double SHOW_SECONDS = 0.7;
    static constexpr double MARGIN_SECONDS = 0.4;
    static constexpr double HIDE_SECONDS = 0.7;
    // The panel is this share of the design frame's width on the screen wide.
    static constexpr double WIDTH_SHARE = tutorial::PANEL_WIDTH_SHARE;
    // Opacity of the bubble behind the text.
    static constexpr double BODY_ALPHA = 0.6;
    // Where the panel's centre stands beside the professor (1) or Rizav.
    static constexpr double PROFESSOR_SIDE_X = tutorial::PANEL_PROFESSOR_X;
    static constexpr double RIZAV_SIDE_X = tutorial::PANEL_RIZAV_X;

    explicit TutorialTextField(GameSession& session);
    ~TutorialTextField() override;

    std::shared_ptr<DisplayImage> bg;
    std::shared_ptr<TextField> tf;

    const std::string& textID() const { return textID_; }
    // Shows the ID's text at once.
    void setTextID(const std::string& id);
    const std::string& text() const { return tf->text(); }
    void setText(const std::string& s);
    int characterID() const { return characterID_; }
    // 1 stands beside the professor with the art as drawn; any other value
    // beside Rizav, mirrored. Moves there like show().
    void setCharacterID(int id);
    int marginBottom() const { return marginBottom_; }
    // The bottom edge rests this many pixels above the screen's bottom.
    void setMarginBottom(int pixels);

    void show();
    void hide();
    void hideImmidiately();

    // Resting places for the current screen and side.
    double shownX() const;
    double shownY() const;
    double hiddenY() const;

private:
    GameSession& session_;
    void layout();
    void moveX(double to, double seconds, const char* transition);
    void moveY(double to, double seconds, const char* transition);
    void cancel(TweenPtr& t);
    std::string textID_;
    int characterID_ = 1;
    int marginBottom_ = 0;
    std::uint64_t languageListener_ = 0;
    // Sideways and vertical movements run apart, so a new margin does not
    // stop the panel on its way to the speaker's side.
    TweenPtr moveX_, moveY_;
};

// One of the two figures. It ignores touches.
class Character : public Sprite {
public:
    static constexpr double SHOW_SECONDS = 0.7;
    static constexpr double WOBBLE_SECONDS = 0.6;
    static constexpr double WOBBLE_DELAY = 0.65;
    static constexpr double HIDE_SECONDS = 0.5;
    static constexpr double HIDE_SKEW_SECONDS = 0.2;
    static constexpr double HIDE_SKEW_DELAY = 0.1;
    static constexpr double REST_Y_SHARE = tutorial::REST_Y_SHARE;
    static constexpr int POSES = 6;

    // 1: the professor ("char1" with the hands "hand1" and "hand2"), 2: Rizav ("char2").
    Character(GameSession& session, int id);
    ~Character() override;

    const int id;
    int shift = 0;  // extra vertical offset, pixels
    std::shared_ptr<DisplayImage> image, hand1, hand2;

    int handAngle() const { return handAngle_; }
    // Pose 0 rests the hand, 1 to 5 raise it ever higher (the professor only).
    void setHandAngle(int pose);

    void show();
    void hide();
    void hideImmidiately();

    // The figure's width on screen, and its places for the current screen.
    double figureWidth() const;
    double shownX() const;
    double hiddenX() const;
    double restY() const;

private:
    GameSession& session_;
    void layout();
    void cancel(TweenPtr& t);
    TweenPtr tween(TweenPtr& slot, double seconds, const char* transition);
    int handAngle_ = 0;
    TweenPtr move_, skew_;
};

class Tutorial : public Sprite {
public:
    static constexpr int LEVELS = 18;
    static constexpr int REMOVE_DELAY_MS = 600;
    // The level whose receiver can break, and where the hint marker stops.
    static constexpr int BREAKABLE_RECEIVER_LEVEL = 12;
    static constexpr int HINT_MARKER_BELOW = 5;
    // Once a text has been up this long, or the player touches the field,
    // the speaker fades to a third (the panel to half) so the parts beneath
    // show; the next text brings them back.
    static constexpr double STEP_BACK_MS = 4000;
    static constexpr double SPEAKER_BACK_ALPHA = 1.0 / 3;
    static constexpr double PANEL_BACK_ALPHA = 0.5;
    static constexpr double STEP_SECONDS = 0.4;
    // true: Rizav speaks on that level (absolute id).
    static constexpr std::array<bool, LEVELS> levelID2charID = tutorial::RIZAV_SPEAKS;
    // The professor's pose on each level.
    static constexpr std::array<int, LEVELS> handAngles = {4, 0, 0, 0, 0, 4, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // "TUT_BASICS_" + (level + 1) for levels 1 to 17.
    static std::string textIDFor(int level);

    // Throws std::logic_error "Call Tutorial.INSTANCE instead of creating a
    // new instance!" while another lives in the session.
    // The session's space is the world whose light it switches and watches (none: none).
    explicit Tutorial(GameSession& session);
    ~Tutorial() override;

    std::shared_ptr<Character> rightCharacter;  // the professor
    std::shared_ptr<Character> leftCharacter;   // Rizav
    std::shared_ptr<TutorialTextField> tutTextField;
    MenuTextButtonPtr continueButton;
    MenuTextButtonPtr skipTutorialButton;

    int firstLevelPhase = 0;
    // The text of the breakable-receiver level was switched in this run.
    bool receiverBroken = false;
    // The level whose help is up (-1 once hidden), and how often help was asked for.
    int shownLevel = -1;
    int showCount = 0;

    // Shows the help for the pack-0 level with this absolute id.
    void showHelp(int level);
    void hide();

    // The two taps (a touch that ends on the button; also callable directly).
    void onProceed();
    void onSkip();

    bool steppedBack() const { return steppedBack_; }
    bool watchingForBrokenReceiver() const { return watching_; }
    bool waitingForReceivers() const { return readyListener_ != 0; }
    bool removalPending() const { return removeTimer_ != 0; }

private:
    GameSession& session_;
    Space* space_;
    void showFirstLevel();
    void showLevelText(int level);
    void putOnDisplay();
    void startWaiting();
    void stopWaiting();
    void cancelRemoval();
    void watch();
    void setCounting(bool on);
    void setHint(bool on);
    bool onFirstLevel() const;
    void placeButtons();
    void stepBack();
    void comeForward();
    void fade(DisplayObject& o, TweenPtr& slot, double to);
    std::array<TweenPtr, 3> fades_;  // Rizav, the professor, the panel
    DisplayObjectContainer* layer_ = nullptr;
    std::string lastTextID_;
    double textShownAt_ = 0;
    bool steppedBack_ = false;
    bool watching_ = false;
    std::uint64_t readyListener_ = 0;
    TimerId removeTimer_ = 0;
};

}  // namespace lumora
