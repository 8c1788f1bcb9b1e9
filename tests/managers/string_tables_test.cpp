// The committed string tables: which IDs each language has, the shapes of the
// composed texts, capitals and lengths of button labels, and (once the fonts
// are built) that every character has a glyph in the language's font.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "managers/language.h"

namespace lumora {
namespace {

using Table = std::map<std::string, std::string>;

// A missing or empty file gives an empty string, which parse() rejects by throwing, and
// get<Table>() throws if a value is not a string. kAdded also calls this while it is initialised,
// before main(), where a throw ends the program before a test has run.
Table readTable(const std::string& lang) {
    std::ifstream in(std::string(LUMORA_TEST_STRINGS_DIR) + "/strings_" + lang + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return nlohmann::json::parse(s.str()).get<Table>();
}

std::set<std::string> keys(const Table& t) {
    std::set<std::string> k;
    for (const auto& [id, text] : t) k.insert(id);
    return k;
}

// Decodes UTF-8 so that tests compare characters, not bytes. The lead byte gives the length n, and
// the bytes after it add six bits apiece: C3 A9 has n = 2, 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 =
// 0xE9. The input must be well-formed; the JSON parser refuses table texts that are not.
std::vector<std::uint32_t> codePoints(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        std::uint32_t cp = n == 1 ? b : b & (0x3F >> (n - 1));
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// The tables' names ("ru" for strings_ru.json), one per row of LANGUAGES.
const std::vector<std::string> kLangs = [] {
    std::vector<std::string> out;
    for (const LanguageRow& r : LANGUAGES) out.emplace_back(r.suffix.substr(1));
    return out;
}();

// Expects a name from kLangs, because the row found is dereferenced without a test.
const LanguageRow& rowOf(const std::string& lang) { return *Language::row("_" + lang); }

const std::set<std::string> kFrenchOnly = {"UI_IOR_of_FRESNEL", "UI_IOR_of_FRESNELMIRROR", "UI_Separator_of_PRISM"};

// The texts that German, Dutch, Polish and Chinese do not have.
std::set<std::string> lackingIn99() {
    // A set drops repeats, so an ID typed twice would show as a count below the 56 asserted later.
    // English has 155 base IDs, and 155 - 56 = 99 remain for these four languages.
    std::set<std::string> ids = {
        "PHOTONS", "DEGREES", "RADIANS", "PPS",
        "COLORFILTER", "DIRECTOR", "EMITTER", "LENS", "LENSMIRROR", "LUMINOPHORE", "MAGNET", "MIRROR",
        "MODERATOR", "MODERATOR_2", "PRISM", "RECEIVER", "ROUNDBLACKBODY", "SEGMENTBLACKBODY", "STABILISATOR",
        "UI_Mover", "UI_Scaler", "UI_Rotator", "UI_ColorPicker4", "UI_ColorPicker3", "UI_Diffuser", "UI_Flux",
        "UI_Force_of_EMITTER", "UI_Force_of_STABILISATOR", "UI_Force_of_MODERATOR", "UI_Force_of_MAGNET",
        "UI_Concentrator", "UI_EmittingWidth", "UI_BackBlack", "UI_OneWayBlackBack", "UI_IOR_of_LENS",
        "UI_IOR_of_LENSMIRROR", "UI_IOR_of_PRISM", "UI_Separator", "UI_Overloadable", "UI_TargetEnergy",
        "UI_EnergySens", "UI_Transparent",
        "MODE", "RED", "GREEN", "BLUE", "WHITE", "BACK_1", "BACK_2", "BACK_3", "MODE_DIRECTOR", "MODE_CONCENTRATOR",
        "AWARD_0", "AWARD_6", "AWARD_7", "AWARD_8"};
    return ids;
}

// Every ID some screen shows.
const std::vector<std::string> kShown = {
    "LANGUAGE", "PLAY", "ABOUT", "LEVELSELECT", "OPTIONS", "PROFILES", "PROFILE", "LEVELPACK", "MUSIC", "SFX",
    "RESETPROGRESS", "AREYOUSURE", "OFF", "YES", "NO", "BACK", "PROCEED", "CREDITS",
    "LEVELPACK_0", "LEVELPACK_1", "LEVELPACK_2", "LEVELPACK_3", "LEVELPACK_4", "LEVELPACK_5", "LEVELPACK_6",
    "LEVELPACK_7", "LEVELPACK_8", "LEVELPACK_9", "LEVELPACK_10", "SKIPTUTORIAL", "GREETINGS_1", "GREETINGS_2",
    "TUT_BASICS_0", "TUT_BASICS_1", "TUT_BASICS_2", "TUT_BASICS_3", "TUT_BASICS_4", "TUT_BASICS_5", "TUT_BASICS_6",
    "TUT_BASICS_7", "TUT_BASICS_8", "TUT_BASICS_9", "TUT_BASICS_10", "TUT_BASICS_11", "TUT_BASICS_12",
    "TUT_BASICS_13", "TUT_BASICS_13_2", "TUT_BASICS_14", "TUT_BASICS_15", "TUT_BASICS_16", "TUT_BASICS_17",
    "TUT_BASICS_18", "RATE", "RATE_GAME", "LATER", "SHARE", "FACEBOOK", "TWITTER", "SINAWEIBO", "SOCIAL_APP",
    "SOCIAL_TITLE", "SOCIAL_MESSAGE", "SOCIAL_MESSAGE_HTML"};

// Running text is exempt from the capitals and length rules for labels. SOCIAL_APP shares a prefix
// with such texts but is still held to the rules.
bool isSentenceText(const std::string& id) {
    // rfind(prefix, 0) can match only at position 0, so this asks whether the ID starts with the
    // prefix.
    return id.rfind("TUT_", 0) == 0 || id.rfind("GREETINGS_", 0) == 0 || id == "ENDTUTORIAL" || id.rfind("WEB_", 0) == 0 ||
           (id.rfind("SOCIAL_", 0) == 0 && id != "SOCIAL_APP");
}

// The tables are read once and shared by the whole suite, so a test that changes them must work on
// a copy. operator[] creates an empty table for an unknown language, while at() throws for a
// missing ID.
class StringTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const auto& l : kLangs) tables[l] = readTable(l);
    }
    static inline std::map<std::string, Table> tables;
};

// IDs the game added beyond the base table, in all seven languages.
// (WEB_: the browser page's own messages, shown before the game loads.)
const std::set<std::string> kAdded = [] {
    // The EDITOR_ IDs are taken from the English table, so a new editor text there is at once
    // demanded of the other languages. An EDITOR_ text that English lacks is not in this set; it
    // stays in its language's base table and fails the comparison of IDs.
    std::set<std::string> ids = {"SYMBOLS", "WEB_NO_WEBGL", "WEB_LOAD_FAILED", "NOTICE_SECOND_COPY", "NOTICE_SAVE_FAILED",
                                 "NOTICE_LINK_DAMAGED", "NOTICE_LEVEL_FILE_REFUSED", "MY_LEVELS", "MY_LEVELS_EMPTY",
                                 "MY_LEVELS_PASSED", "UNDO_MOVE", "RESET_ATTEMPT"};
    // The level editor's texts: every one English has.
    for (const auto& [id, text] : readTable("en"))
        if (id.rfind("EDITOR_", 0) == 0) ids.insert(id);
    return ids;
}();

// Expected sets are derived from the English one and compared whole, so a surplus ID fails as well
// as a missing one. The fixed counts catch an ID lost from all languages alike, which would leave
// the sets equal.
TEST_F(StringTables, EachLanguageHasExactlyItsIDs) {
    for (const auto& l : kLangs)
        for (const auto& id : kAdded) EXPECT_TRUE(tables[l].count(id)) << l << " lacks " << id;
    // The base table without them.
    auto base = tables;
    // Works on the copy, leaving the shared tables whole for other tests. Erasing an absent ID
    // does nothing.
    for (auto& [l, t] : base)
        for (const auto& id : kAdded) t.erase(id);
    const auto en = keys(base["en"]);
    EXPECT_EQ(en.size(), 155u);

    auto ru = en;
    ru.erase("AWARD_7");
    ru.erase("AWARD_8");
    EXPECT_EQ(keys(base["ru"]), ru);
    EXPECT_EQ(base["ru"].size(), 153u);

    auto fr = en;
    for (const char* id : {"DONE", "UI_IOR_of_LENS", "UI_IOR_of_LENSMIRROR", "UI_Separator", "AWARD_7", "AWARD_8"})
        fr.erase(id);
    // 155 - 6 = 149 holds only if all six IDs were in English; erase() says nothing about a
    // misspelt one.
    EXPECT_EQ(fr.size(), 149u);
    fr.insert(kFrenchOnly.begin(), kFrenchOnly.end());
    EXPECT_EQ(keys(base["fr"]), fr);

    const auto lacking = lackingIn99();
    ASSERT_EQ(lacking.size(), 56u);
    std::set<std::string> rest;
    for (const auto& id : en)
        if (!lacking.count(id)) rest.insert(id);
    for (const char* l : {"de", "nl", "pl", "ch"}) {
        EXPECT_EQ(keys(base[l]), rest) << l;
        EXPECT_EQ(base[l].size(), 99u) << l;
    }
}

TEST_F(StringTables, NoTextIsEmptyAndEveryShownIDHasOne) {
    for (const auto& l : kLangs) {
        for (const auto& [id, text] : tables[l]) EXPECT_FALSE(text.empty()) << l << " " << id;
        for (const auto& id : kShown) EXPECT_TRUE(tables[l].count(id)) << l << " lacks " << id;
    }
}

TEST_F(StringTables, EnglishTextsStandAsWritten) {
    const Table& en = tables["en"];
    const std::pair<const char*, const char*> samples[] = {
        {"ABOUT", "CREDITS"},
        {"SFX", "SOUND"},
        {"ADD", "ADD A DEVICE"},
        {"UI_EnergySens", "SPEED SENSIVE"},
        {"BACK_2", "ADSORBING"},
        {"AWARD_1", "LEVEL PACK «%LEVELPACK%» PASSED"},
        {"GREETINGS_2", "And I am Rizav. Together we will guide you though the tutorial."},
        {"TUT_BASICS_1", "Here you go! Receiver gets enought light now. Tap the Proceed button to go to the next level."},
        {"TUT_BASICS_2", "It looks like this Emitter is misplaced. Move it to the right position, so the light ingites the Receiver!"},
        {"SOCIAL_MESSAGE", "Check out Lumora - the frenziest light-beamed puzzle-solving videogame which pushes your logic skills to the limit!"},
        {"FOIL_BADGE", "CORONA"},
    };
    for (const auto& [id, text] : samples) EXPECT_EQ(en.at(id), text) << id;
}

TEST_F(StringTables, CreditsAreSectionsOfHeadingAndName) {
    // Splits at empty lines, starting with one open section: "A:\nB\n\nC:\nD" gives {A:, B} and
    // {C:, D}. Two empty lines in a row leave an empty section, which the size check below
    // catches. One line break at the end adds nothing.
    auto sections = [](const std::string& text) {
        std::vector<std::vector<std::string>> out(1);
        std::stringstream s(text);
        for (std::string line; std::getline(s, line);) {
            if (line.empty()) out.emplace_back();
            else out.back().push_back(line);
        }
        return out;
    };
    const auto en = sections(tables["en"].at("CREDITS"));
    ASSERT_EQ(en.size(), 3u);
    EXPECT_EQ(en[0][0], "CODE, GRAPHICS, SOUND:");
    EXPECT_EQ(en[1][0], "MUSIC:");
    EXPECT_EQ(en[2][0], "TRANSLATION:");
    for (const auto& l : kLangs) {
        const auto secs = sections(tables[l].at("CREDITS"));
        EXPECT_TRUE(secs.size() == 2 || secs.size() == 3) << l;
        for (const auto& sec : secs) {
            // Fatal, because an empty section has no sec[0] for the next check to read.
            ASSERT_EQ(sec.size(), 2u) << l;
            // The full-width colon takes several bytes in UTF-8, so back() cannot match it and
            // ends_with() compares the whole sequence.
            EXPECT_EQ(sec[0].back() == ':' || sec[0].ends_with("："), true) << l << " " << sec[0];
        }
    }
}

// Line breaks and dashes as each language sets them: the social messages
// use the language's own dash (never " - "), a spaced dash is tied to the
// word before it by a no-break space so it never starts a line, and a
// Polish one-letter word (z, w, i, a, o, u) is tied to the next word.
TEST_F(StringTables, LineBreaksAndDashesFollowEachLanguage) {
    const std::string nbsp = "\u00a0";
    struct Case {
        std::string lang, dash;
        bool oneLetterWordsTied;
    };
    // English has no row here, so its " - " is not held to these rules. Chinese sets a double em
    // dash without spaces.
    const Case cases[] = {
        {"ru", nbsp + "\u2014 ", false}, {"fr", nbsp + "\u2013 ", false}, {"de", nbsp + "\u2013 ", false},
        {"nl", nbsp + "\u2013 ", false}, {"pl", nbsp + "\u2013 ", true},  {"ch", "\u2014\u2014", false},
    };
    for (const Case& c : cases) {
        for (const char* id : {"SOCIAL_MESSAGE", "SOCIAL_MESSAGE_HTML"})
            EXPECT_NE(tables[c.lang].at(id).find(c.dash), std::string::npos) << c.lang << " " << id;
        for (const auto& [id, text] : tables[c.lang]) {
            EXPECT_EQ(text.find(" - "), std::string::npos) << c.lang << " " << id << ": a hyphen for a dash";
            // Both patterns begin with an ordinary space. A no-break space is another character,
            // so a dash tied to the word before it is not found and passes.
            for (const char* dash : {" \u2013", " \u2014"})
                EXPECT_EQ(text.find(dash), std::string::npos) << c.lang << " " << id << ": a dash may start a line";
            if (!c.oneLetterWordsTied) continue;
            const std::vector<std::uint32_t> cps = codePoints(text);
            // From U+00C0 up everything but the signs × and ÷ counts as a letter. The last "a" of
            // "była" is therefore not a word of its own, as the "ł" before it is U+0142.
            auto letter = [](std::uint32_t cp) {
                return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp != 0xD7 && cp != 0xF7);
            };
            // Keeps cps[i + 1] in range. For an empty text size() - 1 would wrap round; this form
            // simply makes no pass.
            for (std::size_t i = 0; i + 1 < cps.size(); ++i) {
                const std::uint32_t w = cps[i] | 0x20;  // lower case
                // A one-letter word opens the text or follows a non-letter. The no-break space,
                // U+00A0, lies below U+00C0 and counts as a non-letter, so in "i w domu" the "w"
                // is still checked when "i" is already tied to it.
                const bool oneLetter = (w == 'a' || w == 'i' || w == 'o' || w == 'u' || w == 'w' || w == 'z') &&
                                       (i == 0 || (!letter(cps[i - 1]) && cps[i - 1] != '<'));  // not "<a href"
                EXPECT_FALSE(oneLetter && cps[i + 1] == ' ')
                    << c.lang << " " << id << ": \"" << char(cps[i]) << "\" may end a line";
            }
        }
    }
    // English stays as written.
    EXPECT_NE(tables["en"].at("SOCIAL_MESSAGE").find("Lumora - the frenziest"), std::string::npos);
}

