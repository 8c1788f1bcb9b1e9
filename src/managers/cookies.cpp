/*
 * Keeps the player's settings and progress as one scrambled JSON text in the Storage. saved_ holds
 * that whole object with a record per profile, while the active profile lives in the public
 * fields; applyRecord copies a record into them and buildRecord copies them back, so the active
 * record in saved_ lags until saveCookies runs. The constructor tidies the storage, decodes and
 * mends the text, then starts afresh or loads a profile, and sets a timer to save. A text that is
 * damaged or about to be replaced is copied to a backup key first.
 */
#include "managers/cookies.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "base/trace.h"
#include "managers/language.h"
#include "managers/scramble.h"

namespace lumora {

using nlohmann::json;

namespace {

// Accepts a whole number written as a float, such as 3.0, and refuses 3.5, infinities and NaN.
bool isIntegral(const json& v) {
    if (v.is_number_integer()) return true;
    if (!v.is_number_float()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && std::floor(d) == d;
}

// Takes each form in which the JSON library may hold a number: 7 and 7.0 give 7, while -1, 7.5 and
// 4294967296 give nothing.
std::optional<std::uint32_t> asUint32(const json& v) {
    // Must come before the signed test, since is_number_integer() is true for unsigned values as
    // well.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= 0xFFFFFFFFull) return std::uint32_t(u);
        return std::nullopt;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i >= 0 && i <= 0xFFFFFFFFll) return std::uint32_t(i);
        return std::nullopt;
    }
    if (isIntegral(v)) {
        const double d = v.get<double>();
        // The range is tested before the cast, because converting an out-of-range double to an
        // integer is undefined.
        if (d >= 0 && d <= 4294967295.0) return std::uint32_t(d);
    }
    return std::nullopt;
}

bool isBoolLists(const json& v) {
    if (!v.is_array()) return false;
    for (const auto& pack : v) {
        if (!pack.is_array()) return false;
        for (const auto& e : pack)
            if (!e.is_boolean()) return false;
    }
    return true;
}

// Needs a list of lists of Booleans, as isBoolLists tests or mendRecord leaves behind; get<bool>()
// throws on other types.
std::vector<std::vector<bool>> toLists(const json& v) {
    std::vector<std::vector<bool>> out;
    for (const auto& pack : v) {
        std::vector<bool> l;
        l.reserve(pack.size());
        for (const auto& e : pack) l.push_back(e.get<bool>());
        out.push_back(std::move(l));
    }
    return out;
}

// A field that is absent or null (what a NaN turns into) takes its default.
const json* field(const json& record, const char* key) {
    // The pointer leads into the record itself, so it is dead once that key is erased.
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) return nullptr;
    return &*it;
}

