#pragma once
// The level catalogue and the flow from level to level: the packs and their
// counts, the level being played, loading a level into the space (tutorial,
// scramble, focus of the play field), moving on with the pack banner, the end
// of the game and the award milestones.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/services.h"
#include "game/hints.h"
#include "game/level_loader.h"
#include "ui/menu_text_button.h"
#include "ui/game_session.h"

namespace lumora {

class Cookies;

// The sliding banner that announces a new pack: "LEVEL PACK: <name>".
class UnlockedLevelPackTitle : public MenuTextButton {
public:
    static constexpr double SLIDE_SECONDS = 0.5;
    static constexpr double STAY_MS = 2500;
    UnlockedLevelPackTitle(GameSession& session, int pack);
    // The same banner with any text, shown for stayMs: the game's notices.
    UnlockedLevelPackTitle(GameSession& session, const std::string& text, double stayMs);
    ~UnlockedLevelPackTitle() override;
    static std::string textFor(const GameSession& session, int pack);

private:
    void onAdded();
    double stayMs_ = STAY_MS;
    TimerId leaveTimer_ = 0;
    bool added_ = false;
    TweenPtr slide_;
};

// A level from outside the catalogue: a file, the editor, a share link.
struct LoadedLevel {
    std::string text;  // the level's JSON text, as the level files hold it
    std::string name;  // where it came from, for the trace ("editor", a file name)
    bool scramble = true;
    // When set, the scramble draws from a source of this seed alone, so the
    // same seed gives the same start (the editor's tries show it).
    std::optional<std::uint64_t> seed;
    // Runs when the player passes it (the next-level button), after its
    // progress was saved; unset: back to the title screen.
    std::function<void()> onPassed;
};

class LevelMan : public LevelLoader {
public:

    static constexpr int TOTAL_LEVEL_PACKS = 11;
    static constexpr int LEVELPACK_0_TOTAL_LEVELS = 18;
    static constexpr int LEVELPACK_1_TOTAL_LEVELS = 20;
    static constexpr int LEVELPACK_2_TOTAL_LEVELS = 17;
    static constexpr int LEVELPACK_3_TOTAL_LEVELS = 14;
    static constexpr int LEVELPACK_4_TOTAL_LEVELS = 14;
    static constexpr int LEVELPACK_5_TOTAL_LEVELS = 15;
    static constexpr int LEVELPACK_6_TOTAL_LEVELS = 16;
    static constexpr int LEVELPACK_7_TOTAL_LEVELS = 13;
    static constexpr int LEVELPACK_8_TOTAL_LEVELS = 12;
    static constexpr int LEVELPACK_9_TOTAL_LEVELS = 10;
    static constexpr int LEVELPACK_10_TOTAL_LEVELS = 11;
    // The tutorial levels stored disarranged, played exactly as stored.
    static constexpr std::array<int, 5> UNSCRAMBLED_LEVELS = {1, 3, 10, 12, 15};
    static constexpr double CREDITS_DELAY_MS = 400;

    // The count of a pack, through the constants; 0 outside 0..10.
    static int packLevelCount(int pack);

    // Gives a level's JSON text by its resource name ("level7"), or nothing.
    using LevelSource = std::function<std::optional<std::string>(const std::string& name)>;
    // Reads <dataDir>/levels/<name>.json with `read` (Services::readFile).
    static LevelSource fileSource(const std::string& dataDir, ReadFile read);
    // Reads <folder>/<name>.json.
    static LevelSource folderSource(const std::string& folder, ReadFile read);

    // Throws std::logic_error while another lives in the session. Builds the catalogue.
    // Levels load into the session's space (std::invalid_argument without
    // one), which must outlive the catalogue.
    LevelMan(GameSession& session, Clock& timers, LevelSource source);
    ~LevelMan();

    std::vector<std::vector<std::string>> levelpacks;
    int totalLevels = 0;
    int currentLevelPackID = 0;
    int currentLevelIDAbs = 0;
    int currentLevelID = 0;

    void init();
    int levelPackID() const { return currentLevelPackID; }
    // Selects a pack and opens the level select screen for it. Throws
    // std::out_of_range "Level pack selection error:<p>" outside 0..10.
    void setLevelPackID(int p);
    int globalLevelID2LevelPackInnerID(int id) const;
    // Throws std::runtime_error "CAN'T FIND LEVEL WITH ID <id>" (after the
    // space was reset) when no text has that id.
    void loadLevel(int id);
    // loadLevel for the screens: a level that cannot be loaded leads back to
    // the title screen instead of throwing. False then.
    bool playLevel(int id);
    void loadNextLevel();

    // Starts a level that is not in the catalogue with the catalogue's flow:
    // the space is reset and filled, the tutorial stays away, the locked
    // properties are scrambled (unless told not to) and the play field is
    // focused; passing it goes through passLoadedLevel. Its progress is kept
    // under progressKey(text), apart from the packs, and the selected pack
    // and level stay as they were. Throws as loadLevel does (a text the
    // loader refuses), leaving nothing behind.
    void startLoadedLevel(LoadedLevel level);
    // startLoadedLevel for the screens: false, and back to the title
    // screen, when the level cannot be played.
    bool playLoadedLevel(LoadedLevel level);
    // The level being played when it came from outside, else null.
    const LoadedLevel* loadedLevel() const { return loaded_ ? &*loaded_ : nullptr; }
    const std::string& loadedLevelKey() const { return loadedKey_; }
    // The next-level button on a loaded level: marks it passed under its
    // key, saves, then runs its onPassed (or goes back to the title screen).
    void passLoadedLevel();
    // The key a level's progress is kept by: "h" and the 16 hex digits of
    // the 64-bit FNV-1a of its text, so the same file is the same level on
    // every machine.
    static std::string progressKey(std::string_view text);

    int levelsClearedInPack(int pack) const;
    // The awards whose milestones hold now.
    std::vector<int> earnedAwards() const;
    static int firstLevelOfPack(int pack);
    static int packOfLevel(int absId);

    // Whether the level being played was scrambled, and for a level stored
    // disarranged its one fix (from the levels' "solutions"), which is its hint.
    bool scrambled = false;
    std::optional<hints::Fix> storedFix;
    // Whether a hint was taken since the level was loaded.
    bool hintUsed = false;
    // The hint for the level now: the stored fix until it is in place, else
    // the scrambled property farthest from solved.
    std::optional<hints::Fix> nextHint() const;

    // The banner shown last (while it lives).
    std::weak_ptr<UnlockedLevelPackTitle> banner;

private:
    GameSession& session_;
    // Drops a level that failed to start and the drawings and handles of its parts.
    void dropFailedLevel(const std::string& what, const std::exception& e);
    // The play field away, the title screen in its title form.
    void backToTitle();
    std::optional<LoadedLevel> loaded_;
    std::string loadedKey_;
    std::optional<hints::Fix> readStoredFix(int id) const;
    Clock& timers_;
    Space& space_;
    LevelSource source_;
};

}  // namespace lumora
