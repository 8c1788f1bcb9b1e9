/*
 * Runs the Cookies progress store against in-memory storage, a hand-driven clock and a captured
 * trace log. A test usually puts a JSON object into storage in scrambled form, opens a store over
 * it, then checks the live fields, the trace lines and what was written back. Opening again on the
 * same storage stands for a restart of the game, so state that must survive has to travel through
 * the stored text. Trace lines pile up until a test clears them, so a check that a line is absent
 * needs a clear after any earlier opening that could have written it.
 */
#include "managers/cookies.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/clock.h"
#include "base/storage.h"
#include "fake_audio.h"
#include "managers/language.h"
#include "managers/scramble.h"
#include "managers/sound_man.h"
#include "managers/sound_volumes.h"
#include "trace_capture.h"

namespace lumora {
namespace {

using nlohmann::json;

// Reads back what the store wrote, with the same key and period. A missing text or one that cannot
// be unscrambled gives a JSON null, which tests rule out with is_object(); text that unscrambles
// but is not JSON makes parse throw, which fails the test.
json storedJson(const Storage& s) {
    auto text = s.get(Cookies::STRING_KEY);
    if (!text) return nullptr;
    auto plain = unscrambleText(*text, Cookies::SCRAMBLE_PERIOD);
    if (!plain) return nullptr;
    return json::parse(*plain);
}

// Plants a saved object as an earlier run would have left it. It has to come before open(),
// because the store reads its text while it is being built.
void storeJson(Storage& s, const json& j) {
    s.set(Cookies::STRING_KEY, scrambleText(j.dump(), Cookies::SCRAMBLE_PERIOD));
}

// Builds the per-pack lists of a new profile, sized from PACK_LEVELS. With firstOpen the first
// entry of each pack is true, so a pack of 3 gives true, false, false; without it all are false,
// which is the fresh state of the passed and hinted lists.
json freshLists(bool firstOpen) {
    json lists = json::array();
    for (int n : Cookies::PACK_LEVELS) {
        json l = json::array();
        for (int i = 0; i < n; ++i) l.push_back(firstOpen && i == 0);
        lists.push_back(l);
    }
    return lists;
}

// Holds the things a store works on, so that they outlive it: a test can destroy the store and
// open another on the same storage, clock and language.
class CookiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A store with no usable saved language takes the detected one, so "_de" is the fallback
        // the tests expect unless they detect again.
        language.detect({"de-DE"});
        // The first-run test expects "COOKIES INIT" at the front of the log, so the log has to be
        // empty before the first open().
        traces.lines.clear();
    }
    void TearDown() override { cookies.reset(); }
    Language language;
    Cookies& open(ScreenSize screen = {1280, 720}) {
        // The old store must go first. Assigning the result of make_unique alone would build the
        // new store while the old one was still alive on the same storage and clock. References
        // from an earlier open() dangle from here on.
        cookies.reset();
        cookies = std::make_unique<Cookies>(storage, clock, language, screen);
        return *cookies;
    }

    MemoryStorage storage;
    ManualClock clock;
    TraceCapture traces;
    // Declared last and so destroyed first, before the storage, clock and language it was built
    // with.
    std::unique_ptr<Cookies> cookies;
};

// With nothing stored, opening alone must build and save all three profiles; no call to
// saveCookies() is made here.
TEST_F(CookiesTest, FirstRunBuildsThreeDefaultProfiles) {
    Cookies& c = open();
    EXPECT_EQ(traces.lines.front(), "COOKIES INIT");
    EXPECT_TRUE(traces.has("FIRST RUN!"));
    EXPECT_EQ(c.profileID(), 0);
    EXPECT_EQ(c.language(), "_de");
    const json saved = storedJson(storage);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved, c.savedObject());
    EXPECT_EQ(saved["init"], true);
    EXPECT_EQ(saved["language"], "_de");
    EXPECT_EQ(saved["profileID"], 0);
    EXPECT_EQ(storage.flushes, 1);  // one write for all three profiles
    for (int p = 0; p < 3; ++p) {
        const json& r = saved["profile" + std::to_string(p)];
        EXPECT_EQ(r["levelsUnlocked"], freshLists(true)) << p;
        EXPECT_EQ(r["levelsPassed"], freshLists(false)) << p;
        EXPECT_EQ(r["mvolume"], 1.0);
        EXPECT_EQ(r["svolume"], 1.0);
        EXPECT_EQ(r["rated"], false);
        // The default screen of the fixture, 1280 by 720, is large and wide enough for full screen
        // to be the default.
        EXPECT_EQ(r["fullscreen"], true);
        EXPECT_EQ(r["photonsEmitted"], 0);
        EXPECT_EQ(r["achievements"], json::array());
        EXPECT_EQ(r["toGrantAchievements"], json::array());
    }
    ASSERT_EQ(c.levelsUnlocked.size(), 11u);
    for (int pack = 0; pack < 11; ++pack) {
        EXPECT_EQ(int(c.levelsUnlocked[pack].size()), Cookies::PACK_LEVELS[pack]);
        EXPECT_EQ(int(c.levelsPassed[pack].size()), Cookies::PACK_LEVELS[pack]);
    }
    EXPECT_FALSE(c.anyLevelFinished());
}