// A field of the wrong type is dropped, so it takes its default and the
// rest of the record stays; pack lists keep their good entries. Each repair
// is noted in `fixes`.
void mendRecord(json& r, const std::string& where, std::vector<std::string>& fixes) {
    // Erasing ends the life of the value that `v` points to, so callers must not read `v` after a
    // drop.
    auto drop = [&](const char* key, const char* why) {
        r.erase(key);
        fixes.push_back(where + " " + key + " " + why);
    };
    for (const char* key : {"rated", "fullscreen", "symbols"})
        if (const json* v = field(r, key); v && !v->is_boolean()) drop(key, "is not a Boolean");
    for (const char* key : {"mvolume", "svolume"})
        if (const json* v = field(r, key); v && !v->is_number()) drop(key, "is not a number");
    for (const char* key : {"levelsUnlocked", "levelsPassed", "levelsHinted"}) {
        const json* v = field(r, key);
        if (!v) continue;
        if (!v->is_array()) {
            drop(key, "is not a list");
            continue;
        }
        bool mended = false;
        // Repairs in place: a pack that is not a list becomes an empty one, which mendPackLists
        // later brings to length, and an entry that is not a Boolean becomes false. The key is
        // noted once, however many entries were wrong.
        for (json& pack : r[key]) {
            if (!pack.is_array()) {
                pack = json::array();
                mended = true;
                continue;
            }
            for (json& e : pack)
                if (!e.is_boolean()) e = false, mended = true;
        }
        if (mended) fixes.push_back(where + " " + key + " held entries that are not Booleans");
    }
    // Only the outer type is tested; the entries are carried along as they are.
    if (const json* v = field(r, "achievements"); v && !v->is_array()) drop("achievements", "is not a list");
    if (const json* v = field(r, "levelsByKey")) {
        if (!v->is_object()) {
            drop("levelsByKey", "is not an object");
        } else {
            // Rebuilds the object from what is usable instead of erasing while iterating. Keys
            // come in sorted order, so beyond MAX_KEYED_LEVELS it is the last in that order that
            // are left out.
            json kept = json::object();
            for (const auto& [key, e] : v->items()) {
                if (kept.size() >= Cookies::MAX_KEYED_LEVELS || key.empty() || key.size() > Cookies::MAX_LEVEL_KEY ||
                    !e.is_object())
                    continue;
                // Only the two known flags are copied, so {"passed": true, "x": 1} becomes
                // {"passed": true} and counts as a repair.
                json entry = json::object();
                for (const char* flag : {"passed", "hinted"})
                    if (auto it = e.find(flag); it != e.end() && it->is_boolean()) entry[flag] = *it;
                kept[key] = std::move(entry);
            }
            if (kept != *v) {
                r["levelsByKey"] = std::move(kept);
                fixes.push_back(where + " levelsByKey held entries that are not level records");
            }
        }
    }
    // applyRecord reads photonsEmitted without testing the conversion again, so a value that
    // asUint32 refuses must not get past here.
    for (const char* key : {"photonsEmitted", "hintsUsed"})
        if (const json* v = field(r, key); v && !asUint32(*v)) drop(key, "is not an unsigned 32-bit integer");
    if (const json* v = field(r, "toGrantAchievements")) {
        if (!v->is_array()) {
            drop("toGrantAchievements", "is not a list");
        } else {
            json& list = r["toGrantAchievements"];
            const std::size_t before = list.size();
            // The limit of 1e9 keeps each number within an int, to which applyRecord casts it.
            // Filtering only removes entries, so comparing the sizes is enough to tell whether
            // something was dropped.
            json kept = json::array();
            for (const json& e : list)
                if (isIntegral(e) && std::fabs(e.get<double>()) <= 1e9) kept.push_back(e);
            if (kept.size() != before) {
                list = std::move(kept);
                fixes.push_back(where + " toGrantAchievements held entries that are not award numbers");
            }
        }
    }
}

// Deepest nesting of lists and objects in a JSON text. Copying and writing a
// JSON value recurse once per level, so a stored text nested thousands deep
// would overflow the stack; nothing the game writes goes past four.
int nestingDepth(const std::string& text) {
    // Scans characters without parsing, as the depth must be known before a parser sees the text.
    // Brackets inside strings do not count: [{"a": "]["}] has depth 2.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char ch : text) {
        if (inString) {
            // A backslash hides the next character, so an escaped quote does not end the string
            // and an escaped backslash does not hide the quote after it.
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return deepest;
}

// A key twice in one object, which only a hand can write: the JSON reader
// keeps the last silently, so the store must see it to keep the text aside.
bool hasDuplicateKeys(const std::string& text) {
    // One set of keys for each object now open, innermost last. The same key in different objects
    // is fine: {"a": {"a": 1}} passes, while {"a": 1, "a": 2} is caught.
    std::vector<std::set<std::string>> open;
    bool twice = false;
    json::parser_callback_t cb = [&](int, json::parse_event_t ev, json& parsed) {
        if (ev == json::parse_event_t::object_start) open.emplace_back();
        else if (ev == json::parse_event_t::object_end && !open.empty()) open.pop_back();
        else if (ev == json::parse_event_t::key && !open.empty() && !open.back().insert(parsed.get<std::string>()).second)
            twice = true;
        return !twice;
    };
    // Only the callback's finding matters; the parsed value is thrown away, and exceptions are off
    // so that bad text does not throw here.
    const json scanned = json::parse(text, cb, false);
    (void)scanned;
    return twice;
}

}  // namespace

