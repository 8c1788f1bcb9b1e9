#pragma once
// The level editor: the play field shows the level being built, every part
// free to move, turn and resize with the same handles as in play; a palette
// places new parts, a side panel edits the selected part's own values and
// its locks, and a tool row undoes, redoes, switches the grid and the 15°
// angle steps, and previews the locks as a player will meet them.
//
// On a landscape screen the palette runs down the left edge and the panel
// down the right; upright, the palette and tools sit above the design frame
// and the panel below it, so the field stays clear either way.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/container.h"
#include "display/display_image.h"
#include "display/text_entry.h"
#include "display/text_field.h"
#include "ui/editor/level_doc.h"
#include "ui/game_session.h"

namespace lumora {

// A small flat button with a text: the editor needs many, so they are
// lighter than the menus' text buttons. `on` marks a switch that is set.
class EditorButton : public Sprite {
public:
    static constexpr std::uint32_t COLOUR = 0x1C2A44;
    static constexpr std::uint32_t ON_COLOUR = 0x2F6FB0;
    static constexpr std::uint32_t OFF_TEXT = 0x7A869A;

    EditorButton(const GameSession& session, const std::string& text, double w, double h, std::function<void()> action);
    void setText(const std::string& text);
    const std::string& text() const { return label->text(); }
    void setOn(bool on);
    bool on() const { return on_; }
    // A button whose action cannot run now is dimmed and ignores taps.
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }
    void press();

    DisplayQuadPtr bg;
    TextFieldPtr label;

private:
    std::function<void()> action_;
    bool on_ = false, enabled_ = true;
};
using EditorButtonPtr = std::shared_ptr<EditorButton>;

class LevelEditor : public Sprite {
public:
    explicit LevelEditor(GameSession& session);
    ~LevelEditor() override;

    // Opens the editor on a new, empty level, or on a loaded one.
    void open();
    void open(nlohmann::json level);
    // Back to the title screen.
    void close();
    bool isOpen() const { return open_; }

    LevelDoc doc;
    // The entry the panel shows; -1 for none.
    int selected = -1;
    bool grid = true;
    bool angleSteps = true;
    // The field shows the level as it will play: real locks, handles of play.
    bool preview = false;

    std::vector<EditorButtonPtr> paletteButtons;
    EditorButtonPtr undoButton, redoButton, gridButton, angleButton, previewButton, checkButton, tryButton,
        saveButton, linkButton, myLevelsButton, backButton;
    // The level's name and author, typed in (at most this many characters).
    static constexpr std::size_t MAX_NAME_CHARS = 32;
    static constexpr std::size_t MAX_AUTHOR_CHARS = 24;
    TextEntryPtr nameEntry, authorEntry;
    TextFieldPtr nameLabel, authorLabel;
    std::shared_ptr<Sprite> panel;
    // The panel's own buttons, rebuilt with it; for tests and keys.
    std::vector<EditorButtonPtr> panelButtons;
    EditorButtonPtr deleteButton;

    // What the buttons do.
    void place(std::size_t paletteIndex);
    void select(int entry);
    void deleteSelected();
    void undo();
    void redo();
    void toggleGrid();
    void toggleAngleSteps();
    void togglePreview();
    void stepField(const std::string& key, int dir);
    void toggleLock(EditorLock lock);
    void stepLockField(const std::string& key, int dir);
    // The selected part by one grid step, one angle step, a tenth of its size.
    void nudge(int dx, int dy);
    void turn(int dir);
    void resize(int dir);
    // Runs the level checker's quick set on the level at this screen's size
    // and shows each check with pass or fail in the panel until the next edit.
    void check();
    struct CheckLine {
        int check = 0;  // the checker's number, 1..6
        bool pass = true;
        std::string message;  // the first failure's text, in the checker's words
    };
    std::vector<CheckLine> checkResults;
    double checkSeconds = 0;
    // Saves the level among the player's own; the shell sets where
    // (`saveLevel` gets the text and gives the name it was saved under, or
    // nothing). The panel shows the outcome.
    std::function<std::string(const std::string& text)> saveLevel;
    void save();
    std::string savedAs;
    // Copies a share link to the level; the panel says whether it worked.
    void copyLink();
    std::string copiedLink;
    // Plays the level scrambled through the game's own flow (top bar,
    // countdown); passing it comes back here with the level and its history.
    void tryLevel();
    // The seed the tries scramble with: drawn at the first try of a level,
    // kept for the next tries (the same start after an edit), shown while
    // playing, one up with each ANOTHER SEED.
    std::uint64_t trySeed = 0;
    // During a try: the same level scrambled with the next seed, its undo
    // history begun afresh. False when no try is being played.
    bool anotherSeed();
    // A try of this editor's level is being played now.
    bool trying() const;
    // Shown over the field during a try: the seed and ANOTHER SEED.
    std::shared_ptr<Sprite> tryStrip;
    TextFieldPtr seedLabel;
    EditorButtonPtr anotherSeedButton;
    // Back from a try: the same level, history and selection.
    void resume();
    void openMyLevels();
    // Keys while the editor is open; true when the key was the editor's.
    bool onKey(int code, bool down);

    // A handle of entry `entry` moved its part (the field's touch); snaps it
    // to the grid and the angle steps as they are switched.
    void snapPart(std::size_t entry);

private:
    void build();
    void buildTryStrip();
    void buildNameRows();
    void refreshNames();
    void startTry();
    void updateTryStrip();
    // Off the screen, the level and its history kept.
    void leave();
    void rebuildField();
    void refreshPanel();
    // After an edit: the check results and the saved notice no longer hold;
    // the field is rebuilt when the parts changed, the panel always.
    void edited(bool fieldChanged);
    void refreshTools();
    void onFieldTouch(Event& e);
    int entryOfTarget(const DisplayObject* target) const;
    // The key focus and the selection are one: a handle taking the focus
    // selects its part, and a new selection takes the focus off another
    // part's handle onto one of its own.
    void followKeyFocus();
    void focusSelectedHandle();
    void focusHandleOf(int entry);
    std::weak_ptr<DisplayObject> seenFocus_;
    void addPanelRow(double& y, const std::string& label, const std::string& value, std::function<void(int)> step);
    void addPanelSwitch(double& y, const std::string& label, bool on, std::function<void()> toggle);

    GameSession& session_;
    bool built_ = false;
    bool open_ = false;
    bool ctrl_ = false, shift_ = false;
    std::uint64_t fieldListener_ = 0;
    ListenerId backListener_ = 0;
    std::uint64_t languageListener_ = 0;
    // Every palette and tool button with the text it shows, so a language
    // change relabels them from the list they were built from.
    std::vector<std::pair<EditorButtonPtr, std::string>> labelled_;
    int dragging_ = -1;
    // Layout, in stage pixels.
    double buttonH_ = 0, paletteW_ = 0, panelW_ = 0, panelX_ = 0, panelY_ = 0, panelH_ = 0;
    bool upright_ = false;
    bool trying_ = false;
};

}  // namespace lumora
