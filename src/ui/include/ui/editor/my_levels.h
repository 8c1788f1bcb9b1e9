#pragma once
// MY LEVELS: the levels the player made and saved, each with PLAY (the
// normal game's flow, scrambled, progress kept by the level's content) and
// EDIT, a NEW LEVEL button that opens the editor on an empty field, and BACK.
// Reached from the level pack list and from the editor.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/container.h"
#include "display/event.h"
#include "ui/editor/level_editor.h"
#include "ui/game_session.h"

namespace lumora {

// The row's title: the name typed in the editor and, in brackets, its
// author; the file's name for a level saved without a name.
std::string ownLevelTitle(const OwnLevel& level);

class MyLevels : public Sprite {
public:
    // At most this many rows are shown, the newest last.
    static constexpr std::size_t MAX_ROWS = 12;

    explicit MyLevels(GameSession& session);
    ~MyLevels() override;

    // Reads the list again and shows it.
    void show();
    void hide();
    bool shown() const { return shown_; }

    std::vector<OwnLevel> levels;
    std::vector<EditorButtonPtr> playButtons, editButtons;
    EditorButtonPtr newButton, backButton;

    void play(std::size_t i);
    void edit(std::size_t i);
    void newLevel();
    void back();
    // Whether the player has passed level i (by its content).
    bool passed(std::size_t i) const;

private:
    void rebuild();
    GameSession& session_;
    bool shown_ = false;
    ListenerId backListener_ = 0;
};

}  // namespace lumora
