/*
 * Keeps the catalogue of numbered levels, builds a chosen level in the session's space, and
 * settles hints, progress and what follows a solved level. Numbered levels come as text from
 * source_, others arrive whole as a LoadedLevel; both paths first clear whatever refers to the old
 * parts, then load and perhaps scramble. A failure empties the space again and is rethrown, and
 * the play functions turn it into a return to the title screen. loaded_ is set only while a level
 * from outside is running, and the hints and the passing of a level depend on it. The banner for a
 * new pack runs on its own timer and tween and destroys itself.
 */
#include "ui/level_man.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "base/random.h"
#include "base/trace.h"
#include "display/stage.h"
#include "game/fnv.h"
#include "managers/cookies.h"
#include "ui/background.h"
#include "ui/screens.h"
#include "ui/strings.h"
#include "ui/top_menu_gameplay.h"
#include "ui/ui.h"
#include "view/controllers.h"
#include "view/controllers/dragging_area.h"
#include "view/controllers/hint_motion.h"
#include "view/game_parts.h"
#include "view/optics.h"
#include "view/ui_sizes.h"

namespace lumora {

// ---- the pack banner ----

std::string UnlockedLevelPackTitle::textFor(const GameSession& session, int pack) {
    return stringByID(session, "LEVELPACK") + ": " + stringByID(session, "LEVELPACK_" + std::to_string(pack));
}

UnlockedLevelPackTitle::UnlockedLevelPackTitle(GameSession& session, int pack)
    : UnlockedLevelPackTitle(session, textFor(session, pack), STAY_MS) {}

UnlockedLevelPackTitle::UnlockedLevelPackTitle(GameSession& session, const std::string& text, double stayMs)
    : MenuTextButton(session, "", 0, UiSizes::textButtonHeight), stayMs_(stayMs) {
    setText(text);
    // Sized to one text-button height whatever the text.
    const double h = tf->boxHeight();
    // A box 40 high with a button height of 60 gives a scale of 1.5; a box without height keeps
    // the scale it has.
    if (h > 0) targetScale = UiSizes::textButtonHeight / h;
    updateScale();
    touchable = false;
    addEventListener(Event::ADDED, [this](Event& e) {
        // Only the banner's own first adding starts the slide; an ADDED event with another target,
        // or a second adding, changes nothing.
        if (e.target() == this && !added_) {
            added_ = true;
            onAdded();
        }
    });
}

// The timer's callback and the tween both hold a plain pointer to the banner, so both must be gone
// before it is.
UnlockedLevelPackTitle::~UnlockedLevelPackTitle() {
    if (leaveTimer_ && session_.timers) uiTimers(session_).clearTimer(leaveTimer_);
    if (slide_ && slide_->juggler()) slide_->juggler()->remove(slide_.get());
}

void UnlockedLevelPackTitle::onAdded() {
    touchable = false;
    const double displayW = session_.stage ? session_.stage->stageWidth : 0;
    x = displayW / 2;
    if (displayW > 0 && width() > 0.6 * displayW) {
        targetScale *= 0.7 * displayW / width();
        updateScale();
    }
    // Read after the scale is final, because the start and both ends of the slide are measured in
    // it: with h = 60 the banner starts at -60, comes to rest at 90 and leaves to -90.
    const double h = height();
    y = -h;
    auto slideTo = [this](double toY) {
        // The previous tween is taken out first, or two of them would be writing y at once.
        if (slide_ && slide_->juggler()) slide_->juggler()->remove(slide_.get());
        slide_ = std::make_shared<Tween>(this, SLIDE_SECONDS, Transitions::EASE_OUT);
        slide_->animate(y, toY);
        if (session_.stage) session_.stage->juggler.add(slide_);
        return slide_;
    };
    slideTo(1.5 * h);
    leaveTimer_ = uiTimers(session_).setTimeout(stayMs_, [this, slideTo, h] {
        // The timer has fired, so the destructor has nothing left to clear.
        leaveTimer_ = 0;
        auto t = slideTo(-1.5 * h);
        // Not from inside the tween's own callback: destroying the banner
        // frees the tween.
        std::weak_ptr<DisplayObject> self = weak_from_this();
        t->onComplete = [self, s = &session_] {
            // The callback carries the session and a weak reference instead of this, as the banner
            // may already be gone when the timer fires.
            uiTimers(*s).setTimeout(0, [self] {
                if (auto b = std::dynamic_pointer_cast<UnlockedLevelPackTitle>(self.lock())) b->destroy();
            });
        };
    });
}

// ---- the catalogue ----

int LevelMan::packLevelCount(int pack) {
    switch (pack) {
        case 0: return LEVELPACK_0_TOTAL_LEVELS;
        case 1: return LEVELPACK_1_TOTAL_LEVELS;
        case 2: return LEVELPACK_2_TOTAL_LEVELS;
        case 3: return LEVELPACK_3_TOTAL_LEVELS;
        case 4: return LEVELPACK_4_TOTAL_LEVELS;
        case 5: return LEVELPACK_5_TOTAL_LEVELS;
        case 6: return LEVELPACK_6_TOTAL_LEVELS;
        case 7: return LEVELPACK_7_TOTAL_LEVELS;
        case 8: return LEVELPACK_8_TOTAL_LEVELS;
        case 9: return LEVELPACK_9_TOTAL_LEVELS;
        case 10: return LEVELPACK_10_TOTAL_LEVELS;
        // An unknown pack counts as empty, so sums over packs are not disturbed by it.
        default: return 0;
    }
}

// Ids run on from pack to pack, so the first id is the sum of the counts before it: with packs of
// 10 and 20 levels, pack 2 starts at id 30.
int LevelMan::firstLevelOfPack(int pack) {
    int first = 0;
    for (int p = 0; p < pack; ++p) first += packLevelCount(p);
    return first;
}

int LevelMan::packOfLevel(int absId) {
    int sum = 0;
    for (int p = 0; p < TOTAL_LEVEL_PACKS; ++p) {
        sum += packLevelCount(p);
        // With packs of 10 and 20 levels, id 9 gives pack 0 because 10 > 9, while id 10 has to
        // wait for the sum of 30 and gives pack 1. Ids past the end fall to the last pack.
        if (sum > absId) return p;
    }
    return TOTAL_LEVEL_PACKS - 1;
}

LevelMan::LevelSource LevelMan::fileSource(const std::string& dataDir, ReadFile read) {
    return folderSource(dataDir + "/levels", std::move(read));
}

LevelMan::LevelSource LevelMan::folderSource(const std::string& folder, ReadFile read) {
    // Folder and reader are stored in the returned function, so it does not depend on the
    // arguments staying alive.
    return [folder, read = std::move(read)](const std::string& name) -> std::optional<std::string> {
        // A damaged data folder may hold anything under a level's name.
        std::string why;
        std::optional<std::string> text = read(folder + "/" + name + ".json", LevelLoader::MAX_TEXT_BYTES, why);
        // A reader that gives no text and no reason passes silently; the caller just gets nothing.
        if (!text && !why.empty()) trace("level file " + name + ": " + why);
        return text;
    };
}

namespace {
// LevelMan keeps the space as a reference, so a missing one has to be refused while the members
// are being set up, before the session is touched.
Space& spaceOf(const GameSession& session) {
    if (!session.space) throw std::invalid_argument("LevelMan needs the session's space");
    return *session.space;
}
}  // namespace

LevelMan::LevelMan(GameSession& session, Clock& timers, LevelSource source)
    : session_(session), timers_(timers), space_(spaceOf(session)), source_(std::move(source)) {
    // One per session. The destructor does not run for an object whose constructor throws, so the
    // one already registered stays in place.
    if (session_.levels) throw std::logic_error("Call LevelMan.INSTANCE instead of creating a new instance!");
    session_.levels = this;
    init();
}

LevelMan::~LevelMan() {
    // Clears the entry only if it is its own.
    if (session_.levels == this) session_.levels = nullptr;
}

void LevelMan::init() {
    // A second call would append every pack again.
    if (!levelpacks.empty()) return;
    int id = 0;
    for (int p = 0; p < TOTAL_LEVEL_PACKS; ++p) {
        std::vector<std::string> names;
        // id is not reset between packs: with 10 levels in the first, the second begins with
        // "level10". At the end it is both the number of levels and one past the highest id.
        for (int i = 0; i < packLevelCount(p); ++i) names.push_back("level" + std::to_string(id++));
        levelpacks.push_back(std::move(names));
    }
    totalLevels = id;
}

void LevelMan::setLevelPackID(int p) {
    // Refused before anything is changed, so the earlier pack stays selected.
    if (p < 0 || p >= TOTAL_LEVEL_PACKS) {
        const std::string text = "Level pack selection error:" + std::to_string(p);
        trace(text);
        throw std::out_of_range(text);
    }
    currentLevelPackID = p;
    if (session_.levelSelect)
        session_.levelSelect->showLevelPack(packLevelCount(p), firstLevelOfPack(p),
                                                 "LEVELPACK_" + std::to_string(p));
}

// Counts from the current pack, so currentLevelPackID must already fit the id: in a pack that
// starts at 30, id 34 gives 4.
int LevelMan::globalLevelID2LevelPackInnerID(int id) const { return id - firstLevelOfPack(currentLevelPackID); }

void LevelMan::dropFailedLevel(const std::string& what, const std::exception& e) {
    // A level that cannot be found, built or scrambled leaves nothing
    // behind: the drawings and handles point at the parts just freed.
    space_.reset();
    if (session_.controllers) session_.controllers->reset();
    if (session_.optics) session_.optics->reset();
    trace(what + " not started: " + std::string(e.what()));
}

void LevelMan::loadLevel(int id) {
    stopHint();  // its part is about to go
    // Hint and dragging area go before the parts they may refer to, and loaded_ is emptied so that
    // a numbered level is not taken for one from outside.
    if (session_.draggingArea) session_.draggingArea->hide();
    space_.reset();
    loaded_.reset();
    loadedKey_.clear();
    try {
        std::optional<std::string> text;
        // An id out of range never reaches the source; it ends in the same exception as a file
        // that was not found.
        if (id >= 0 && id < totalLevels && source_) text = source_("level" + std::to_string(id));
        if (!text) throw std::runtime_error("CAN'T FIND LEVEL WITH ID " + std::to_string(id));
        loadFromString(space_, *text);
        currentLevelIDAbs = id;
        currentLevelID = globalLevelID2LevelPackInnerID(id);

        if (currentLevelPackID == 0) {
            const bool skip = session_.cookies && session_.cookies->skipTutorial;
            if (!skip && session_.tutorial) session_.tutorial->showHelp(currentLevelIDAbs);
        } else if (session_.tutorial) {
            session_.tutorial->hide();
        }

        // Levels in this list start just as their text has them and take their hint from the
        // stored solutions; all others are scrambled and have their hint worked out by nextHint.
        scrambled = std::find(UNSCRAMBLED_LEVELS.begin(), UNSCRAMBLED_LEVELS.end(), id) == UNSCRAMBLED_LEVELS.end();
        hintUsed = false;
        storedFix = scrambled ? std::nullopt : readStoredFix(id);
        // Still inside the try, so a scramble that fails clears the space just like a text that
        // cannot be read.
        if (scrambled) scrambleWithinReach(space_);
    } catch (const std::exception& e) {
        dropFailedLevel("level " + std::to_string(id), e);
        throw;
    }

    if (session_.ui) session_.ui->focus();
}

// Returns false with the title screen already up, so callers must not go on setting up play after
// that.
bool LevelMan::playLevel(int id) {
    try {
        loadLevel(id);
        return true;
    } catch (const std::exception&) {
        // A level file that is missing or refused cannot be played: back to
        // the title screen rather than an empty play field (loadLevel traced why).
        backToTitle();
        return false;
    }
}

void LevelMan::backToTitle() {
    if (session_.controllers) session_.controllers->hide();
    if (session_.optics) session_.optics->hide();
    if (session_.tutorial) session_.tutorial->hide();
    if (session_.topMenu) session_.topMenu->hide();
    if (session_.background) session_.background->show();
    if (session_.titleMenu) {
        session_.titleMenu->placeButtons();
        session_.titleMenu->show();
    }
}

// Depends on the text alone: the same level under another name shares its progress, and one
// changed byte starts it afresh.
std::string LevelMan::progressKey(std::string_view text) {
    // The standard 64-bit FNV-1a, so any tool can work a key out.
    Fnv1a f{Fnv1a::STANDARD};
    f.bytes(text);
    const std::uint64_t h = f.h;
    static const char* digits = "0123456789abcdef";
    std::string key = "h";
    // Takes four bits at a time from the top and keeps leading zeros, so the key is always "h" and
    // 16 digits: a hash of 0x1a ends in "1a" after 14 zeros.
    for (int shift = 60; shift >= 0; shift -= 4) key += digits[(h >> shift) & 0xF];
    return key;
}

void LevelMan::startLoadedLevel(LoadedLevel level) {
    stopHint();
    if (session_.draggingArea) session_.draggingArea->hide();
    space_.reset();
    loaded_.reset();
    loadedKey_.clear();
    try {
        loadFromString(space_, level.text);
        if (session_.tutorial) session_.tutorial->hide();
        scrambled = level.scramble;
        hintUsed = false;
        // No stored solution belongs to a level from outside; a fix left from an earlier level
        // would point at the wrong part.
        storedFix.reset();
        if (scrambled && level.seed) {
            // With a seed the scramble draws from a generator of its own started from it, so the
            // same start can be had again.
            Xoshiro256 seeded(*level.seed);
            scrambleWithinReach(space_, seeded);
        } else if (scrambled) {
            scrambleWithinReach(space_);
        }
    } catch (const std::exception& e) {
        dropFailedLevel("level " + (level.name.empty() ? std::string("from outside") : level.name), e);
        throw;
    }
    // The key has to be worked out before the move below takes the text out of level. Both are set
    // only once the level stands, so a failed start leaves no record.
    loadedKey_ = progressKey(level.text);
    loaded_ = std::move(level);
    if (session_.ui) session_.ui->focus();
}

bool LevelMan::playLoadedLevel(LoadedLevel level) {
    try {
        startLoadedLevel(std::move(level));
        return true;
    } catch (const std::exception&) {
        backToTitle();
        return false;
    }
}

void LevelMan::passLoadedLevel() {
    if (!loaded_) return;
    if (Cookies* c = session_.cookies) {
        // Saved before the callback runs, since a new level started there replaces loadedKey_ and
        // hintUsed.
        c->setPassed(loadedKey_, true, hintUsed);
        c->saveCookies();
    }
    // The callback may start another level, which replaces this record.
    std::function<void()> then = loaded_->onPassed;
    // Called through the copy: startLoadedLevel resets loaded_, which would otherwise destroy the
    // function while it is running. With a callback set, what comes next is left to it and nothing
    // is cleared here.
    if (then) {
        then();
        return;
    }
    stopHint();
    space_.reset();
    loaded_.reset();
    loadedKey_.clear();
    if (session_.controllers) session_.controllers->reset();
    if (session_.optics) session_.optics->reset();
    backToTitle();
}

void LevelMan::loadNextLevel() {
    // Counts up first, so the rest of the function speaks of the level to come; reaching
    // totalLevels means the last one was just played.
    ++currentLevelIDAbs;
    if (currentLevelIDAbs >= totalLevels) {
        stopHint();
        if (session_.background) session_.background->show();
        space_.reset();
        // The handles and drawings point at the parts just freed; drop them
        // before the next frame updates them.
        if (session_.controllers) session_.controllers->reset();
        if (session_.optics) session_.optics->reset();
        if (session_.controllers) session_.controllers->hide();
        if (session_.optics) session_.optics->hide();
        if (session_.topMenu) session_.topMenu->hide();
        if (session_.titleMenu) session_.titleMenu->placeButtons();
        // Holds the session rather than this, so the timer may outlive the LevelMan but not the
        // session.
        timers_.setTimeout(CREDITS_DELAY_MS, [s = &session_] {
            if (s->credits) s->credits->show();
        });
    } else {
        const int pack = packOfLevel(currentLevelIDAbs);
        if (pack != currentLevelPackID) {
            // Must be set before playLevel, because loadLevel takes the level's number within the
            // pack and the choice of tutorial from it.
            currentLevelPackID = pack;
            auto b = std::make_shared<UnlockedLevelPackTitle>(session_, pack);
            banner = b;
            if (session_.ui) session_.ui->addChild(b);
            else if (session_.stage) session_.stage->addChild(b);
        }
        // Touches the button only when the level really started; after a failure backToTitle has
        // already hidden the menu.
        if (playLevel(currentLevelIDAbs) && session_.topMenu)
            session_.topMenu->nextLevelBtn->setHitThisVisible(currentLevelIDAbs < 5);
    }
    if (session_.cookies) {
        // earnedAwards lists everything earned so far, so grantAward is called again for awards
        // given earlier.
        for (int award : earnedAwards()) session_.cookies->grantAward(award);
        session_.cookies->saveCookies();
    }
}

// Called after the level is built, because the part index is checked against its parts and a
// missing coordinate is read from them.
std::optional<hints::Fix> LevelMan::readStoredFix(int id) const {
    std::optional<std::string> text = source_ ? source_("solutions") : std::nullopt;
    if (!text) return std::nullopt;
    // With exceptions switched off, text that is not valid JSON gives a discarded value, which the
    // is_object test below turns away.
    const nlohmann::json all = nlohmann::json::parse(*text, nullptr, false);
    const std::string key = "level" + std::to_string(id);
    if (!all.is_object() || !all.contains(key) || !all[key].is_array() || all[key].empty()) return std::nullopt;
    const nlohmann::json& fix = all[key][0];
    const Space& sp = space_;
    const int part = fix.value("part", -1);
    if (part < 0 || part >= int(sp.optics.size()) || !fix.contains("set") || !fix["set"].is_object() ||
        fix["set"].empty())
        return std::nullopt;
    // Only one entry is used. The library keeps an object's keys sorted, so of "x" and "angle" it
    // would be "angle".
    const auto first = fix["set"].begin();
    const std::string k = first.key();
    const nlohmann::json& v = first.value();
    if (!v.is_number()) return std::nullopt;
    const AbstractOpt& p = *sp.optics[part];
    hints::Fix f;
    f.part = part;
    const double value = toSpace(sp, k, v.get<double>());
    if (k == "x" || k == "y") {
        // The coordinate that is not stored is taken from the part as it stands after loading, so
        // the fix always names a full position.
        f.property = hints::Property::Position;
        f.x = k == "x" ? value : p.x;
        f.y = k == "y" ? value : p.y;
    } else if (k == "radius") {
        f.property = hints::Property::Radius;
        f.value = value;
    } else if (k == "angle") {
        f.property = hints::Property::Angle;
        f.value = value;
    } else {
        // Any other key is taken as the part's parameter.
        f.property = hints::Property::Parameter;
        f.value = value;
    }
    return f;
}

// A stored fix comes first, and once it is in place there is no further hint. Without one, only
// scrambled levels get a hint.
std::optional<hints::Fix> LevelMan::nextHint() const {
    const Space* sp = &space_;
    if (!sp) return std::nullopt;
    if (storedFix && storedFix->part < int(sp->optics.size())) {
        const AbstractOpt& p = *sp->optics[storedFix->part];
        const hints::Fix& f = *storedFix;
        // A tapped value may differ from the stored one in the last digits.
        auto same = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); };
        bool inPlace = false;
        switch (f.property) {
            case hints::Property::Position: inPlace = same(p.x, f.x) && same(p.y, f.y); break;
            case hints::Property::Angle: inPlace = p.asSegment() && same(p.asSegment()->angle, f.value); break;
            case hints::Property::Radius: inPlace = same(p.radius, f.value); break;
            // The right value alone is not enough here: the parameter must be locked as well.
            case hints::Property::Parameter: inPlace = p.parameterLocked && same(p.parameterValue(), f.value); break;
        }
        if (!inPlace) return storedFix;
        return std::nullopt;
    }
    if (!scrambled) return std::nullopt;
    // The fix that brings the receivers the most light, tried on a copy.
    const int id = currentLevelIDAbs;
    std::optional<std::string> text;
    // A level from outside has its own text; otherwise currentLevelIDAbs names the file. If
    // neither gives a text, the hint is worked out from the parts alone.
    if (loaded_) text = loaded_->text;
    else if (source_ && id >= 0) text = source_("level" + std::to_string(id));
    if (text) return hints::nextByEffect(*sp, *text);
    return hints::next(sp->optics, sp->diag);
}

