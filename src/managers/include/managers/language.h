#pragma once
// Every text the game shows, in seven languages. Screens hold string IDs and
// ask their session's Language for the text of an ID; they redraw on its
// "change" event. The tables are read from strings_<lang>.json at start.
#include <array>
#include <functional>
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

// The texts of every language, ID + suffix -> text. Read once and never
// changed after, so sessions may share one.
using StringTables = std::unordered_map<std::string, std::string>;

// One session's language: which one it shows, the tables it reads, and who
// redraws on a change. The list of languages and the helpers about them are
// the same for every session and stay static.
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

    // No tables and no language until loadTables() and detect(); tables
    // given here are shared with whoever else holds them.
    explicit Language(std::shared_ptr<const StringTables> tables = nullptr);
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

    // Unset ("") until detect() or setLang().
    const std::string& current() const { return current_; }
    std::string font() const { return fontFor(current_); }

    // preferred: the device's preferred languages, first choice first (or
    // just the system language). Only the first entry counts.
    void detect(const std::vector<std::string>& preferred);
    // Every call tells the listeners, the same language again included.
    void setLang(const std::string& suffix);
    std::string getStringByID(const std::string& id) const;

    // The "change" event, after current() has moved.
    EventSource& events() { return events_; }
    ListenerId onChange(std::function<void()> fn);
    void removeListener(ListenerId id);

    // Reads the seven tables from dir; a missing or broken file is traced and
    // leaves that language without texts. Returns how many tables loaded.
    int loadTables(const std::string& dir);
    // One table from its JSON text (ID -> text); false when it is not such an
    // object. Replaces earlier texts of that language, in this session only.
    bool loadTable(const std::string& suffix, const std::string& jsonText);
    // What another session may share instead of reading the files again.
    std::shared_ptr<const StringTables> tables() const { return tables_; }
    // How many IDs a language has a text for.
    int countIDs(const std::string& suffix) const;
    // The IDs of a language, sorted.
    std::vector<std::string> ids(const std::string& suffix) const;

    // The address that replaces WEB_PAGE_TOKEN: the build setting unless
    // overridden here.
    std::string webPage() const;
    void setWebPage(const std::string& address) { webPage_ = address; }

private:
    std::string current_;
    std::shared_ptr<const StringTables> tables_;
    EventSource events_;
    std::string webPage_;
};

}  // namespace lumora
