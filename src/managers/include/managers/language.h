#pragma once
// Every text the game shows, in seven languages. Screens hold string IDs and
// ask for the text of an ID in the current language; they redraw on the
// "change" event. The tables are read from strings_<lang>.json at start.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "managers/event_source.h"

namespace lumora {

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

    // The seven suffixes, in the order of the tables' file names.
    static const std::vector<std::string>& all();
    static bool isKnown(const std::string& suffix);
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
