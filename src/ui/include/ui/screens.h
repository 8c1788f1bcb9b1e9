#pragma once
// The screens the level flow and the top bar call into but which are built
// elsewhere: the tutorial overlay, the title screen, the level select screen,
// the credits and the rate prompt. Until each exists in full, these stand-ins
// carry the calls the flow makes (and remember them, for tests), so putting
// the real screen in their place changes no flow code.
#include <functional>
#include <string>

#include "display/container.h"

namespace lumora {

class Tutorial : public Sprite {
public:
    static inline Tutorial* INSTANCE = nullptr;
    Tutorial();
    ~Tutorial() override;
    // Shows the help for the pack-0 level with this absolute id.
    void showHelp(int level);
    void hide();
    int shownLevel = -1;  // -1 while hidden
    int showCount = 0;
};

class TitleMenu : public Sprite {
public:
    static inline TitleMenu* INSTANCE = nullptr;
    TitleMenu();
    ~TitleMenu() override;
    // Lays the screen out in its title form.
    void placeButtons();
    void show();
    void hide();
    bool logoVisible = true;
    std::string playButtonText;
    bool shown = false;
    // Stand-in for the in-game menu's back control until the screen exists:
    // called by show() so play resumes at once.
    std::function<void()> onShowWhileMissing;
};

class LevelSelectMenu : public Sprite {
public:
    static inline LevelSelectMenu* INSTANCE = nullptr;
    LevelSelectMenu();
    ~LevelSelectMenu() override;
    void showLevelPack(int levelCount, int firstLevelAbs, const std::string& packNameID);
    int shownCount = -1, shownFirst = -1;
    std::string shownName;
};

class Credits : public Sprite {
public:
    static inline Credits* INSTANCE = nullptr;
    Credits();
    ~Credits() override;
    void show();
    int showCount = 0;
};

class RateGame : public Sprite {
public:
    static inline RateGame* INSTANCE = nullptr;
    static constexpr int RATE_GAME_AFTER_LEVEL = 25;
    RateGame();
    ~RateGame() override;
    // The prompt hides the play field and the bar and calls
    // LevelMan::loadNextLevel itself once answered.
    void show();
    void hide();
    int showCount = 0;
    // Stand-in for the prompt's answer until the screen exists: called by
    // show() so the game moves on.
    std::function<void()> onShowWhileMissing;
};

}  // namespace lumora