TEST_F(StringTables, SocialHtmlHasTwoLinksToTheWebPage) {
    const std::string token = "%WEBPAGE%";
    const std::string link = "<a href=\"" + token + "\">";
    EXPECT_EQ(tables["en"].at("SOCIAL_MESSAGE_HTML"),
              "Check out " + link + "Lumora</a>" +
                  " - the frenziest light-beamed puzzle-solving videogame which pushes your logic skills to the limit!" +
                  link + "Download at " + token + "</a>");
    for (const auto& l : kLangs) {
        const std::string html = tables[l].at("SOCIAL_MESSAGE_HTML");
        const auto first = html.find(link + "Lumora</a>");
        ASSERT_NE(first, std::string::npos) << l;
        // Starts one past the first hit, or find() would return the same link again.
        const auto second = html.find(link, first + 1);
        ASSERT_NE(second, std::string::npos) << l;
        EXPECT_NE(html[second - 1], ' ') << l;  // no space before the second link
        EXPECT_TRUE(html.ends_with(token + "</a>")) << l;
        EXPECT_EQ(html.find('\n'), std::string::npos) << l;
    }
}

// Lower-case letters of the scripts the tables use.
bool isLowerLetter(std::uint32_t cp) {
    // The ranges are a fixed list, not a Unicode look-up. A small letter outside them passes as a
    // capital, so a language with new letters needs them added here.
    if (cp >= 'a' && cp <= 'z') return true;
    // ß (U+00DF) counts as a small letter, so a label cannot contain it. U+00F7 is the division
    // sign, standing among the letters.
    if (cp >= 0xDF && cp <= 0xFF && cp != 0xF7) return true;
    if (cp >= 0x0430 && cp <= 0x045F) return true;
    // Polish small letters beyond the range above, and œ. Capitals and small letters alternate in
    // this block, so a single range would take in capitals too.
    for (std::uint32_t c : {0x0105u, 0x0107u, 0x0119u, 0x0142u, 0x0144u, 0x015Bu, 0x017Au, 0x017Cu, 0x0153u})
        if (cp == c) return true;
    return false;
}