// The cases pin the rule from both sides: at least 800 by 600, and wider than high. 799 by 600 and
// 800 by 599 miss the size by one pixel, while 1000 by 1000 is big enough but square.
TEST_F(CookiesTest, FullScreenPreferenceFollowsTheScreen) {
    struct Case { ScreenSize s; bool full; };
    const Case cases[] = {{{1920, 1080}, true}, {{800, 600}, true}, {{799, 600}, false}, {{800, 599}, false},
                          {{1000, 1000}, false}, {{720, 1280}, false}, {{0, 0}, false}};
    for (const auto& c : cases) {
        // Without stored text the opening is a first run, so the preference is worked out from the
        // screen and not loaded from the previous case.
        storage.clear();
        EXPECT_EQ(open(c.s).fullscreen, c.full) << c.s.width << "x" << c.s.height;
    }
}

TEST_F(CookiesTest, ProgressSurvivesARestart) {
    {
        Cookies& c = open();
        c.rated = true;
        c.mvolume = 0.3;
        c.svolume = 0.6;
        c.photonsEmitted = 123456;
        c.setPassed(3, 5, true);
        c.setUnlocked(3, 6, true);
        c.fullscreen = false;
        EXPECT_TRUE(c.saveCookies());
    }
    // The first opening traced "FIRST RUN!", which would spoil the check below.
    traces.lines.clear();
    Cookies& c = open();
    EXPECT_FALSE(traces.has("FIRST RUN!"));
    EXPECT_TRUE(traces.has("savedobj language _de"));
    EXPECT_TRUE(traces.has("LOAD COOKIES! PROF ID: 0"));
    // The -1 is the profile id before any profile has been chosen, so the first load also passes
    // through the switch.
    EXPECT_TRUE(traces.has("switch profile to 0 from -1"));
    EXPECT_TRUE(c.rated);
    EXPECT_DOUBLE_EQ(c.mvolume, 0.3);
    EXPECT_DOUBLE_EQ(c.svolume, 0.6);
    EXPECT_EQ(c.photonsEmitted, 123456u);
    EXPECT_TRUE(c.isPassed(3, 5));
    EXPECT_TRUE(c.isUnlocked(3, 6));
    EXPECT_FALSE(c.fullscreen);
    // Level 6 of pack 3 was merely unlocked; progress counts passed levels, so the answer is 1 and
    // not 2.
    EXPECT_EQ(c.getProgress(0), 1);
}

// The new detection is made while no store is open. Opening must then push the saved "_de" back
// into the shared Language object and tell its listeners, not just keep it in the store.
TEST_F(CookiesTest, TheSavedLanguageWinsOverTheDetectedOne) {
    open();
    cookies.reset();
    language.detect({"en"});
    int changes = 0;
    // Registered after detect(), so the count holds changes made by opening the store and not by
    // the detection.
    language.onChange([&] { ++changes; });
    open();
    EXPECT_EQ(language.current(), "_de");
    EXPECT_GE(changes, 1);
}

// The detected language must enter the saved object at load, so that the next save writes it.
TEST_F(CookiesTest, ASavedObjectWithoutLanguageTakesTheDetectedOne) {
    json saved = {{"init", true}, {"profileID", 0}, {"profile0", {{"levelsUnlocked", freshLists(true)}}}};
    storeJson(storage, saved);
    Cookies& c = open();
    EXPECT_TRUE(traces.has("init currentlang: _de"));
    EXPECT_EQ(c.language(), "_de");
    EXPECT_EQ(c.savedObject()["language"], "_de");
    c.saveCookies();
    EXPECT_EQ(storedJson(storage)["language"], "_de");
}

// A well-formed code that the game does not know must not reach the Language object; the detected
// "_de" stays in both places.
TEST_F(CookiesTest, AnUnknownSavedLanguageIsIgnored) {
    storeJson(storage, {{"init", true}, {"language", "_xx"}, {"profileID", 0}});
    Cookies& c = open();
    EXPECT_EQ(c.language(), "_de");
    EXPECT_EQ(language.current(), "_de");
}

// One list more than the 11 packs marks the lists as belonging to a different layout, so both are
// replaced by fresh ones while the other fields of the profile stay.
TEST_F(CookiesTest, TwelvePackListsAreResetOnceKeepingTheRest) {
    json unlocked = freshLists(true);
    unlocked.push_back(json::array({true}));
    storeJson(storage, {{"init", true},
                        {"language", "_de"},
                        {"profileID", 0},
                        {"profile0",
                         {{"levelsUnlocked", unlocked},
                          {"levelsPassed", unlocked},
                          {"rated", true},
                          {"mvolume", 0.5},
                          {"photonsEmitted", 77}}}});
    Cookies& c = open();
    EXPECT_TRUE(traces.has("RESET PROGRESS"));
    EXPECT_EQ(json(c.levelsUnlocked), freshLists(true));
    EXPECT_EQ(json(c.levelsPassed), freshLists(false));
    EXPECT_TRUE(c.rated);
    EXPECT_DOUBLE_EQ(c.mvolume, 0.5);
    EXPECT_EQ(c.photonsEmitted, 77u);

    cookies.reset();
    traces.lines.clear();
    // The test has not saved, so a missing "RESET PROGRESS" here shows that the first opening
    // wrote the replaced lists back itself.
    open();
    EXPECT_FALSE(traces.has("RESET PROGRESS"));
}

