/*
 * Checks how the language manager picks a language, tells its listeners and looks up texts. The
 * fixture loads seven tables from the test strings directory, and some tests replace one through
 * loadTable. A lookup reads the table of the current language, which detect or setLang chooses, so
 * the tests set a language first and read texts after it. A text that can't be found comes back as
 * "MISSING ID: " plus the id, and that prefix is how found and lost texts are told apart.
 */
#include "managers/language.h"

#include <gtest/gtest.h>

#include "trace_capture.h"

namespace lumora {
namespace {

class LanguageTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so a wrong directory shows up as
    // a bad count and not as a row of wrong texts.
    void SetUp() override { ASSERT_EQ(lang.loadTables(LUMORA_TEST_STRINGS_DIR), 7); }
    Language lang;
    TraceCapture traces;
};

TEST_F(LanguageTest, DetectMapsTheFirstPreferredLanguage) {
    struct Case { std::vector<std::string> preferred; std::string lang; };
    // Just the first entry decides: {"en-US", "de"} gives "_en" and {"de", "en"} gives "_de".
    // Letter case and the separator don't matter ("FR", "ru_RU"), and an unknown, empty or too
    // short code falls back to "_en".
    const Case cases[] = {
        {{"pt-BR"}, "_en"}, {{"zh-Hant"}, "_ch"}, {{"zh-Hans"}, "_ch"}, {{"zh-TW"}, "_ch"}, {{"zh"}, "_ch"},
        {{"de-DE"}, "_de"}, {{"FR"}, "_fr"},      {{"ru_RU"}, "_ru"},   {{"pl"}, "_pl"},     {{"nl-BE"}, "_nl"},
        {{"en-US", "de"}, "_en"}, {{"de", "en"}, "_de"}, {{""}, "_en"}, {{}, "_en"},         {{"r"}, "_en"},
    };
    for (const auto& c : cases) {
        // Several cases expect the same suffix, so a line left by an earlier case could satisfy
        // the trace check below.
        traces.lines.clear();
        lang.detect(c.preferred);
        EXPECT_EQ(lang.current(), c.lang) << (c.preferred.empty() ? "(none)" : c.preferred[0]);
        EXPECT_TRUE(traces.has("language detected: " + c.lang));
    }
}

TEST_F(LanguageTest, ChineseUsesItsOwnFont) {
    lang.detect({"zh-Hant"});
    EXPECT_EQ(lang.font(), "gothic_ch");
    lang.setLang(Language::LANG_RU);
    EXPECT_EQ(lang.font(), "gothic");
}

TEST_F(LanguageTest, DetectAndEverySetLangDispatch) {
    int detected = 0;
    lang.onChange([&] { ++detected; });
    // The count is read right after detect, because this listener stays registered and the setLang
    // calls further down reach it too.
    lang.detect({"de"});
    EXPECT_EQ(detected, 1);
    int changes = 0;
    std::string seenLang;
    lang.events().addEventListener(Language::CHANGE, [&](const std::string&) {
        ++changes;
        seenLang = lang.current();
    });
    // Choosing the current language still notifies, so the count goes to 1 although nothing
    // differs.
    lang.setLang(Language::LANG_DE);  // the same language again
    EXPECT_EQ(changes, 1);
    lang.setLang(Language::LANG_PL);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(seenLang, "_pl");  // listeners see the new language, before setLang returns
}

TEST_F(LanguageTest, ListenersMayRemoveThemselvesWhileNotified) {
    auto& d = lang.events();
    int a = 0, b = 0;
    // Declared before the listener is added because the lambda captures it by reference and reads
    // it only when called, after the assignment below.
    ListenerId idA = 0;
    idA = d.addEventListener(Language::CHANGE, [&](const std::string&) { ++a; d.removeEventListener(idA); });
    d.addEventListener(Language::CHANGE, [&](const std::string&) { ++b; });
    // The first event reaches both listeners, the second only b. If a's removal upset the running
    // dispatch, b could miss the first event and end at 1.
    lang.setLang("_en");
    lang.setLang("_en");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST_F(LanguageTest, LookupsAndPlaceholders) {
    EXPECT_EQ(lang.getStringByID("PLAY"), "MISSING ID: PLAY");  // before detect()
    struct Case { std::string lang, id, text; };
    // An id is looked up in the chosen table alone: PHOTONS is found under "_fr" but not borrowed
    // for "_de". The placeholder repeats the id as given, so an empty id leaves the bare prefix.
    const Case cases[] = {
        {"_en", "PLAY", "PLAY"},
        {"_en", "SFX", "SOUND"},
        {"_de", "PHOTONS", "MISSING ID: PHOTONS"},
        {"_fr", "PHOTONS", "PHOTONS"},
        {"_fr", "UI_IOR_of_LENS", "MISSING ID: UI_IOR_of_LENS"},
        {"_en", "UI_IOR_of_FRESNEL", "MISSING ID: UI_IOR_of_FRESNEL"},
        {"_ru", "AWARD_7", "MISSING ID: AWARD_7"},
        {"_en", "", "MISSING ID: "},
        {"_xx", "PLAY", "MISSING ID: PLAY"},  // a suffix without a table
    };
    for (const auto& c : cases) {
        lang.setLang(c.lang);
        EXPECT_EQ(lang.getStringByID(c.id), c.text) << c.lang << " " << c.id;
    }
    lang.setLang("_fr");
    // rfind with position 0 can match only at the start, so a result other than 0 means a real
    // text was found, whatever its wording.
    EXPECT_NE(lang.getStringByID("UI_IOR_of_FRESNEL").rfind("MISSING ID: ", 0), 0u);
}

TEST_F(LanguageTest, AnEmptyTextShowsThePlaceholder) {
    ASSERT_TRUE(lang.loadTable("_en", R"({"PLAY": "", "BACK": "BACK"})"));
    lang.setLang("_en");
    EXPECT_EQ(lang.getStringByID("PLAY"), "MISSING ID: PLAY");
    EXPECT_EQ(lang.getStringByID("BACK"), "BACK");
    EXPECT_EQ(lang.getStringByID("OPTIONS"), "MISSING ID: OPTIONS");  // the table was replaced
}

TEST_F(LanguageTest, BrokenTablesAreRefused) {
    // No text, an array, a value that is no string, an object left open and a null. The refusal
    // must leave the old table in place, which the lookup below shows.
    for (const char* bad : {"", "[1,2]", R"({"PLAY": 3})", "{\"PLAY\": \"x\"", "null"})
        EXPECT_FALSE(lang.loadTable("_en", bad)) << bad;
    lang.setLang("_en");
    EXPECT_EQ(lang.getStringByID("PLAY"), "PLAY");  // the loaded table is untouched
}

TEST_F(LanguageTest, TheWebPageComesFromTheSetting) {
    // The tables are already loaded here, so the address has to reach texts that were read before
    // it was set.
    lang.setWebPage("https://example.org/game");
    lang.setLang("_en");
    EXPECT_EQ(lang.getStringByID("SOCIAL_MESSAGE_HTML"),
              "Check out <a href=\"https://example.org/game\">Lumora</a> - the frenziest light-beamed puzzle-solving "
              "videogame which pushes your logic skills to the limit!<a href=\"https://example.org/game\">Download at "
              "https://example.org/game</a>");
    for (const auto& suffix : Language::all()) {
        lang.setLang(suffix);
        const std::string html = lang.getStringByID("SOCIAL_MESSAGE_HTML");
        EXPECT_EQ(html.find(Language::WEB_PAGE_TOKEN), std::string::npos) << suffix;
        EXPECT_NE(html.find("https://example.org/game</a>"), std::string::npos) << suffix;
    }
}

TEST_F(LanguageTest, AMissingTableDirectoryLeavesPlaceholders) {
    Language empty;
    EXPECT_EQ(empty.loadTables("no/such/dir"), 0);
    EXPECT_TRUE(traces.has("STRING TABLE NOT LOADED: strings_en.json"));
    empty.detect({"en"});
    EXPECT_EQ(empty.getStringByID("PLAY"), "MISSING ID: PLAY");
}

// Two sessions share the loaded tables but nothing else: each its own
// language, its own listeners, and a table replaced in one stays in the other.
TEST_F(LanguageTest, SessionsSharingTablesKeepTheirOwnLanguageAndListeners) {
    Language other(lang.tables());
    int heardHere = 0, heardThere = 0;
    lang.onChange([&] { ++heardHere; });
    other.onChange([&] { ++heardThere; });
    lang.setLang(Language::LANG_RU);
    other.setLang(Language::LANG_EN);
    EXPECT_EQ(heardHere, 1);
    EXPECT_EQ(heardThere, 1);
    EXPECT_EQ(lang.current(), "_ru");
    EXPECT_EQ(other.current(), "_en");
    EXPECT_EQ(other.getStringByID("PLAY"), "PLAY");
    EXPECT_NE(lang.getStringByID("PLAY"), "PLAY");
    EXPECT_EQ(other.countIDs("_en"), lang.countIDs("_en"));

    // The load has to give this session a table of its own. Writing into the shared one would turn
    // PLAY into "GO" for the other session as well, and BACK would be lost there.
    ASSERT_TRUE(lang.loadTable("_en", R"({"PLAY": "GO"})"));
    lang.setLang(Language::LANG_EN);
    EXPECT_EQ(lang.getStringByID("PLAY"), "GO");
    EXPECT_EQ(other.getStringByID("PLAY"), "PLAY");
    EXPECT_EQ(other.getStringByID("BACK"), "BACK");
}

}  // namespace
}  // namespace lumora