// The two rules differ in reach: capitals are required of all labels in a table, the length limit
// applies only to IDs in kShown.
TEST_F(StringTables, LabelsAreInCapitalsAndFitTheirButtons) {
    const Table& en = tables["en"];
    for (const auto& l : kLangs) {
        for (const auto& [id, text] : tables[l]) {
            if (isSentenceText(id)) continue;
            for (std::uint32_t cp : codePoints(text)) EXPECT_FALSE(isLowerLetter(cp)) << l << " " << id << ": " << text;
        }
        for (const auto& id : kShown) {
            if (isSentenceText(id) || id == "CREDITS") continue;
            // OFF is shown only inside the volume labels ("MUSIC: OFF"): measure those.
            const std::vector<std::string> shownAs =
                id == "OFF" ? std::vector<std::string>{"MUSIC", "SFX"} : std::vector<std::string>{""};
            for (const std::string& label : shownAs) {
                // Both languages are measured in the composed form. Against "OFF" alone a
                // translation could have 6 characters (1.6 * 3 + 2 = 6.8); against "MUSIC: OFF"
                // the whole label may have 18.
                auto shown = [&](const Table& t) { return label.empty() ? t.at(id) : t.at(label) + ": " + t.at(id); };
                const double enLen = double(codePoints(shown(en)).size());
                const double len = double(codePoints(shown(tables[l])).size());
                // The + 2 gives short words some room. ABOUT reads "CREDITS" in English, 7
                // characters: 1.6 * 7 + 2 = 13.2, so 13 pass and 14 fail.
                EXPECT_LE(len, 1.6 * enLen + 2) << l << " " << id << ": " << shown(tables[l]);
            }
        }
    }
}