// Unlike a twelfth list, wrong lengths do not cost the progress: short lists are filled up with
// false, long ones are cut, and missing pack lists are added.
TEST_F(CookiesTest, PackListsOfTheWrongLengthAreMended) {
    json unlocked = freshLists(true);
    unlocked[3] = json::array({true, true});       // 14 expected
    unlocked[4] = json::array();                   // empty
    unlocked[5] = json(std::vector<bool>(40, true));  // 15 expected
    json passed = json::array({json::array({true, false, true})});  // one pack list only
    // The unlocked lists still number 11, while the passed lists have just one pack; neither may
    // set off the full reset.
    storeJson(storage, {{"init", true}, {"language", "_de"}, {"profileID", 0},
                        {"profile0", {{"levelsUnlocked", unlocked}, {"levelsPassed", passed}}}});
    Cookies& c = open();
    EXPECT_FALSE(traces.has("RESET PROGRESS"));
    EXPECT_TRUE(traces.has("COOKIES MENDED PACK LISTS"));
    for (int pack = 0; pack < 11; ++pack) {
        ASSERT_EQ(int(c.levelsUnlocked[pack].size()), Cookies::PACK_LEVELS[pack]);
        ASSERT_EQ(int(c.levelsPassed[pack].size()), Cookies::PACK_LEVELS[pack]);
    }
    EXPECT_TRUE(c.isUnlocked(3, 1));   // kept as stored
    EXPECT_FALSE(c.isUnlocked(3, 2));  // added
    EXPECT_TRUE(c.isUnlocked(4, 0));   // a pack's first level is always open
    EXPECT_TRUE(c.isUnlocked(5, 14));
    EXPECT_TRUE(c.isPassed(0, 2));
    // The stored true, false, true of pack 0 is padded to full length, which leaves two passed
    // levels.
    EXPECT_EQ(c.getProgress(0), 2);
    // Reads and writes outside the catalogue do nothing.
    EXPECT_FALSE(c.isUnlocked(11, 0));
    EXPECT_FALSE(c.isPassed(0, 18));
    EXPECT_FALSE(c.isPassed(-1, 0));
    // Pack 10 has 11 levels, so 10 is its last index and 11 is one past the end.
    c.setPassed(10, 11, true);
    EXPECT_EQ(c.getProgress(0), 2);
}

// Leaving a profile must store its live state before the other one is loaded over it, and the new
// profile's music volume must reach the playing channel.
TEST_F(CookiesTest, SwitchingProfileSavesBeforeAndAfterAndAppliesTheMusicVolume) {
    FakeAudio audio;
    ManualClock frames;
    Xoshiro256 random(1);
    SoundMan sound(audio, clock, frames, random);
    Cookies& c = open();
    // Links the volumes of the store to the sound manager; the volume checks below depend on this
    // having been done before the switches.
    connectVolumes(sound, c);
    sound.init();
    sound.playMusic();
    const ChannelId music = sound.musicCh;

    c.setProfileID(1);
    c.mvolume = 0.25;
    c.saveCookies();
    c.setProfileID(0);
    c.setPassed(0, 3, true);  // live, unsaved

    traces.lines.clear();
    const int flushes = storage.flushes;
    c.setProfileID(1);
    EXPECT_TRUE(traces.has("switch profile to 1 from 0"));
    EXPECT_TRUE(traces.has("LOAD COOKIES! PROF ID: 1"));
    // One write saves the profile being left, the other records the new profile id after loading.
    EXPECT_EQ(storage.flushes, flushes + 2);
    EXPECT_EQ(storedJson(storage)["profileID"], 1);
    EXPECT_EQ(storedJson(storage)["profile0"]["levelsPassed"][0][3], true);  // saved before leaving
    EXPECT_DOUBLE_EQ(c.mvolume, 0.25);
    EXPECT_FALSE(c.isPassed(0, 3));
    ASSERT_FALSE(audio.volumeSets.empty());
    EXPECT_EQ(audio.volumeSets.back(), std::make_pair(music, 0.25));

    // The same profile again: nothing saved or loaded, the volume re-applied.
    traces.lines.clear();
    // Emptied so that the count of 1 below covers just the repeated call.
    audio.volumeSets.clear();
    const int before = storage.flushes;
    c.setProfileID(1);
    EXPECT_EQ(storage.flushes, before);
    EXPECT_FALSE(traces.hasPrefix("LOAD COOKIES!"));
    ASSERT_EQ(audio.volumeSets.size(), 1u);
    EXPECT_EQ(audio.volumeSets.back(), std::make_pair(music, 0.25));

    // Valid ids run from 0 to 2; a request for 3 leaves the current profile in place.
    c.setProfileID(3);
    EXPECT_EQ(c.profileID(), 1);
}