int LevelMan::levelsClearedInPack(int pack) const {
    const Cookies* c = session_.cookies;
    if (!c || pack < 0 || pack >= int(c->levelsPassed.size())) return 0;
    const auto& list = c->levelsPassed[pack];
    int n = 0;
    // The saved list may be shorter than the pack, and what it lacks counts as not passed: 12
    // entries for a pack of 20 can give 12 at most.
    for (int i = 0; i < packLevelCount(pack) && i < int(list.size()); ++i)
        if (list[i]) ++n;
    return n;
}

// Worked out afresh from the saved progress at each call. The thresholds do not exclude each
// other: 120 levels passed give both 2 and 3.
std::vector<int> LevelMan::earnedAwards() const {
    std::vector<int> out;
    const Cookies* c = session_.cookies;
    if (!c) return out;
    int total = 0;
    for (int p = 0; p < TOTAL_LEVEL_PACKS; ++p) total += levelsClearedInPack(p);
    if (levelsClearedInPack(0) == LEVELPACK_0_TOTAL_LEVELS) out.push_back(1);
    if (total >= 50) out.push_back(2);
    if (total >= 100) out.push_back(3);
    // Equality is enough, since no pack can add more than its own number of levels.
    if (total == totalLevels) out.push_back(4);
    if (c->photonsEmitted >= 1000000) out.push_back(5);
    return out;
}

}  // namespace lumora