// Repairs the object in place and returns one note per repair; an empty list means that nothing
// was altered. Null values are left standing, as field() treats them as absent. After this, the
// fields that the loading code reads without a test have the types it expects.
std::vector<std::string> mendSavedObject(json& saved) {
    std::vector<std::string> fixes;
    if (!saved.is_object()) return {"not a JSON object"};
    auto drop = [&](const std::string& key, const std::string& why) {
        saved.erase(key);
        fixes.push_back(key + " " + why);
    };
    if (const json* v = field(saved, "init"); v && !v->is_boolean()) drop("init", "is not a Boolean");
    if (const json* v = field(saved, "language"); v && !v->is_string()) drop("language", "is not a string");
    if (const json* v = field(saved, "profileID"); v && !isIntegral(*v)) drop("profileID", "is not an integer");
    std::vector<std::string> known = {"init", "language", "profileID"};
    for (int p = 0; p < Cookies::TOTAL_PROFILES; ++p) {
        const std::string key = "profile" + std::to_string(p);
        known.push_back(key);
        // An absent profile is no fault here; loadCookies gives it defaults when it is chosen.
        if (const json* v = field(saved, key.c_str())) {
            if (!v->is_object()) drop(key, "is not an object");
            else mendRecord(saved[key], key, fixes);
        }
    }
    // A key of no use to us is carried along, unless it is big enough to
    // slow every save.
    std::vector<std::string> big;
    // Keys are gathered first and dropped afterwards, because erasing inside the loop would
    // invalidate the iterator. The size is that of the written JSON, and the replace handler keeps
    // invalid UTF-8 from throwing.
    for (auto it = saved.begin(); it != saved.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end() &&
            it->dump(-1, ' ', false, json::error_handler_t::replace).size() > Cookies::MAX_UNKNOWN_BYTES)
            big.push_back(it.key());
    for (const auto& key : big) drop(key, "is an unknown key too big to keep");
    return fixes;
}

// The members are filled in a fixed order: storage tidied, text decoded and mended, language
// tested, then a first run or the stored profile. A failure while decoding leaves saved_ an empty
// object, which has no init and so leads to a first run.
Cookies::Cookies(Storage& storage, Clock& clock, Language& language, ScreenSize fullScreen)
    : storage_(storage),
      clock_(clock),
      sessionLanguage_(language),
      fullScreen_(fullScreen),
      saved_(std::make_unique<json>(json::object())),
      achievements_(std::make_unique<json>(json::array())) {
    trace("COOKIES INIT");

    // Both calls may rewrite the storage, and chooseAmongDuplicates may set the progress text
    // itself, so they come before it is read.
    dropBigUnknownKeys();
    chooseAmongDuplicates();
    const std::optional<std::string> stored = storage_.get(STRING_KEY);
    bool keptAside = false;
    if (stored && !stored->empty()) {
        // Assumed until the text proves to need no repair; the first-run branch below uses it to
        // avoid storing the same text twice.
        keptAside = true;
        if (auto plain = unscrambleText(*stored, SCRAMBLE_PERIOD); !plain) {
            keepAside(*stored, "cannot be unscrambled");
        } else {
            // The depth is tested before parsing; a text nested too deeply becomes a discarded
            // value and takes the same path as one that is not JSON.
            json parsed = nestingDepth(*plain) > MAX_NESTING ? json(json::value_t::discarded)
                                                             : json::parse(*plain, nullptr, false);
            if (parsed.is_discarded()) {
                keepAside(*stored, "not JSON, or nested too deeply");
            } else if (!parsed.is_object()) {
                keepAside(*stored, "not a JSON object");
            } else {
                // One bad field costs only itself; the text as it was is kept.
                std::vector<std::string> fixes = mendSavedObject(parsed);
                // Tested on the text, since the parsed object no longer shows that a key stood
                // twice.
                if (hasDuplicateKeys(*plain)) fixes.insert(fixes.begin(), "a key stands twice in one object");
                if (!fixes.empty()) {
                    std::string why;
                    for (const auto& f : fixes) why += (why.empty() ? "" : "; ") + f;
                    // 297 characters and three dots keep the note at 300.
                    if (why.size() > 300) why = why.substr(0, 297) + "...";
                    keepAside(*stored, why, "COOKIES MENDED (");
                } else {
                    keptAside = false;
                }
                *saved_ = std::move(parsed);
            }
        }
    }
    // A suffix that names no table would leave every text a placeholder.
    if (auto it = saved_->find("language"); it != saved_->end() && (!it->is_string() || !Language::isKnown(it->get<std::string>()))) {
        trace("COOKIES UNKNOWN LANGUAGE IGNORED");
        saved_->erase(it);
    }

    const json* init = field(*saved_, "init");
    // get<bool>() relies on mendSavedObject having dropped an init of another type.
    if (!init || !init->get<bool>()) {
        // A first run replaces everything: the text it replaces goes aside.
        if (stored && !stored->empty() && !keptAside) keepAside(*stored, "init is not true", "COOKIES FIRST RUN OVER (");
        firstRun();
    } else {
        int p = 0;
        if (const json* v = field(*saved_, "profileID")) {
            // Compared as a double, so that a huge id is refused before it is cast to int.
            const double d = v->get<double>();
            if (d >= 0 && d < TOTAL_PROFILES) p = int(d);
            else trace("COOKIES BAD PROFILE ID, USING 0");
        }
        setProfileID(p);
        // A language still present here is a known string, since the test above erased anything
        // else. Without one, the session's current language is adopted.
        if (!saved_->contains("language")) {
            trace("init currentlang: " + sessionLanguage_.current());
            setLanguage(sessionLanguage_.current());
            (*saved_)["language"] = language_;
        } else {
            const std::string stored = (*saved_)["language"].get<std::string>();
            trace("savedobj language " + stored);
            setLanguage(stored);
        }
        if (sessionLanguage_.current() != language_) sessionLanguage_.setLang(language_);
    }
    // The callback holds `this`, so the timer must not outlive the object; the destructor clears
    // it.
    saveTimer_ = clock_.setInterval(SAVE_INTERVAL_MS, [this] { saveCookies(); });
}