// Levels known by a string key live in a map of their own, per profile. They take no part in pack
// progress, but they are saved, switched and reset along with the rest of the profile.
TEST_F(CookiesTest, KeyedLevelsAreKeptApartFromThePacksAndSurviveARestart) {
    {
        Cookies& c = open();
        c.setPassed("h00000000000000aa", true, false);
        c.setPassed("h00000000000000bb", true, true);
        c.setPassed("", true, false);                      // no key: nothing
        c.setPassed(std::string(65, 'h'), true, false);  // past MAX_LEVEL_KEY: nothing
        EXPECT_EQ(c.levelsByKey.size(), 2u);
        EXPECT_EQ(c.getProgress(0), 0) << "the packs know nothing of them";
        EXPECT_FALSE(c.anyLevelFinished());
        c.saveCookies();
    }
    Cookies& c = open();
    EXPECT_TRUE(c.isPassed("h00000000000000aa"));
    EXPECT_TRUE(c.levelsByKey.at("h00000000000000bb").hinted);
    EXPECT_FALSE(c.levelsByKey.at("h00000000000000aa").hinted);
    EXPECT_FALSE(c.isPassed("h00000000000000cc"));
    // Another profile has its own.
    c.setProfileID(1);
    EXPECT_FALSE(c.isPassed("h00000000000000aa"));
    c.setProfileID(0);
    EXPECT_TRUE(c.isPassed("h00000000000000aa"));
    // A full record takes no new key but still updates the ones it holds.
    for (std::size_t i = c.levelsByKey.size(); i < Cookies::MAX_KEYED_LEVELS; ++i)
        c.setPassed("k" + std::to_string(i), false, false);
    // The loop began at the current size of 2, with names not yet used, so it added
    // MAX_KEYED_LEVELS - 2 keys and the map is now exactly full.
    c.setPassed("h00000000000000dd", true, false);
    EXPECT_FALSE(c.isPassed("h00000000000000dd"));
    c.setPassed("h00000000000000aa", false, false);
    EXPECT_FALSE(c.isPassed("h00000000000000aa"));
    // A reset of progress forgets them too.
    c.resetProgress();
    EXPECT_TRUE(c.levelsByKey.empty());
}

TEST_F(CookiesTest, ARecordWithoutKeyedLevelsLoadsUnchanged) {
    // As older games wrote it: no levelsByKey at all.
    json passed = freshLists(false);
    passed[1][3] = true;
    storeJson(storage, {{"init", true}, {"language", "_de"}, {"profileID", 0},
                        {"profile0", {{"levelsUnlocked", freshLists(true)}, {"levelsPassed", passed}}}});
    Cookies& c = open();
    EXPECT_FALSE(traces.hasPrefix("COOKIES MENDED"));
    EXPECT_TRUE(c.levelsByKey.empty());
    EXPECT_TRUE(c.isPassed(1, 3));
}

// The current profile is counted from its live lists, the others from their saved records, and an
// id outside 0 to 2 counts as 0.
TEST_F(CookiesTest, ProgressCountsLiveAndSavedProfiles) {
    Cookies& c = open();
    c.setPassed(0, 0, true);
    c.setPassed(10, 10, true);
    EXPECT_EQ(c.getProgress(0), 2);  // not saved yet
    EXPECT_TRUE(c.anyLevelFinished());
    c.setProfileID(2);
    c.setPassed(1, 1, true);
    c.setProfileID(0);
    c.setPassed(2, 2, true);
    // Two levels from before the switch, which itself saved them, plus the unsaved one in pack 2.
    EXPECT_EQ(c.getProgress(0), 3);
    EXPECT_EQ(c.getProgress(2), 1);
    EXPECT_EQ(c.getProgress(1), 0);
    EXPECT_EQ(c.getProgress(5), 0);
    EXPECT_EQ(c.getProgress(-1), 0);
}

// 4294967295 is 2^32 - 1, the largest value the counter can hold. It must come back from JSON
// unchanged, and one more photon takes it to 0 by unsigned arithmetic.
TEST_F(CookiesTest, PhotonCountWrapsAt32Bits) {
    Cookies& c = open();
    c.photonsEmitted = 4294967295u;
    c.saveCookies();
    cookies.reset();
    Cookies& again = open();
    EXPECT_EQ(again.photonsEmitted, 4294967295u);
    ++again.photonsEmitted;
    EXPECT_EQ(again.photonsEmitted, 0u);
}

// A reset clears progress and the awards still to be granted, but not settings or running totals.
TEST_F(CookiesTest, ResetKeepsRatedVolumesAndPhotons) {
    Cookies& c = open();
    c.rated = true;
    c.mvolume = 0.2;
    c.svolume = 0.7;
    c.photonsEmitted = 99;
    c.fullscreen = false;
    c.toGrantAchievements = {1, 2};
    c.setPassed(4, 4, true);
    c.setUnlocked(4, 5, true);
    const int flushes = storage.flushes;
    c.resetProgress();
    EXPECT_EQ(storage.flushes, flushes);  // the caller saves
    EXPECT_TRUE(c.rated);
    EXPECT_DOUBLE_EQ(c.mvolume, 0.2);
    EXPECT_DOUBLE_EQ(c.svolume, 0.7);
    EXPECT_EQ(c.photonsEmitted, 99u);
    // The screen would give true by default, so false shows that the preference is kept and not
    // worked out again.
    EXPECT_FALSE(c.fullscreen);
    EXPECT_TRUE(c.toGrantAchievements.empty());
    EXPECT_EQ(json(c.levelsUnlocked), freshLists(true));
    EXPECT_EQ(json(c.levelsPassed), freshLists(false));
}

