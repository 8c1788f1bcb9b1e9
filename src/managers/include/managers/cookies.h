#pragma once
// The progress store: three player profiles (open and passed levels, volumes,
// the rated flag, photons emitted), the chosen language and the current
// profile, kept in one local storage object as scrambled JSON text.
//
// Other modules read and change the current profile's fields directly and
// call saveCookies() when a change must reach the disk at once; the store
// also saves itself every 60 seconds.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/clock.h"
#include "base/storage.h"

namespace lumora {

class Language;

// The display's full-screen size, for the full-screen preference of a first run.
struct ScreenSize {
    int width = 0;
    int height = 0;
};

class Cookies {
public:
    // Name of the platform's storage object, and the one text property in it.
    static inline const std::string STORAGE_NAME = "lumora_mobile_kt";
    static inline const std::string STRING_KEY = "string";
    // A stored text that cannot be read is kept under "damaged_1" ..
    // "damaged_<MAX_BACKUPS>" (oldest first) and is never lost by a first run.
    static inline const std::string BACKUP_KEY = "damaged_";
    static constexpr int MAX_BACKUPS = 5;
    // The player's usage-events setting lives in the same object and also
    // survives a first run.
    static inline const std::string METRICS_KEY = "metrics";

    // Scrambling period P: code unit i is stored raised by i mod 5. Five keeps
    // every scrambled ASCII character below U+0085, so the stored text is
    // short and stays one or two UTF-8 bytes per character.
    static constexpr int SCRAMBLE_PERIOD = 5;
    static constexpr double SAVE_INTERVAL_MS = 60000;
    // A stored text nested deeper than this is taken as damaged.
    static constexpr int MAX_NESTING = 64;
    // Keys the store does not know, in the storage object or the saved
    // object, are carried along up to this size and dropped above it: a
    // huge one would be rewritten and synced on every save.
    static constexpr std::size_t MAX_UNKNOWN_BYTES = 64 * 1024;
    // A damaged text kept aside is cut to this, so the five copies and the
    // progress stay far below the file's own cap (FileStorage).
    static constexpr std::size_t MAX_BACKUP_BYTES = 256 * 1024;
    static constexpr int TOTAL_PROFILES = 3;
    static constexpr int TOTAL_LEVEL_PACKS = 11;
    static constexpr std::array<int, TOTAL_LEVEL_PACKS> PACK_LEVELS = {18, 20, 17, 14, 14, 15, 16, 13, 12, 10, 11};

    // Loads the stored object (or runs the first run) and starts the
    // 60-second save on clock. A first run keeps the session's language, so
    // it must have been detected first; a stored one is applied to it.
    // Throws std::logic_error when a store exists already.
    Cookies(Storage& storage, Clock& clock, Language& language, ScreenSize fullScreen = {});
    ~Cookies();
    Cookies(const Cookies&) = delete;
    Cookies& operator=(const Cookies&) = delete;

    // Writes the current profile, the profile id and the language into the
    // saved object and stores it; false when the storage could not write.
    bool saveCookies();
    // Saves that failed so far (the first run's included).
    int failedSaves() const { return failedSaves_; }
    // Runs once, at the first failed save after it was set.
    std::function<void()> onFirstSaveFailure;
    // Reads the current profile's record into memory.
    void loadCookies();
    // Rebuilds both progress lists of the current profile; does not save.
    void resetProgress();

    int profileID() const { return profileID_; }
    // Switches profile (saving before and after); p outside 0..2 is ignored.
    // Either way onMusicVolume then gets the profile's music volume.
    void setProfileID(int p);
    std::function<void(double)> onMusicVolume;
    const std::string& language() const { return language_; }
    void setLanguage(const std::string& suffix);

    // Passed levels of a profile: the live lists for the current one, the
    // last saved record for the others.
    int getProgress(int profile = 0) const;
    bool anyLevelFinished() const;
    // The award hook; it reports nothing.
    void grantAward(int award);

