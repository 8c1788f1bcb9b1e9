/*
 * Keeps the texts of all languages in one flat map, keyed by ID plus language suffix, and looks
 * them up for the language currently set. loadTables() reads one file per language and hands its
 * text to loadTable(), which builds a new map and swaps it in. detect() picks a language and goes
 * through setLang(), which tells the listeners. Until there are both a map and a language,
 * getStringByID() answers with the MISSING marker.
 */
#include "managers/language.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/trace.h"
#include "managers_settings.h"

namespace lumora {

const std::vector<std::string>& Language::all() {
    static const std::vector<std::string> langs = [] {
        std::vector<std::string> out;
        for (const LanguageRow& r : LANGUAGES) out.emplace_back(r.suffix);
        return out;
    }();
    return langs;
}

const LanguageRow* Language::row(const std::string& suffix) {
    for (const LanguageRow& r : LANGUAGES)
        if (r.suffix == suffix) return &r;
    return nullptr;
}

std::vector<std::string> Language::fonts() {
    std::vector<std::string> out;
    for (const LanguageRow& r : LANGUAGES)
        if (std::find(out.begin(), out.end(), r.font) == out.end()) out.emplace_back(r.font);
    return out;
}

std::string Language::suffixList() {
    std::string out;
    for (const LanguageRow& r : LANGUAGES) out += (out.empty() ? "" : " ") + std::string(r.suffix);
    return out;
}

bool Language::isKnown(const std::string& suffix) {
    const auto& a = all();
    return std::find(a.begin(), a.end(), suffix) != a.end();
}

std::string Language::tableFileName(const std::string& suffix) {
    return "strings" + suffix + ".json";
}

std::string Language::fontFor(const std::string& suffix) {
    const LanguageRow* r = row(suffix);
    // An unknown suffix, or "" before a language is set, gets the first row's font, "gothic".
    return std::string(r ? r->font : LANGUAGES.front().font);
}

Language::Language(std::shared_ptr<const StringTables> tables) : tables_(std::move(tables)) {}

std::string Language::webPage() const {
    return webPage_.empty() ? std::string(LUMORA_SETTING_WEB_PAGE) : webPage_;
}

void Language::detect(const std::vector<std::string>& preferred) {
    std::string code = preferred.empty() ? std::string() : preferred.front();
    // Only the first two letters count: "de-AT" and "DE" both end as "de". A code that no row has,
    // or an empty list, leaves the first language.
    code = code.substr(0, 2);
    for (char& c : code) c = char(std::tolower(static_cast<unsigned char>(c)));

    std::string lang(LANGUAGES.front().suffix);
    for (const LanguageRow& r : LANGUAGES)
        if (!code.empty() && r.deviceCode == code) lang = r.suffix;
    setLang(lang);
    trace("language detected: " + lang);
}

void Language::setLang(const std::string& suffix) {
    // Set before the dispatch, so that listeners asking for texts already get the new language.
    // The suffix is not checked here.
    current_ = suffix;
    events_.dispatchEvent(CHANGE);
}

ListenerId Language::onChange(std::function<void()> fn) {
    return events_.addEventListener(CHANGE, [fn = std::move(fn)](const std::string&) { fn(); });
}

void Language::removeListener(ListenerId id) {
    // 0 stands for no listener and is passed over.
    if (id) events_.removeEventListener(id);
}

std::string Language::getStringByID(const std::string& id) const {
    if (current_.empty() || !tables_) return MISSING + id;
    auto it = tables_->find(id + current_);
    // An empty text counts as missing, as it does in ids().
    if (it == tables_->end() || it->second.empty()) return MISSING + id;
    const std::string& text = it->second;
    if (text.find(WEB_PAGE_TOKEN) == std::string::npos) return text;
    std::string out;
    std::size_t from = 0;
    // With "a %WEBPAGE% b" the token is found at 2, "a " and the address are added, and the search
    // goes on from 11. The inserted address is never searched itself.
    for (std::size_t at; (at = text.find(WEB_PAGE_TOKEN, from)) != std::string::npos; from = at + WEB_PAGE_TOKEN.size())
        out += text.substr(from, at - from) + webPage();
    return out + text.substr(from);
}

bool Language::loadTable(const std::string& suffix, const std::string& jsonText) {
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object and
    // so fails the next check.
    nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
    if (!j.is_object()) return false;
    // All entries are checked before anything is replaced, so a refused table leaves the earlier
    // texts in place.
    for (const auto& [id, text] : j.items())
        if (!text.is_string()) return false;
    // A copy: tables shared with other sessions stay as they were.
    auto table = tables_ ? std::make_shared<StringTables>(*tables_) : std::make_shared<StringTables>();
    // Without this, IDs absent from the new table would keep their old texts.
    std::erase_if(*table, [&](const auto& kv) {
        return kv.first.size() > suffix.size() && kv.first.ends_with(suffix);
    });
    for (const auto& [id, text] : j.items()) (*table)[id + suffix] = text.get<std::string>();
    // No change event is sent here; listeners hear only of setLang().
    tables_ = std::move(table);
    return true;
}

int Language::loadTables(const std::string& dir) {
    int loaded = 0;
    for (const auto& lang : all()) {
        const std::string path = dir + "/" + tableFileName(lang);
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (in && loadTable(lang, text.str())) ++loaded;
        else trace("STRING TABLE NOT LOADED: " + tableFileName(lang));
    }
    return loaded;
}

std::vector<std::string> Language::ids(const std::string& suffix) const {
    std::vector<std::string> out;
    if (!tables_) return out;
    for (const auto& [key, text] : *tables_)
        if (key.size() > suffix.size() && key.ends_with(suffix) && !text.empty())
            out.push_back(key.substr(0, key.size() - suffix.size()));
    // The map has no order of its own.
    std::sort(out.begin(), out.end());
    return out;
}

int Language::countIDs(const std::string& suffix) const {
    return int(ids(suffix).size());
}

}  // namespace lumora