// The first save falls due at exactly 60000 ms. The later step of 120000 ms must fire the timer
// twice, which makes 3 writes since the start.
TEST_F(CookiesTest, SavesEverySixtySecondsUntilDestroyed) {
    open();
    const int flushes = storage.flushes;
    clock.advance(59999);
    EXPECT_EQ(storage.flushes, flushes);
    clock.advance(1);
    EXPECT_EQ(storage.flushes, flushes + 1);
    clock.advance(120000);
    EXPECT_EQ(storage.flushes, flushes + 3);
    cookies.reset();
    // A timer left pending would call into a store that no longer exists.
    EXPECT_EQ(clock.pending(), 0u);
}

TEST_F(CookiesTest, AFailedWriteIsReported) {
    Cookies& c = open();
    storage.failFlush = true;
    EXPECT_FALSE(c.saveCookies());
    EXPECT_TRUE(traces.has("COOKIES SAVE FAILED"));
}

// Both stores share the clock and the language, so separate storage is what keeps their progress
// apart.
TEST_F(CookiesTest, TwoStoresOnTheirOwnStorageStayApart) {
    // Two game sessions in one process each keep their own progress.
    Cookies& c = open();
    MemoryStorage otherStorage;
    Cookies other(otherStorage, clock, language);
    c.setPassed(0, 3, true);
    c.mvolume = 0.25;
    c.saveCookies();
    // Saved after the first store on purpose: if the two shared any progress or storage, this
    // write would overwrite level 3 of pack 0.
    other.saveCookies();
    EXPECT_FALSE(other.isPassed(0, 3));
    EXPECT_DOUBLE_EQ(other.mvolume, 1);
    EXPECT_TRUE(c.isPassed(0, 3));
    EXPECT_EQ(storedJson(storage)["profile0"]["levelsPassed"][0][3], true);
    EXPECT_EQ(storedJson(otherStorage)["profile0"]["levelsPassed"][0][3], false);
}

TEST_F(CookiesTest, SettingTheLanguageTraces) {
    Cookies& c = open();
    c.setLanguage("_pl");
    EXPECT_TRUE(traces.has("COOKIES  LANGUAGE SET TO _pl"));
    c.saveCookies();
    EXPECT_EQ(storedJson(storage)["language"], "_pl");
}

// The current profile id is valid but its record is missing. The store must fill in that one
// profile and not treat the whole object as a first run.
TEST_F(CookiesTest, AMissingProfileRecordGetsDefaults) {
    storeJson(storage, {{"init", true}, {"language", "_de"}, {"profileID", 2},
                        {"profile0", {{"levelsUnlocked", freshLists(true)}, {"rated", true}}}});
    // A screen below 800 by 600 makes the default for full screen false, so the check below can
    // tell a worked-out default from a plain true.
    Cookies& c = open({640, 480});
    EXPECT_FALSE(traces.has("FIRST RUN!"));
    EXPECT_EQ(c.profileID(), 2);
    EXPECT_FALSE(c.rated);
    EXPECT_DOUBLE_EQ(c.mvolume, 1);
    EXPECT_EQ(json(c.levelsUnlocked), freshLists(true));
    EXPECT_FALSE(c.fullscreen);
    EXPECT_TRUE(storedJson(storage)["profile2"].is_object());  // written back whole
    EXPECT_EQ(storedJson(storage)["profile0"]["rated"], true);   // the others untouched
}

// A null counts as a field not set: the music volume becomes 1, while the sound volume beside it
// keeps its stored 0.5.
TEST_F(CookiesTest, NullFieldsTakeTheirDefaults) {
    storeJson(storage, {{"init", true}, {"language", "_de"}, {"profileID", 0},
                        {"profile0", {{"levelsUnlocked", freshLists(true)}, {"mvolume", nullptr}, {"svolume", 0.5}}}});
    Cookies& c = open();
    EXPECT_DOUBLE_EQ(c.mvolume, 1);
    EXPECT_DOUBLE_EQ(c.svolume, 0.5);
}

// When the text as a whole cannot be read, nothing in it is used. The raw text moves to a backup
// key and a first run follows, so the damage costs the progress in play but not the stored bytes.
TEST_F(CookiesTest, DamagedTextIsKeptAsideAndTheGameStartsFresh) {
    auto scrambled = [](const std::string& plain) { return scrambleText(plain, Cookies::SCRAMBLE_PERIOD); };
    struct Case { const char* what; std::string stored; };
    const Case cases[] = {
        {"not UTF-8", "\xff\xfe\xfd"},
        {"plain JSON, never scrambled", "{\"init\":true,\"profileID\":0}"},
        {"cut short", scrambled("{\"init\":true,\"profi")},
        {"not an object", scrambled("[1,2,3]")},
        {"lists nested far too deep", scrambled("{\"init\":true,\"profile0\":{\"achievements\":" + std::string(100000, '[') +
                                                std::string(100000, ']') + "}}")},
    };
    for (const auto& c : cases) {
        storage.clear();
        storage.set(Cookies::STRING_KEY, c.stored);
        traces.lines.clear();
        Cookies& k = open();
        EXPECT_TRUE(traces.hasPrefix("COOKIES DAMAGED (")) << c.what;
        EXPECT_TRUE(traces.has("FIRST RUN!")) << c.what;
        // Storage was emptied for this case, so the backup takes the first slot. It must equal the
        // stored text byte for byte, still scrambled.
        EXPECT_EQ(storage.get("damaged_1"), c.stored) << c.what;
        EXPECT_EQ(json(k.levelsUnlocked), freshLists(true)) << c.what;
        EXPECT_TRUE(storedJson(storage).is_object()) << c.what;
    }
}

