#pragma once
// Every text the game shows, in seven languages. Screens hold string IDs and
// ask for the text of an ID in the current language; they redraw on the
// "change" event. The tables are read from strings_<lang>.json at start.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "managers/event_source.h"

namespace lumora {

// One language of the game. Every list of languages (the tables loaded, the
// detection, the fonts, the options screen's flags, what --lang takes) is
// built from LANGUAGES: a new language is one row here and its table
// assets/strings/strings<suffix>.json (and its flag frame in the art).
struct LanguageRow {
    std::string_view suffix;      // "_ru": names its table and is what the progress keeps
    std::string_view name;        // in its own words: "Русский"
    std::string_view font;        // the bitmap font of text buttons and the credits
    std::string_view deviceCode;  // the device's language code detect() takes it for: "ru"
    std::string_view flag;        // its flag's frame in the options screen
};

// In the order of the flag row; the first is the one a device of any other
// language gets.
inline constexpr std::array<LanguageRow, 7> LANGUAGES = {{
    {"_en", "English", "gothic", "en", "en0000"},
    {"_ru", "Русский", "gothic", "ru", "ru0000"},
    {"_fr", "Français", "gothic", "fr", "fr0000"},
    {"_de", "Deutsch", "gothic", "de", "de0000"},
    {"_ch", "中文", "gothic_ch", "zh", "ch0000"},
    {"_pl", "Polski", "gothic", "pl", "pl0000"},
    {"_nl", "Nederlands", "gothic", "nl", "nl0000"},
}};

class Language {
public:
    static inline const std::string LANG_EN = "_en";
    static inline const std::string LANG_RU = "_ru";
    static inline const std::string LANG_FR = "_fr";
    static inline const std::string LANG_DE = "_de";
    static inline const std::string LANG_NL = "_nl";
    static inline const std::string LANG_PL = "_pl";
    static inline const std::string LANG_CH = "_ch";
    static inline const std::string CHANGE = "change";
    static inline const std::string MISSING = "MISSING ID: ";
    // Stands in the social HTML texts for the game's web page address, which
    // is a build setting and never part of a table.
    static inline const std::string WEB_PAGE_TOKEN = "%WEBPAGE%";

    // The suffixes of LANGUAGES, in its order.
    static const std::vector<std::string>& all();
    static bool isKnown(const std::string& suffix);
    // The row of a suffix; nullptr for one that is not a language.
    static const LanguageRow* row(const std::string& suffix);
    // Every font the languages use, each once, in the order of LANGUAGES.
    static std::vector<std::string> fonts();
    // "_en _ru ...": for messages that list what is accepted.
    static std::string suffixList();
    // File name of a language's table: "_ru" -> "strings_ru.json".
    static std::string tableFileName(const std::string& suffix);
    // Bitmap font of text buttons and the credits: "gothic", "gothic_ch".
    static std::string fontFor(const std::string& suffix);
    static std::string font() { return fontFor(currentLang); }

    // Unset ("") until detect() runs.
    static inline std::string currentLang;
    static inline std::unique_ptr<EventSource> eventDispatcher;

    static void init();
    // preferred: the device's preferred languages, first choice first (or
    // just the system language). Only the first entry counts.
    static void detect(const std::vector<std::string>& preferred);
    static void setLang(const std::string& suffix);
    static std::string getStringByID(const std::string& id);

    // Reads the seven tables from dir; a missing or broken file is traced and
    // leaves that language without texts. Returns how many tables loaded.
    static int loadTables(const std::string& dir);
    // One table from its JSON text (ID -> text); false when it is not such an
    // object. Replaces earlier texts of that language.
    static bool loadTable(const std::string& suffix, const std::string& jsonText);
    // How many IDs a language has a text for.
    static int countIDs(const std::string& suffix);
    // The IDs of a language, sorted.
    static std::vector<std::string> ids(const std::string& suffix);

    // The address that replaces WEB_PAGE_TOKEN: the build setting unless
    // overridden here.
    static std::string webPage();
    static void setWebPage(const std::string& address) { webPage_ = address; }
    // Back to the state of a fresh start (no tables, no language, no
    // dispatcher); for tests.
    static void reset();

private:
    static inline std::unordered_map<std::string, std::string> table_;  // ID + suffix -> text
    static inline std::string webPage_;
};

}  // namespace lumora