TEST_F(StringTables, TutorialTextsKeepTheCharacterNames) {
    for (const auto& l : kLangs) {
        if (l == "ru") continue;  // Cyrillic writes them as Квантус and Ризав
        EXPECT_NE(tables[l].at("GREETINGS_1").find("Quantus"), std::string::npos) << l;
        EXPECT_NE(tables[l].at("GREETINGS_2").find("Rizav"), std::string::npos) << l;
    }
    EXPECT_NE(tables["ru"].at("GREETINGS_1").find("Квантус"), std::string::npos);
    EXPECT_NE(tables["ru"].at("GREETINGS_2").find("Ризав"), std::string::npos);
}

TEST_F(StringTables, PlaceholdersSurviveTranslation) {
    for (const auto& l : kLangs)
        for (const char* id : {"AWARD_1", "AWARD_2"})
            if (tables[l].count(id)) {
                const std::string token = std::string(id) == "AWARD_1" ? "%LEVELPACK%" : "%TOTALPHOTONS%";
                EXPECT_NE(tables[l].at(id).find(token), std::string::npos) << l << " " << id;
            }
}

TEST_F(StringTables, EveryCharacterHasAGlyphInItsFont) {
    const std::string dir = LUMORA_TEST_FONTS_DIR;
    for (const std::string& font : Language::fonts()) {
        // GTEST_SKIP leaves the test at once, before glyphs() would try to parse a missing file.
        // One absent font skips the check for all languages.
        if (!std::filesystem::exists(dir + "/" + font + ".json")) GTEST_SKIP() << "fonts not built yet";
    }
    auto glyphs = [&](const std::string& file) {
        std::ifstream in(dir + "/" + file);
        std::stringstream s;
        s << in.rdbuf();
        const nlohmann::json font = nlohmann::json::parse(s.str());
        std::set<std::uint32_t> out;
        // The keys are decimal code points written as text: "1046" stands for U+0416.
        for (const auto& [code, glyph] : font.at("chars").items()) out.insert(std::uint32_t(std::stoul(code)));
        return out;
    };
    std::map<std::string, std::set<std::uint32_t>> fonts;
    for (const std::string& f : Language::fonts()) fonts[f] = glyphs(f + ".json");
    for (const auto& l : kLangs) {
        // A font name that Language::fonts() does not list would give an empty set here, and the
        // language's characters would be reported as missing.
        const auto& font = fonts[std::string(rowOf(l).font)];
        std::set<std::uint32_t> missing;
        // Codes below 0x20 are passed over, since the line breaks in texts such as CREDITS need no
        // glyph. The no-break space is U+00A0 and does need one.
        for (const auto& [id, text] : tables[l])
            for (std::uint32_t cp : codePoints(text))
                if (cp >= 0x20 && !font.count(cp)) missing.insert(cp);
        std::string list;
        for (auto cp : missing) list += " U+" + std::to_string(cp);
        EXPECT_TRUE(missing.empty()) << l << " lacks glyphs (decimal):" << list;
    }
}