    // Range-checked reads and writes by pack and in-pack id; out of range
    // reads give false and writes do nothing.
    bool isUnlocked(int pack, int inPackId) const;
    bool isPassed(int pack, int inPackId) const;
    void setUnlocked(int pack, int inPackId, bool value);
    void setPassed(int pack, int inPackId, bool value);
    // Whether the level's last pass used a hint (same ranges as above).
    bool isHinted(int pack, int inPackId) const;
    void setHinted(int pack, int inPackId, bool value);

    // The saved object as held in memory (all profile records).
    const nlohmann::json& savedObject() const { return *saved_; }

    // The current profile's values. levelsUnlocked and levelsPassed always
    // hold TOTAL_LEVEL_PACKS lists of PACK_LEVELS[pack] entries after a load.
    bool rated = false;
    double mvolume = 1;
    double svolume = 1;
    std::vector<std::vector<bool>> levelsUnlocked;
    std::vector<std::vector<bool>> levelsPassed;
    bool fullscreen = false;
    // The awards list (a JSON array) as it is stored.
    nlohmann::json& achievements() { return *achievements_; }
    const nlohmann::json& achievements() const { return *achievements_; }
    std::uint32_t photonsEmitted = 0;  // wraps to 0 after 4294967295
    std::vector<int> toGrantAchievements;
    bool skipTutorial = false;  // never stored
    // Hints taken over all time (kept by a reset, like photonsEmitted), and
    // per level whether its last pass used one (same shape as levelsPassed).
    // Older records lack these and load with the defaults.
    std::uint32_t hintsUsed = 0;
    std::vector<std::vector<bool>> levelsHinted;
    // Colour symbols on the play field (the options' SYMBOLS row).
    bool symbols = false;
    // Levels from outside the catalogue (a file, the editor, a link), by the
    // key of their content (LevelMan::progressKey). Kept apart from the pack
    // lists, so such a level can never mark a shipped level passed. Older
    // records lack it and load with none.
    struct KeyedLevel {
        bool passed = false;
        bool hinted = false;  // whether its last pass used a hint
    };
    std::map<std::string, KeyedLevel> levelsByKey;
    // A record holding more keeps the first this many (in key order), and
    // keys longer than MAX_LEVEL_KEY are dropped: the file stays small.
    static constexpr std::size_t MAX_KEYED_LEVELS = 4096;
    static constexpr std::size_t MAX_LEVEL_KEY = 64;
    bool isPassed(const std::string& levelKey) const;
    void setPassed(const std::string& levelKey, bool passed, bool hinted);

private:
    void firstRun();
    // Stores text under the next free "damaged_" slot and traces it as
    // `what` + reason + "), KEPT AS damaged_N".
    void keepAside(const std::string& text, const std::string& reason, const std::string& what = "COOKIES DAMAGED (");
    void dropBigUnknownKeys();
    void chooseAmongDuplicates();
    void applyRecord(const nlohmann::json& record);
    void mendPackLists();
    nlohmann::json buildRecord() const;
    static std::string recordKey(int profile) { return "profile" + std::to_string(profile); }

    Storage& storage_;
    Clock& clock_;
    Language& sessionLanguage_;
    ScreenSize fullScreen_;
    TimerId saveTimer_ = 0;
    // Held apart so that this header only names the JSON type.
    std::unique_ptr<nlohmann::json> saved_;
    std::unique_ptr<nlohmann::json> achievements_;
    int profileID_ = -1;
    std::string language_;
    int failedSaves_ = 0;
};

// Mends a parsed saved object in place: known keys holding a value of the
// wrong type are dropped (they take their defaults), entries of the pack
// lists that are not Booleans become false, unknown keys over
// MAX_UNKNOWN_BYTES go. Returns what was mended; {"not a JSON object"} (and
// no change) when it is not an object.
std::vector<std::string> mendSavedObject(nlohmann::json& saved);

}  // namespace lumora
