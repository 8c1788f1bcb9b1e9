/*
 * Checks how Language picks a language from a list of preferences, looks up texts and tells
 * listeners about a change. Its state is static and shared by all tests, so the fixture resets it
 * before and after each one and loads the string tables afresh. A test then chooses a language
 * through detect, init or setLang; a lookup made before that, or one that finds no text, gives a
 * placeholder naming the id.
 */
#include "managers/language.h"

#include <gtest/gtest.h>

#include "trace_capture.h"

namespace lumora {
namespace {

class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Language::reset();
        // loadTables returns the number of tables it loaded. A failed assertion here keeps the
        // test body from running on incomplete tables.
        ASSERT_EQ(Language::loadTables(LUMORA_TEST_STRINGS_DIR), 7);
    }
    void TearDown() override { Language::reset(); }
    TraceCapture traces;
};

TEST_F(LanguageTest, DetectMapsTheFirstPreferredLanguage) {
    struct Case { std::vector<std::string> preferred; std::string lang; };
    // Only the first preference counts: en-US before de gives _en. Case, separator, region and
    // script make no difference, so FR gives _fr, ru_RU gives _ru, and zh-Hans and zh-TW both give
    // _ch. An unsupported language such as pt-BR, an empty text, a lone letter and an empty list
    // all end at _en.
    const Case cases[] = {
        {{"pt-BR"}, "_en"}, {{"zh-Hant"}, "_ch"}, {{"zh-Hans"}, "_ch"}, {{"zh-TW"}, "_ch"}, {{"zh"}, "_ch"},
        {{"de-DE"}, "_de"}, {{"FR"}, "_fr"},      {{"ru_RU"}, "_ru"},   {{"pl"}, "_pl"},     {{"nl-BE"}, "_nl"},
        {{"en-US", "de"}, "_en"}, {{"de", "en"}, "_de"}, {{""}, "_en"}, {{}, "_en"},         {{"r"}, "_en"},
    };
    for (const auto& c : cases) {
        // Without this, a trace line left by an earlier case with the same language could satisfy
        // the check below.
        traces.lines.clear();
        Language::detect(c.preferred);
        EXPECT_EQ(Language::currentLang, c.lang) << (c.preferred.empty() ? "(none)" : c.preferred[0]);
        EXPECT_TRUE(traces.has("language detected: " + c.lang));
    }
}

TEST_F(LanguageTest, ChineseUsesItsOwnFont) {
    Language::detect({"zh-Hant"});
    EXPECT_EQ(Language::font(), "gothic_ch");
    Language::setLang(Language::LANG_RU);
    EXPECT_EQ(Language::font(), "gothic");
}

TEST_F(LanguageTest, DetectCreatesTheDispatcherAndEverySetLangDispatches) {
    EXPECT_FALSE(Language::eventDispatcher);
    Language::detect({"de"});
    ASSERT_TRUE(Language::eventDispatcher);
    int changes = 0;
    std::string seenLang;
    // Added after detect, so the change made by detect itself is not counted.
    Language::eventDispatcher->addEventListener(Language::CHANGE, [&](const std::string&) {
        ++changes;
        seenLang = Language::currentLang;
    });
    Language::setLang(Language::LANG_DE);  // the same language again
    EXPECT_EQ(changes, 1);
    Language::setLang(Language::LANG_PL);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(seenLang, "_pl");  // listeners see the new language, before setLang returns
}

TEST_F(LanguageTest, ListenersMayRemoveThemselvesWhileNotified) {
    Language::init();
    auto& d = *Language::eventDispatcher;
    int a = 0, b = 0;
    ListenerId idA = 0;
    // idA is captured by reference because its value is known only once addEventListener has
    // returned. The listener removes itself while the dispatcher is still notifying, and the
    // second listener must be called in that same round: after two changes a is 1 and b is 2.
    idA = d.addEventListener(Language::CHANGE, [&](const std::string&) { ++a; d.removeEventListener(idA); });
    d.addEventListener(Language::CHANGE, [&](const std::string&) { ++b; });
    Language::setLang("_en");
    Language::setLang("_en");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST_F(LanguageTest, LookupsAndPlaceholders) {
    EXPECT_EQ(Language::getStringByID("PLAY"), "MISSING ID: PLAY");  // before detect()
    struct Case { std::string lang, id, text; };
    // A text missing from one table is not borrowed from another: PHOTONS is in the French table,
    // yet German shows the placeholder. Id and text may also differ, as SFX and SOUND do.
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
        Language::setLang(c.lang);
        EXPECT_EQ(Language::getStringByID(c.id), c.text) << c.lang << " " << c.id;
    }
    Language::setLang("_fr");
    // Only checks that a text exists, without tying the test to the French wording.
    EXPECT_NE(Language::getStringByID("UI_IOR_of_FRESNEL").rfind("MISSING ID: ", 0), 0u);
}

TEST_F(LanguageTest, AnEmptyTextShowsThePlaceholder) {
    ASSERT_TRUE(Language::loadTable("_en", R"({"PLAY": "", "BACK": "BACK"})"));
    Language::setLang("_en");
    EXPECT_EQ(Language::getStringByID("PLAY"), "MISSING ID: PLAY");
    EXPECT_EQ(Language::getStringByID("BACK"), "BACK");
    EXPECT_EQ(Language::getStringByID("OPTIONS"), "MISSING ID: OPTIONS");  // the table was replaced
}

TEST_F(LanguageTest, BrokenTablesAreRefused) {
    // Empty input, an array, a value that is no string, an object without its closing brace, and
    // null, which is valid JSON but no object.
    for (const char* bad : {"", "[1,2]", R"({"PLAY": 3})", "{\"PLAY\": \"x\"", "null"})
        EXPECT_FALSE(Language::loadTable("_en", bad)) << bad;
    Language::setLang("_en");
    EXPECT_EQ(Language::getStringByID("PLAY"), "PLAY");  // the loaded table is untouched
}

TEST_F(LanguageTest, TheWebPageComesFromTheSetting) {
    Language::setWebPage("https://example.org/game");
    Language::setLang("_en");
    // The address stands four times in this text, so every token has to be replaced and not just
    // the first.
    EXPECT_EQ(Language::getStringByID("SOCIAL_MESSAGE_HTML"),
              "Check out <a href=\"https://example.org/game\">Lumora</a> - the frenziest light-beamed puzzle-solving "
              "videogame which pushes your logic skills to the limit!<a href=\"https://example.org/game\">Download at "
              "https://example.org/game</a>");
    for (const auto& lang : Language::all()) {
        Language::setLang(lang);
        const std::string html = Language::getStringByID("SOCIAL_MESSAGE_HTML");
        EXPECT_EQ(html.find(Language::WEB_PAGE_TOKEN), std::string::npos) << lang;
        // Needed beside the check above, which a text that never held the token would pass as
        // well.
        EXPECT_NE(html.find("https://example.org/game</a>"), std::string::npos) << lang;
    }
}

TEST_F(LanguageTest, AMissingTableDirectoryLeavesPlaceholders) {
    // Drops the tables SetUp loaded, which would otherwise still answer the lookup.
    Language::reset();
    EXPECT_EQ(Language::loadTables("no/such/dir"), 0);
    EXPECT_TRUE(traces.has("STRING TABLE NOT LOADED: strings_en.json"));
    Language::detect({"en"});
    EXPECT_EQ(Language::getStringByID("PLAY"), "MISSING ID: PLAY");
}

}  // namespace
}  // namespace lumora