// Only stops the timer. Changes made since the last save are not written here, so an owner who
// wants them kept calls saveCookies first.
Cookies::~Cookies() {
    clock_.clearTimer(saveTimer_);
}

// Limits what the storage carries into each save: large unknown keys are removed, while large
// backups are cut, since their beginning is still of use.
void Cookies::dropBigUnknownKeys() {
    for (const std::string& key : storage_.keys()) {
        // Known keys are the progress, the metrics choice and the backup slots 1 to MAX_BACKUPS.
        bool known = key == STRING_KEY || key == METRICS_KEY;
        for (int i = 1; i <= MAX_BACKUPS; ++i) known = known || key == BACKUP_KEY + std::to_string(i);
        const auto value = storage_.get(key);
        if (!known && value && value->size() > MAX_UNKNOWN_BYTES) {
            storage_.remove(key);
            trace("COOKIES DROPPED BIG UNKNOWN KEY " + key.substr(0, 40));
        } else if (key.rfind(BACKUP_KEY, 0) == 0 && value && value->size() > MAX_BACKUP_BYTES) {
            storage_.set(key, value->substr(0, MAX_BACKUP_BYTES));
            trace("COOKIES " + key + " CUT TO " + std::to_string(MAX_BACKUP_BYTES) + " BYTES");
        }
    }
}