// Damage to a single field is mended in place: the bad value gives way to its default, and
// everything else in the object loads as stored.
TEST_F(CookiesTest, OneBadFieldTakesItsDefaultAndTheRestIsKept) {
    // Profile 0 has passed the first level of pack 2 and set its volumes;
    // each case spoils one field next to that progress.
    json passed = freshLists(false);
    passed[2][0] = true;
    // The good values all differ from the defaults, and "_fr" differs from the detected "_de", so
    // a field that fell back by mistake shows up.
    const json good = {{"init", true}, {"language", "_fr"}, {"profileID", 0},
                       {"profile0", {{"levelsUnlocked", freshLists(true)}, {"levelsPassed", passed}, {"mvolume", 0.25},
                                     {"svolume", 0.5}, {"rated", true}, {"photonsEmitted", 77}}}};
    struct Case {
        const char* what;
        std::vector<std::string> path;  // where the bad value goes
        json bad;
    };
    // The photon limits are tight: 4294967296 is 2^32, one more than the counter can hold. Some
    // cases spoil a profile that is not the current one, which must be mended too.
    const Case cases[] = {
        {"a negative photon count", {"profile0", "photonsEmitted"}, -1},
        {"a photon count past 32 bits", {"profile0", "photonsEmitted"}, 4294967296ull},
        {"a music volume written as text", {"profile0", "mvolume"}, "NaN"},
        {"a music volume that is a Boolean", {"profile0", "mvolume"}, true},
        {"a sound volume that is a list", {"profile0", "svolume"}, json::array()},
        {"rated as text", {"profile0", "rated"}, "yes"},
        {"awards that are not a list", {"profile0", "toGrantAchievements"}, 5},
        {"a fractional profile id", {"profileID"}, 1.5},
        {"a profile id as text", {"profileID"}, "0"},
        {"a language that is a number", {"language"}, 7},
        {"another profile that is a list", {"profile1"}, json::array()},
        {"another profile's bad volume", {"profile2"}, {{"mvolume", "loud"}}},
        {"keyed levels that are a list", {"profile0", "levelsByKey"}, json::array()},
        {"a keyed level that is a number", {"profile0", "levelsByKey", "h0123"}, 3},
        {"a keyed level's flag as text", {"profile0", "levelsByKey", "h0123", "passed"}, "yes"},
        {"a keyed level under a huge key", {"profile0", "levelsByKey", std::string(100, 'h')}, json::object()},
    };
    for (const auto& c : cases) {
        json spoilt = good;
        json* at = &spoilt;
        // Indexing a JSON object by a key it lacks creates the entry, so the paths into
        // "levelsByKey" work although the good object has none.
        for (const auto& key : c.path) at = &(*at)[key];
        *at = c.bad;
        storage.values.clear();
        cookies.reset();
        // The previous case loaded "_fr" into the shared Language object, so the detected language
        // has to be put back.
        language.detect({"de-DE"});
        storeJson(storage, spoilt);
        const std::string before = *storage.get(Cookies::STRING_KEY);
        traces.lines.clear();
        Cookies& k = open();
        EXPECT_FALSE(traces.has("FIRST RUN!")) << c.what;
        EXPECT_TRUE(traces.hasPrefix("COOKIES MENDED (")) << c.what;
        EXPECT_EQ(storage.get("damaged_1"), before) << c.what << ": the text as it was is kept";
        EXPECT_EQ(k.profileID(), 0) << c.what;
        EXPECT_TRUE(k.isPassed(2, 0)) << c.what;
        EXPECT_EQ(k.getProgress(0), 1) << c.what;
        const std::string& field = c.path.back();
        // The expected value follows from the last step of the path. In the "profile2" case the
        // bad volume sits inside another profile, the last step is "profile2", and the current
        // profile must keep 0.25.
        EXPECT_DOUBLE_EQ(k.mvolume, field == "mvolume" ? 1 : 0.25) << c.what;
        EXPECT_DOUBLE_EQ(k.svolume, field == "svolume" ? 1 : 0.5) << c.what;
        EXPECT_EQ(k.rated, field != "rated") << c.what;
        EXPECT_EQ(k.photonsEmitted, field == "photonsEmitted" ? 0u : 77u) << c.what;
        EXPECT_EQ(k.language(), field == "language" ? "_de" : "_fr") << c.what;
        // The mended object is what is saved, and it reads back clean.
        k.saveCookies();
        traces.lines.clear();
        // Reads the text just saved. Any "MENDED" line now would mean that the bad value had been
        // written out again.
        open();
        EXPECT_FALSE(traces.hasPrefix("COOKIES MENDED")) << c.what;
        EXPECT_FALSE(traces.hasPrefix("COOKIES DAMAGED")) << c.what;
        EXPECT_EQ(cookies->getProgress(0), 1) << c.what;
    }
}