// A language is one row of LANGUAGES and its table: walk the rows so a new
// one that lacks its table, a shown text, its font or its flag fails here.
TEST_F(StringTables, EveryLanguageRowHasItsTableFontAndFlag) {
    std::ifstream names(LUMORA_TEST_ART_NAMES);
    ASSERT_TRUE(names) << LUMORA_TEST_ART_NAMES;
    std::set<std::string> frames, artFonts;  // glyph pages count as frames
    for (std::string line; std::getline(names, line);) {
        std::istringstream in(line);
        std::string kind, atlas, name;
        in >> kind;
        // && stops at the wrong kind before reading on, so on a "font" line the name is still
        // unread for the next condition.
        if ((kind == "frame" || kind == "page") && in >> atlas >> name) frames.insert(name);
        if (kind == "font" && in >> name) artFonts.insert(name);
    }
    const std::string fontsDir = LUMORA_TEST_FONTS_DIR;
    // Without this directory the font files are not asked for, but the glyph page and font entry
    // must still be in the art names. Once it exists, one missing font file fails.
    const bool fontsBuilt = std::filesystem::exists(fontsDir);
    std::set<std::string_view> suffixes, codes, flags;
    for (const LanguageRow& r : LANGUAGES) {
        SCOPED_TRACE(std::string(r.suffix));
        // insert() returns false in second for a value already present, which catches a copied row
        // that kept its old suffix.
        EXPECT_TRUE(suffixes.insert(r.suffix).second) << "twice";
        EXPECT_TRUE(codes.insert(r.deviceCode).second) << "device code twice";
        EXPECT_TRUE(flags.insert(r.flag).second) << "flag twice";
        // An underscore and two characters, as in "_ru". Fatal because suffix[0] is read next.
        ASSERT_EQ(r.suffix.size(), 3u);
        EXPECT_EQ(r.suffix[0], '_');
        EXPECT_EQ(r.deviceCode.size(), 2u);
        EXPECT_FALSE(r.name.empty());
        const std::string table = std::string(LUMORA_TEST_STRINGS_DIR) + "/" + Language::tableFileName(std::string(r.suffix));
        ASSERT_TRUE(std::filesystem::exists(table)) << table;
        const Table& t = tables[std::string(r.suffix.substr(1))];
        for (const auto& id : kShown) EXPECT_TRUE(t.count(id)) << "lacks " << id;
        for (const auto& id : kAdded) EXPECT_TRUE(t.count(id)) << "lacks " << id;
        EXPECT_TRUE(frames.count(std::string(r.flag))) << "no flag frame " << r.flag;
        EXPECT_TRUE(frames.count(std::string(r.font))) << "no glyph page " << r.font;
        EXPECT_TRUE(artFonts.count(std::string(r.font))) << "font not in the art " << r.font;
        if (fontsBuilt) {
            EXPECT_TRUE(std::filesystem::exists(fontsDir + "/" + std::string(r.font) + ".json")) << r.font;
        }
        EXPECT_EQ(Language::fontFor(std::string(r.suffix)), r.font);
    }
    EXPECT_EQ(Language::all().size(), LANGUAGES.size());
    // The code's named languages are rows.
    for (const std::string* s : {&Language::LANG_EN, &Language::LANG_RU, &Language::LANG_FR, &Language::LANG_DE,
                                 &Language::LANG_NL, &Language::LANG_PL, &Language::LANG_CH})
        EXPECT_TRUE(Language::isKnown(*s)) << *s;
}

}  // namespace
}  // namespace lumora