namespace {
// Progress as the game writes it: scrambled JSON of an object whose first
// run is done, not nested past what we write.
bool decodesAsProgress(const std::string& stored) {
    // Stricter than the constructor, which mends what it can: here the text must decode, stay
    // within the nesting limit and have init set to true.
    const auto plain = unscrambleText(stored, Cookies::SCRAMBLE_PERIOD);
    if (!plain || nestingDepth(*plain) > Cookies::MAX_NESTING) return false;
    const json parsed = json::parse(*plain, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return false;
    const json* init = field(parsed, "init");
    return init && init->is_boolean() && init->get<bool>();
}
}  // namespace

void Cookies::chooseAmongDuplicates() {
    // A hand-edited file with the progress twice: the storage has kept the
    // file aside; take the last copy that is real progress, not merely the
    // last one (the defaults when none is).
    const std::vector<std::string> copies = storage_.duplicateValues(STRING_KEY);
    // With fewer than two copies there is nothing to choose between.
    if (copies.size() < 2) return;
    for (auto it = copies.rbegin(); it != copies.rend(); ++it) {
        if (decodesAsProgress(*it)) {
            // The distance to rend() is the copy's place counted from 1 at the start: with three
            // copies, the last is copy 3.
            trace("COOKIES PROGRESS STORED " + std::to_string(copies.size()) + " TIMES, USING COPY " +
                  std::to_string(copies.rend() - it));
            storage_.set(STRING_KEY, *it);
            return;
        }
    }
    trace("COOKIES PROGRESS STORED " + std::to_string(copies.size()) + " TIMES, NONE READABLE");
    storage_.set(STRING_KEY, "");
}

// Stores the text in the first free backup slot. When all are taken, the backups move down one
// place, which drops the oldest in slot 1, and the new text goes last, so a higher number means a
// later backup.
void Cookies::keepAside(const std::string& whole, const std::string& reason, const std::string& what) {
    // A huge text would be rewritten on every save and, five of them, push
    // the file past what is read back: its beginning is what can be mended.
    const std::string text = whole.size() > MAX_BACKUP_BYTES ? whole.substr(0, MAX_BACKUP_BYTES) : whole;
    if (text.size() < whole.size()) trace("COOKIES DAMAGED TEXT CUT TO " + std::to_string(MAX_BACKUP_BYTES) + " BYTES");
    // Zero means that no free slot was found; the loop stops at the first one that is.
    int slot = 0;
    for (int i = 1; i <= MAX_BACKUPS && !slot; ++i)
        if (!storage_.get(BACKUP_KEY + std::to_string(i))) slot = i;
    if (!slot) {
        trace("COOKIES DROPPING OLDEST BACKUP " + BACKUP_KEY + "1");
        // Each slot is read without a test, which holds because the search above found a value in
        // all of them. Going upwards copies each backup down before it is overwritten.
        for (int i = 1; i < MAX_BACKUPS; ++i)
            storage_.set(BACKUP_KEY + std::to_string(i), *storage_.get(BACKUP_KEY + std::to_string(i + 1)));
        slot = MAX_BACKUPS;
    }
    const std::string key = BACKUP_KEY + std::to_string(slot);
    storage_.set(key, text);
    // Flushed here rather than left to the next save, which replaces the text that this copy
    // preserves.
    storage_.flush();
    // `what` has to end with an opening bracket, as "COOKIES MENDED (" does, because this line
    // closes it.
    trace(what + reason + "), KEPT AS " + key);
}

// Wipes the storage and builds fresh records for the profiles. The language is set first because
// the new object stores language_.
void Cookies::firstRun() {
    trace("FIRST RUN!");
    setLanguage(sessionLanguage_.current());

    // Clearing the object must not lose a damaged text kept aside or the
    // player's usage-events choice.
    std::vector<std::pair<std::string, std::string>> keep;
    std::vector<std::string> keys = {METRICS_KEY};
    for (int i = 1; i <= MAX_BACKUPS; ++i) keys.push_back(BACKUP_KEY + std::to_string(i));
    for (const auto& k : keys)
        if (auto v = storage_.get(k)) keep.emplace_back(k, *v);
    // Everything goes, so whatever has to survive must be in `keys` above.
    storage_.clear();
    for (const auto& [k, v] : keep) storage_.set(k, v);

    *saved_ = json::object();
    (*saved_)["init"] = true;
    (*saved_)["language"] = language_;
    // On for landscape screens of at least 800 by 600: 1280 by 720 qualifies, 800 by 1280 does
    // not. applyRecord uses the same rule for a record without this field.
    fullscreen = fullScreen_.width >= 800 && fullScreen_.height >= 600 && fullScreen_.width > fullScreen_.height;
    // Every profile's record is built first and the file written once:
    // one flush (an fsync on the desktop) instead of one per profile.
    resetProgress();
    // Built from the current fields, so it has to follow resetProgress() and the fullscreen
    // default.
    const json fresh = buildRecord();
    for (int p = 0; p < TOTAL_PROFILES; ++p) (*saved_)[recordKey(p)] = fresh;
    // With -1, setProfileID(0) sees a change of profile but has no old one to save, so it loads
    // the fresh record and writes the file once.
    profileID_ = -1;
    setProfileID(0);
}

// The counterpart of applyRecord: a field added to one must be added to the other, or it is lost
// at the next save or load. mendRecord should know its type as well.
json Cookies::buildRecord() const {
    json r = json::object();
    r["rated"] = rated;
    r["mvolume"] = mvolume;
    r["svolume"] = svolume;
    r["levelsUnlocked"] = levelsUnlocked;
    r["levelsPassed"] = levelsPassed;
    r["fullscreen"] = fullscreen;
    r["achievements"] = *achievements_;
    r["photonsEmitted"] = photonsEmitted;
    r["toGrantAchievements"] = toGrantAchievements;
    r["hintsUsed"] = hintsUsed;
    r["levelsHinted"] = levelsHinted;
    r["symbols"] = symbols;
    json byKey = json::object();
    for (const auto& [key, l] : levelsByKey) byKey[key] = {{"passed", l.passed}, {"hinted", l.hinted}};
    r["levelsByKey"] = std::move(byKey);
    return r;
}

// Folds the active profile into saved_ and writes the whole object; the records of other profiles
// pass through unchanged. Returns false when no profile is active yet or when the flush fails.
bool Cookies::saveCookies() {
    if (profileID_ < 0) return false;
    (*saved_)["profileID"] = profileID_;
    (*saved_)[recordKey(profileID_)] = buildRecord();
    if (!language_.empty()) (*saved_)["language"] = language_;
    // Written as plain ASCII with escapes, and invalid UTF-8 is replaced, so that a bad string
    // does not throw and stop the save.
    const std::string text = saved_->dump(-1, ' ', true, json::error_handler_t::replace);
    storage_.set(STRING_KEY, scrambleText(text, SCRAMBLE_PERIOD));
    if (!storage_.flush()) {
        trace("COOKIES SAVE FAILED");
        ++failedSaves_;
        if (onFirstSaveFailure) {
            // Moved out and cleared before the call, so the player is told once and a callback
            // that saves again does not call itself. The count goes up at each failure all the
            // same.
            auto tell = std::move(onFirstSaveFailure);
            onFirstSaveFailure = nullptr;
            tell();
        }
        return false;
    }
    return true;
}

// Sets each field, from the record or from its default, so that nothing of the previous profile
// remains. An empty object therefore gives the defaults. The older fields are read without a type
// test and rely on mendRecord.
void Cookies::applyRecord(const json& r) {
    const json* v;
    rated = (v = field(r, "rated")) ? v->get<bool>() : false;
    mvolume = (v = field(r, "mvolume")) ? v->get<double>() : 1.0;
    svolume = (v = field(r, "svolume")) ? v->get<double>() : 1.0;
    // A missing list becomes empty, which loadCookies recognises by its size and answers with
    // resetProgress().
    levelsUnlocked = (v = field(r, "levelsUnlocked")) ? toLists(*v) : std::vector<std::vector<bool>>{};
    levelsPassed = (v = field(r, "levelsPassed")) ? toLists(*v) : std::vector<std::vector<bool>>{};
    fullscreen = (v = field(r, "fullscreen"))
                     ? v->get<bool>()
                     : fullScreen_.width >= 800 && fullScreen_.height >= 600 && fullScreen_.width > fullScreen_.height;
    *achievements_ = (v = field(r, "achievements")) ? *v : json::array();
    // The result is dereferenced untested, because mendRecord has dropped values that do not
    // convert.
    photonsEmitted = (v = field(r, "photonsEmitted")) ? *asUint32(*v) : 0u;
    toGrantAchievements.clear();
    if ((v = field(r, "toGrantAchievements")))
        for (const auto& e : *v) toGrantAchievements.push_back(int(e.get<double>()));
    // Fields newer than the oldest files: a missing or unusable one takes its default.
    v = field(r, "hintsUsed");
    hintsUsed = v && asUint32(*v) ? *asUint32(*v) : 0u;
    v = field(r, "levelsHinted");
    levelsHinted = v && isBoolLists(*v) ? toLists(*v) : std::vector<std::vector<bool>>{};
    v = field(r, "symbols");
    symbols = v && v->is_boolean() && v->get<bool>();
    levelsByKey.clear();
    if ((v = field(r, "levelsByKey")) && v->is_object()) {
        auto flag = [](const json& entry, const char* name) {
            auto it = entry.find(name);
            return it != entry.end() && it->is_boolean() && it->get<bool>();
        };
        for (const auto& [key, e] : v->items()) {
            // The same limits as in mendRecord and setPassed.
            if (levelsByKey.size() >= MAX_KEYED_LEVELS) break;
            if (key.empty() || key.size() > MAX_LEVEL_KEY || !e.is_object()) continue;
            levelsByKey[key] = KeyedLevel{flag(e, "passed"), flag(e, "hinted")};
        }
    }
}

// Fills the fields from the record of profileID_, which must already be valid. The language stands
// beside the profiles in saved_, not inside them, so it is shared by all of them.
void Cookies::loadCookies() {
    if (const json* v = field(*saved_, "language"); v && v->is_string()) {
        const std::string lang = v->get<std::string>();
        setLanguage(lang);
        if (lang != sessionLanguage_.current()) sessionLanguage_.setLang(lang);
    }
    trace("LOAD COOKIES! PROF ID: " + std::to_string(profileID_));
    const json* record = field(*saved_, recordKey(profileID_).c_str());
    if (!record) {
        trace("COOKIES NO RECORD FOR PROFILE " + std::to_string(profileID_) + ", USING DEFAULTS");
        applyRecord(json::object());
        resetProgress();
    } else {
        applyRecord(*record);
    }
    // A wrong number of packs in the unlocked list resets the progress as a whole, passed levels
    // included. Wrong lengths inside a pack are milder and are left to mendPackLists.
    if (levelsUnlocked.size() != std::size_t(TOTAL_LEVEL_PACKS)) {
        trace("RESET PROGRESS");
        resetProgress();
    }
    mendPackLists();
}

// Brings the lists to the shape of PACK_LEVELS without discarding entries that fit. Code that
// indexes them by pack and level counts on this shape.
void Cookies::mendPackLists() {
    bool mended = false;
    auto fit = [&](std::vector<std::vector<bool>>& lists, bool firstOpen) {
        if (lists.size() != std::size_t(TOTAL_LEVEL_PACKS)) {
            lists.resize(TOTAL_LEVEL_PACKS);
            mended = true;
        }
        for (int pack = 0; pack < TOTAL_LEVEL_PACKS; ++pack) {
            auto& l = lists[pack];
            const std::size_t n = std::size_t(PACK_LEVELS[pack]);
            if (l.size() == n) continue;
            const bool wasEmpty = l.empty();
            l.resize(n, false);
            // An empty list would leave the pack with no open level, so its first is opened. A
            // list that is only short keeps its entries: 15 stored for a pack of 18 gain three
            // closed ones.
            if (firstOpen && wasEmpty) l[0] = true;
            mended = true;
        }
    };
    fit(levelsUnlocked, true);
    fit(levelsPassed, false);
    // Remembered so that repairs to the hinted lists can be left out of the trace.
    const bool before = mended;
    fit(levelsHinted, false);
    mended = before;  // absent in older files: not worth a trace
    if (mended) trace("COOKIES MENDED PACK LISTS");
}

// Closes all levels but the first of each pack and forgets passes, hints and keyed levels.
// Achievements, counters and settings are not touched.
void Cookies::resetProgress() {
    toGrantAchievements.clear();
    levelsUnlocked.assign(TOTAL_LEVEL_PACKS, {});
    levelsPassed.assign(TOTAL_LEVEL_PACKS, {});
    for (int pack = 0; pack < TOTAL_LEVEL_PACKS; ++pack) {
        levelsUnlocked[pack].assign(PACK_LEVELS[pack], false);
        levelsUnlocked[pack][0] = true;
        levelsPassed[pack].assign(PACK_LEVELS[pack], false);
    }
    // A copy of the lists just made, so it has the same shape with all entries false.
    levelsHinted = levelsPassed;
    levelsByKey.clear();
}

// Switches profiles in a set order: the old one is saved while profileID_ still names it, then the
// new record is loaded. Changing profileID_ first would write the old progress into the new
// profile. An id out of range leaves everything as it was.
void Cookies::setProfileID(int p) {
    trace("switch profile to " + std::to_string(p) + " from " + std::to_string(profileID_));
    if (p < 0 || p >= TOTAL_PROFILES) {
        trace("COOKIES NO SUCH PROFILE");
        return;
    }
    if (p != profileID_) {
        if (profileID_ >= 0) saveCookies();
        profileID_ = p;
        loadCookies();
        // Writes the new profile number, along with any mending done while loading.
        saveCookies();
    }
    // Called even when the profile stays the same, so the listener hears the volume in either
    // case.
    if (onMusicVolume) onMusicVolume(mvolume);
}

// Only notes the suffix for the next save; the session's language is changed separately through
// setLang().
void Cookies::setLanguage(const std::string& suffix) {
    language_ = suffix;
    trace("COOKIES  LANGUAGE SET TO " + suffix);
}

namespace {
// Bounded by both the pack table and the lists, so a stored list of the wrong length can neither
// be overrun nor add levels that do not exist.
int countPassed(const std::vector<std::vector<bool>>& passed) {
    int n = 0;
    for (int pack = 0; pack < Cookies::TOTAL_LEVEL_PACKS && pack < int(passed.size()); ++pack)
        for (int id = 0; id < Cookies::PACK_LEVELS[pack] && id < int(passed[pack].size()); ++id)
            n += passed[pack][id] ? 1 : 0;
    return n;
}
}  // namespace

// The active profile is counted from the live fields, because its record in saved_ is only as
// recent as the last save. Other profiles are read from saved_, and a missing or unusable record
// counts as 0.
int Cookies::getProgress(int profile) const {
    if (profile == profileID_) return countPassed(levelsPassed);
    if (profile < 0 || profile >= TOTAL_PROFILES) return 0;
    const json* record = field(*saved_, recordKey(profile).c_str());
    if (!record || !record->is_object()) return 0;
    const json* passed = field(*record, "levelsPassed");
    if (!passed || !isBoolLists(*passed)) return 0;
    return countPassed(toLists(*passed));
}

bool Cookies::anyLevelFinished() const {
    return countPassed(levelsPassed) > 0;
}

void Cookies::grantAward(int) {}

namespace {
// Range-checked access to one entry of a profile's pack lists.
bool entryOf(const std::vector<std::vector<bool>>& lists, int pack, int id) {
    return pack >= 0 && pack < int(lists.size()) && id >= 0 && id < int(lists[pack].size()) && lists[pack][id];
}

// A position outside the lists is ignored, just as entryOf reads it as false.
void setEntry(std::vector<std::vector<bool>>& lists, int pack, int id, bool value) {
    if (pack >= 0 && pack < int(lists.size()) && id >= 0 && id < int(lists[pack].size())) lists[pack][id] = value;
}
}  // namespace

bool Cookies::isUnlocked(int pack, int id) const { return entryOf(levelsUnlocked, pack, id); }
bool Cookies::isPassed(int pack, int id) const { return entryOf(levelsPassed, pack, id); }
bool Cookies::isHinted(int pack, int id) const { return entryOf(levelsHinted, pack, id); }
void Cookies::setUnlocked(int pack, int id, bool value) { setEntry(levelsUnlocked, pack, id, value); }
void Cookies::setPassed(int pack, int id, bool value) { setEntry(levelsPassed, pack, id, value); }
void Cookies::setHinted(int pack, int id, bool value) { setEntry(levelsHinted, pack, id, value); }

// A level without a record counts as not passed.
bool Cookies::isPassed(const std::string& levelKey) const {
    auto it = levelsByKey.find(levelKey);
    return it != levelsByKey.end() && it->second.passed;
}

void Cookies::setPassed(const std::string& levelKey, bool passed, bool hinted) {
    // Keys that mendRecord would drop at the next start are not recorded in the first place.
    if (levelKey.empty() || levelKey.size() > MAX_LEVEL_KEY) return;
    // A full record forgets nothing it holds; a new level then goes unrecorded.
    if (!levelsByKey.contains(levelKey) && levelsByKey.size() >= MAX_KEYED_LEVELS) return;
    // Both flags are replaced, so a caller who wants to keep an earlier hint has to pass it again.
    levelsByKey[levelKey] = KeyedLevel{passed, hinted};
}

}  // namespace lumora