TEST_F(CookiesTest, AKeyTwiceInTheProgressTextIsKeptAsideAndTheLastValueUsed) {
    // A hand's edit: the reader keeps the last value without a word.
    json passed = freshLists(false);
    passed[1][3] = true;
    const json good = {{"init", true}, {"language", "_en"}, {"profileID", 1},
                       {"profile1", {{"levelsUnlocked", freshLists(true)}, {"levelsPassed", passed}}}};
    // Cuts the opening brace off the good text and puts a new start before it, so "profileID"
    // stands first as 2 and later as 1.
    const std::string plain = "{\"profileID\": 2, " + good.dump().substr(1);
    // Written by hand and not through storeJson(), because a json object cannot hold the same key
    // twice.
    storage.set(Cookies::STRING_KEY, scrambleText(plain, Cookies::SCRAMBLE_PERIOD));
    const std::string before = *storage.get(Cookies::STRING_KEY);
    traces.lines.clear();
    Cookies& k = open();
    EXPECT_TRUE(traces.hasPrefix("COOKIES MENDED (a key stands twice"));
    EXPECT_EQ(storage.get("damaged_1"), before);
    EXPECT_EQ(k.profileID(), 1);
    EXPECT_TRUE(k.isPassed(1, 3));
}

// A number in a list costs that one entry, while text in place of a pack's list costs the list,
// which comes back at full length with nothing passed.
TEST_F(CookiesTest, PackListEntriesThatAreNotBooleansAreMendedOneByOne) {
    json passed = freshLists(false);
    passed[0][1] = true;
    passed[0][2] = 3;
    passed[1] = "all";
    storeJson(storage, {{"init", true}, {"language", "_de"}, {"profileID", 0},
                        {"profile0", {{"levelsUnlocked", freshLists(true)}, {"levelsPassed", passed}}}});
    Cookies& c = open();
    EXPECT_TRUE(traces.hasPrefix("COOKIES MENDED ("));
    EXPECT_TRUE(c.isPassed(0, 1));
    EXPECT_FALSE(c.isPassed(0, 2));
    EXPECT_EQ(c.levelsPassed[1].size(), std::size_t(Cookies::PACK_LEVELS[1]));
    EXPECT_EQ(c.getProgress(0), 1);
}

// Without "init" set to true the object counts as a first run, even if it holds progress. That
// progress is not taken over, so the backup is what preserves it.
TEST_F(CookiesTest, AFirstRunOverStoredProgressKeepsItAside) {
    json passed = freshLists(false);
    passed[0][0] = true;
    for (const json& init : {json(false), json(nullptr), json("yes")}) {
        storage.values.clear();
        json saved = {{"language", "_de"}, {"profileID", 0},
                      {"profile0", {{"levelsUnlocked", freshLists(true)}, {"levelsPassed", passed}}}};
        // The null case stands for a missing key, so "init" is left out and not stored as null.
        if (!init.is_null()) saved["init"] = init;
        storeJson(storage, saved);
        const std::string before = *storage.get(Cookies::STRING_KEY);
        traces.lines.clear();
        Cookies& c = open();
        EXPECT_TRUE(traces.has("FIRST RUN!")) << init;
        EXPECT_EQ(c.getProgress(0), 0) << init;
        EXPECT_EQ(storage.get("damaged_1"), before) << init;
    }
}

// Two layers are tested: keys beside the store's own text in storage, and keys inside the saved
// object. In both, a small unknown value survives and one a single byte over the limit is dropped.
TEST_F(CookiesTest, UnknownKeysAreKeptUnlessHuge) {
    const std::string huge(Cookies::MAX_UNKNOWN_BYTES + 1, 'x');
    storeJson(storage, {{"init", true}, {"language", "_de"}, {"profileID", 0},
                        {"profile0", {{"levelsUnlocked", freshLists(true)}}},
                        {"note", "small"}, {"ballast", huge}});
    storage.set("outer note", "small");
    storage.set("outer ballast", huge);
    storage.set("damaged_1", huge);  // a backup is ours, whatever its size
    Cookies& c = open();
    c.saveCookies();
    EXPECT_EQ(storage.get("outer note"), "small");
    EXPECT_FALSE(storage.get("outer ballast"));
    EXPECT_EQ(storage.get("damaged_1")->size(), huge.size());
    EXPECT_EQ(storedJson(storage)["note"], "small");
    EXPECT_FALSE(storedJson(storage).contains("ballast"));
}

// The list mixes numbers, text, nested lists and an object, so it must be kept as raw JSON;
// reading it as a list of ids would lose most of it.
TEST_F(CookiesTest, AwardListsAreCarriedThroughAsStored) {
    const json awards = json::parse(R"([1, [2, [3, {"a": [4]}]], "x"])");
    storeJson(storage, {{"init", true}, {"language", "_de"}, {"profileID", 0},
                        {"profile0", {{"levelsUnlocked", freshLists(true)}, {"achievements", awards}}}});
    Cookies& c = open();
    EXPECT_FALSE(traces.hasPrefix("COOKIES DAMAGED"));
    EXPECT_EQ(c.achievements(), awards);
    c.saveCookies();
    EXPECT_EQ(storedJson(storage)["profile0"]["achievements"], awards);
}

// One more broken text than there are slots is opened. Text 1 is dropped and the rest move down,
// so slot 1 ends with text 2 and the last slot with the newest.
TEST_F(CookiesTest, BackupsPileUpAndTheOldestGoesFirst) {
    for (int i = 1; i <= Cookies::MAX_BACKUPS + 1; ++i) {
        // The byte 0xFF cannot occur in UTF-8, so the text is refused as a whole, and the number
        // in it shows which opening it came from.
        storage.set(Cookies::STRING_KEY, "broken " + std::to_string(i) + " \xff");
        open();
    }
    for (int slot = 1; slot <= Cookies::MAX_BACKUPS; ++slot)
        EXPECT_EQ(storage.get("damaged_" + std::to_string(slot)), "broken " + std::to_string(slot + 1) + " \xff");
    EXPECT_TRUE(traces.has("COOKIES DROPPING OLDEST BACKUP damaged_1"));
}

