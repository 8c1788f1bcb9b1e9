#pragma once
// The scrolling list of the eleven level packs, each labelled with the
// player's progress in it. A drag anywhere on the screen scrolls the list; a
// turn of the mouse wheel scrolls it as a drag of the same length; a
// tap on a pack selects it in the level catalogue 700 ms later (which opens
// the level select screen); BACK returns to the title screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "display/container.h"
#include "display/display_image.h"
#include "display/event.h"
#include "display/tween.h"
#include "ui/menu_text_button.h"
#include "ui/game_session.h"

namespace lumora {

// A pack button: a plain text button at most one text-button high.
class LevelPackButton : public MenuTextButton {
public:
    LevelPackButton(GameSession& session, const std::string& titleID);
};

class LevelPacksList : public Sprite {
public:
    static constexpr int TOTAL_PACKS = 11;
    static constexpr double SELECT_DELAY_MS = 700;
    static constexpr double TITLE_DELAY_MS = 650;
    // A finger that strays no further than this (whole pixels) still taps.
    static constexpr int DRAG_THRESHOLD = 20;
    // A pack this faded out cannot be opened.
    static constexpr double MIN_OPEN_ALPHA = 0.15;

    // Throws std::logic_error "Call LevelPacksList.INSTANCE instead of
    // creating a new instance!" while another lives in the session.
    explicit LevelPacksList(GameSession& session);
    ~LevelPacksList() override;

    std::shared_ptr<DisplayQuad> touchArea;
    std::shared_ptr<Sprite> buttonContainer;
    std::vector<std::shared_ptr<LevelPackButton>> buttons;
    std::shared_ptr<LevelPackButton> backButton;
    // The player's own levels, in the bottom row beside BACK.
    std::shared_ptr<LevelPackButton> myLevelsButton;
    std::shared_ptr<DisplayImage> downScrollIndicator, upScrollIndicator;
    bool moved = false;
    Point touchStartedFrom;

    void show();
    void hide();
    void hideImmidiately();
    void updateLevelPackTitles();
    void updateAlphas();
    // Moves the list by dy pixels as a drag does: within the bounds, then
    // the indicators and the fading.
    void scrollBy(double dy);

    // Opacity of a button whose text centre sits at screen y, on a screen
    // screenH high with text buttons buttonH high.
    static double alphaAt(double y, double screenH, double buttonH);
    // The label of pack p: its name and " (passed/count)".
    std::string packLabel(int pack) const;

    bool built() const { return built_; }
    bool shown() const { return shown_; }
    bool listensForBack() const { return backListener_ != 0; }
    // The scroll bounds: the lowest and the highest container y.
    double lowerBound() const;
    double upperBound() const;

private:
    GameSession& session_;
    void build();
    void onTouch(Event& e);
    void openPack(int pack);
    void goBack();
    void openMyLevels();
    void applyTutorialHint();
    void updateIndicators();
    void listenForBack(bool on);
    void startPulse(DisplayImage& image, TweenPtr& slot);
    void stopPulses();
    TimerId later(double ms, std::function<void()> fn, bool transition = true);
    void cancelTransitions();

    bool built_ = false;
    bool shown_ = false;
    DisplayObjectContainer* layer_ = nullptr;
    ListenerId backListener_ = 0;
    double indicatorScale_ = 1;
    TweenPtr downPulse_, upPulse_;
    // Show and hide steps, cancelled when the other starts; actions (the pack
    // selection, the title screen) run whatever the screen does meanwhile.
    std::vector<TimerId> transitions_, actions_;
};

}  // namespace lumora