// A first run clears the storage around the progress text, unlike a normal load, which leaves
// small unknown keys alone. The usage events choice has to be carried across that clearing.
TEST_F(CookiesTest, AFirstRunKeepsThePlayersUsageEventsChoice) {
    storage.set(Cookies::METRICS_KEY, "off");
    storage.set("something else", "x");
    open();
    EXPECT_EQ(storage.get(Cookies::METRICS_KEY), "off");
    EXPECT_FALSE(storage.get("something else"));  // the object was cleared
}

TEST_F(CookiesTest, AnEmptyStoredTextIsAFirstRunWithoutBackup) {
    storage.set(Cookies::STRING_KEY, "");
    open();
    EXPECT_TRUE(traces.has("FIRST RUN!"));
    EXPECT_FALSE(traces.hasPrefix("COOKIES DAMAGED"));
    EXPECT_FALSE(storage.get("damaged_1"));
}

// 7 is a whole number and so of the right type, but it names none of the three profiles.
TEST_F(CookiesTest, AnOutOfRangeProfileIdFallsBackToTheFirstProfile) {
    storeJson(storage, {{"init", true}, {"language", "_de"}, {"profileID", 7}});
    Cookies& c = open();
    EXPECT_EQ(c.profileID(), 0);
    EXPECT_TRUE(traces.has("COOKIES BAD PROFILE ID, USING 0"));
}

TEST_F(CookiesTest, TheStoredTextIsScrambled) {
    open();
    const std::string stored = *storage.get(Cookies::STRING_KEY);
    EXPECT_EQ(stored.find("\"init\""), std::string::npos);
    // In UTF-8 the characters U+0080 to U+0084 are the byte 0xC2 followed by 0x80 to 0x84, hence
    // the two allowed forms. The loop variable must be unsigned: as a signed char, high bytes
    // would be negative and pass the first comparison.
    for (unsigned char ch : stored) EXPECT_TRUE(ch <= 0x84 || ch == 0xC2) << int(ch);  // at most U+0084
}

}  // namespace
}  // namespace lumora

namespace lumora {
namespace {

// The hint total and the per-level hint marks are separate: the total is set to 7 while just one
// level is marked, and a reset clears the marks but not the total.
TEST_F(CookiesTest, HintsAndSymbolsSurviveARestartAndAResetKeepsTheTotal) {
    {
        Cookies& c = open();
        c.hintsUsed = 7;
        c.setPassed(2, 3, true);
        c.setHinted(2, 3, true);
        c.symbols = true;
        EXPECT_TRUE(c.saveCookies());
    }
    Cookies& c = open();
    EXPECT_EQ(c.hintsUsed, 7u);
    EXPECT_TRUE(c.isHinted(2, 3));
    EXPECT_FALSE(c.isHinted(2, 4));
    EXPECT_TRUE(c.symbols);
    c.resetProgress();
    EXPECT_EQ(c.hintsUsed, 7u);  // a running total, like the photons
    EXPECT_FALSE(c.isHinted(2, 3));
    c.setHinted(99, 0, true);  // out of range: nothing
    EXPECT_FALSE(c.isHinted(99, 0));
}

// Missing fields load quietly with defaults, while fields of the wrong type get the same defaults
// and are also reported as mended.
TEST_F(CookiesTest, RecordsWithoutOrWithBadHintFieldsLoadWithDefaults) {
    const json cases[] = {
        json::object(),  // a file from before hints and symbols
        {{"hintsUsed", "many"}, {"levelsHinted", 3}, {"symbols", "yes"}},
        {{"hintsUsed", -1}, {"levelsHinted", json::array({json::array({1, 2})})}, {"symbols", 1}},
    };
    for (const json& extra : cases) {
        json record = {{"levelsUnlocked", freshLists(true)}, {"levelsPassed", freshLists(false)}, {"rated", true}};
        // Lays the case's fields over a valid record, so the unlocked and passed lists and "rated"
        // stay good in all cases.
        record.update(extra);
        storeJson(storage, {{"init", true}, {"language", "_de"}, {"profileID", 0}, {"profile0", record}});
        Cookies& c = open();
        EXPECT_FALSE(traces.has("FIRST RUN!")) << extra;
        EXPECT_TRUE(c.rated) << extra;  // the valid fields are kept
        EXPECT_EQ(c.hintsUsed, 0u) << extra;
        EXPECT_FALSE(c.symbols) << extra;
        // In the last case the one stored pack list holds numbers; they are not read as true, and
        // the missing packs are added.
        EXPECT_EQ(json(c.levelsHinted), freshLists(false)) << extra;
        // A bad one is mended like any other field, the text kept aside.
        EXPECT_EQ(traces.hasPrefix("COOKIES MENDED ("), !extra.empty()) << extra;
        // The old store is destroyed and the log emptied before the next case stores its text.
        // Storage is not cleared, so backups from earlier cases remain, and a check on a backup
        // slot would have to allow for that.
        cookies.reset();
        traces.lines.clear();
    }
}

}  // namespace
}  // namespace lumora
