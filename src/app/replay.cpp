/*
 * Plays a replay back into the running game, or turns a live run into one. A replay is a list of
 * events stamped with frame numbers, and playback walks it with a cursor that only moves forward,
 * so the events must be in frame order. Inputs go through the app's own callbacks, while part
 * moves, undo and reset go to the handle layer. Recording wraps those same callbacks, and a
 * capture object swaps the inputs that move parts for the moves they cause. Hashes of the space's
 * state, taken at regular frames, show whether a later run still matches.
 */
#include "replay.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "display/stage.h"
#include "managers/cookies.h"
#include "platform/app.h"
#include "game/optics/abstract_opt.h"
#include "ui/game_shell.h"
#include "ui/key_control.h"
#include "ui/level_man.h"
#include "ui/title_menu.h"
#include "ui/editor/level_editor.h"
#include "ui/editor/my_levels.h"
#include "ui/top_menu_gameplay.h"
#include "view/controllers.h"
#include "view/controllers/optic_controller.h"
#include "view/game_parts.h"
#include "game/space.h"

namespace lumora {

namespace {

// Nine significant digits without trailing zeros: 0.5 gives "0.5" and a third gives "0.333333333".
// That is enough to read and retype, but not to restore each double exactly.
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

}  // namespace

// Frames between two state checks, about one second's worth: 59.94 gives 60. The result is used as
// a divisor, so a rate that rounds to 0, such as 0.3, still gives 1.
std::uint64_t checkPeriod(double fps) { return std::max<std::uint64_t>(1, std::uint64_t(std::lround(fps))); }

// Tests one expectation: w[0] is its kind, the rest its arguments. Each branch also matches the
// number of words, so a known kind with a word too many falls through to the end and fails. On
// failure the reason goes into `why`, which may be null.
bool expectationHolds(const GameSession& session, const std::vector<std::string>& w, std::string* why) {
    auto no = [&](const std::string& s) {
        if (why) *why = s;
        return false;
    };
    const TopMenuGameplay* bar = session.topMenu;
    // Both arms of the choice yield a temporary string, which the reference keeps alive until the
    // function returns.
    const std::string& what = w.empty() ? std::string() : w[0];
    // std::stoi and std::stoul throw on words that are no number or are out of range; the catch
    // below turns that into a failed expectation instead of ending the run.
    try {
        if (what == "clock" && w.size() == 1) {
            if (!bar || !bar->waitBtn || bar->waitBtn->hidden) return no("the waiting clock is not shown");
            return true;
        }
        if (what == "next" && w.size() == 1) {
            if (!bar || !bar->nextLevelBtn || bar->nextLevelBtn->hidden) return no("the next-level button is not shown");
            return true;
        }
        if (what == "level" && w.size() == 2) {
            const int want = std::stoi(w[1]);
            // Without a level manager the id reads as -1, so the expectation fails for each real
            // id and the message shows -1.
            const int got = session.levels ? session.levels->currentLevelIDAbs : -1;
            if (got != want) return no("level " + std::to_string(got) + " is loaded, not " + w[1]);
            return true;
        }
        if ((what == "passed" || what == "hinted") && w.size() == 3) {
            // In the saved object, so it reached the storage; "hinted": the
            // pass used a hint (the level select shows the hint tick).
            const Cookies* c = session.cookies;
            if (!c) return no("no progress store");
            const auto& saved = c->savedObject();
            const std::string key = "profile" + std::to_string(c->profileID());
            const char* list = what == "passed" ? "levelsPassed" : "levelsHinted";
            const std::size_t pack = std::stoul(w[1]), id = std::stoul(w[2]);
            // The order of the tests matters: reading a missing key or an index past the end of a
            // const json value is undefined, so each level is proved to exist before it is
            // entered. "passed 0 3" with profile 1 reads profile1, levelsPassed, 0, 3. An entry
            // that is null or missing counts as not passed.
            const bool ok = saved.contains(key) && saved[key].contains(list) && pack < saved[key][list].size() &&
                            id < saved[key][list][pack].size() && saved[key][list][pack][id] == true;
            if (!ok)
                return no("level " + w[2] + " of pack " + w[1] + " is not saved as passed" +
                          (what == "hinted" ? " with a hint" : ""));
            return true;
        }
        if (what == "title" && w.size() == 1) {
            if (!session.titleMenu || !session.titleMenu->shown) return no("the title screen is not shown");
            return true;
        }
        if (what == "language" && w.size() == 2) {
            // The saved one, so the choice reached the store.
            const Cookies* c = session.cookies;
            const std::string got = c ? c->savedObject().value("language", std::string()) : std::string();
            if (got != w[1]) return no("the saved language is " + got + ", not " + w[1]);
            return true;
        }
        if (what == "music" && w.size() == 2) {
            // The profile's volume in percent, as the options screen shows it.
            const Cookies* c = session.cookies;
            // Rounded, not cut off: a double of 0.29 times 100 is just below 29 and would
            // otherwise read as 28. Without a store the value is -1, which no percentage matches.
            const int got = c ? int(std::lround(c->mvolume * 100)) : -1;
            if (got != std::stoi(w[1])) return no("the music volume is " + std::to_string(got) + "%, not " + w[1] + "%");
            return true;
        }
        if (what == "undo" && w.size() == 2) {
            // How many moves (gestures, resets) undo could take back now.
            const Controllers* layer = session.controllers;
            const std::size_t got = layer ? layer->history().size() : 0;
            // Compared as text, so a malformed count is merely unequal and does not throw; "03"
            // does not match 3.
            if (std::to_string(got) != w[1]) return no(std::to_string(got) + " moves to undo, not " + w[1]);
            return true;
        }
        if (what == "editor" && w.size() == 1) {
            if (!session.editor || !session.editor->isOpen()) return no("the level editor is not open");
            return true;
        }
        if (what == "tryseed" && w.size() == 2) {
            // A try of the editor's level is played, scrambled with this seed.
            const LevelEditor* ed = session.editor;
            if (!ed || !ed->trying()) return no("no try of the editor's level is played");
            if (std::to_string(ed->trySeed) != w[1]) return no("the try's seed is " + std::to_string(ed->trySeed));
            return true;
        }
        if (what == "levelname" && w.size() >= 2) {
            // The editor's level's name, as typed (the words after the kind).
            std::string want = w[1];
            // The words are joined again with single spaces: "levelname Two Mirrors" looks for the
            // name "Two Mirrors".
            for (std::size_t i = 2; i < w.size(); ++i) want += " " + w[i];
            const LevelEditor* ed = session.editor;
            if (!ed || ed->doc.name() != want) return no("the level is named " + (ed ? ed->doc.name() : std::string()));
            return true;
        }
        if (what == "checks" && w.size() == 2 && w[1] == "pass") {
            const LevelEditor* ed = session.editor;
            // An empty list means that no figures are there to judge, and must not pass as "no
            // check failed".
            if (!ed || ed->checkResults.empty()) return no("the editor shows no check figures");
            for (const auto& line : ed->checkResults)
                if (!line.pass) return no("check " + std::to_string(line.check) + " fails: " + line.message);
            return true;
        }
        if (what == "mylevel" && w.size() == 3 && w[2] == "passed") {
            // In MY LEVELS, passed by its content's key.
            const MyLevels* my = session.myLevels;
            if (!my || !my->shown()) return no("MY LEVELS is not shown");
            // The first level with the name decides; a later one of the same name is not looked
            // at.
            for (std::size_t i = 0; i < my->levels.size(); ++i)
                if (my->levels[i].name == w[1]) return my->passed(i) ? true : no(w[1] + " is not passed");
            return no("MY LEVELS holds no " + w[1]);
        }
        if (what == "ready" && w.size() == 1) {
            const Space* sp = session.space;
            // With no receivers the loop below would find nothing wrong, so an empty space is
            // refused here.
            if (!sp || sp->receivers.empty()) return no("no receivers");
            for (const Receiver* r : sp->receivers)
                if (!r->ready || r->broken) return no("not every receiver is lit");
            return true;
        }
    } catch (const std::exception&) {
        return no("bad expectation");
    }
    // Reached by an unknown kind and by a known kind with the wrong number of words.
    return no("unknown expectation");
}

namespace {

// Hands an event to the callback that live input uses, so the game takes the same path in both
// cases. An event whose callback is not set is dropped. Checks, expectations, moves, undo, reset
// and the end are dealt with in play() and do not come here.
void deliver(ReplayTarget& t, const ReplayEvent& e) {
    switch (e.kind) {
        case ReplayEvent::Kind::Touch:
            if (t.app.onTouch) t.app.onTouch(e.touch);
            break;
        case ReplayEvent::Kind::KeyDown:
        case ReplayEvent::Kind::KeyUp: {
            KeyEvent k;
            k.down = e.kind == ReplayEvent::Kind::KeyDown;
            k.keyCode = e.keyCode;
            // Worked out again from the key code, the only key data the event supplies here.
            k.back = isBackKey(e.keyCode);
            if (t.app.onKey) t.app.onKey(k);
            break;
        }
        case ReplayEvent::Kind::Wheel:
            if (t.app.onWheel) t.app.onWheel(e.wheel);
            break;
        case ReplayEvent::Kind::Text:
            if (t.app.onText) t.app.onText(TextInput{e.text});
            break;
        case ReplayEvent::Kind::Deactivate:
            if (t.app.onDeactivate) t.app.onDeactivate();
            break;
        case ReplayEvent::Kind::Activate:
            if (t.app.onActivate) t.app.onActivate();
            break;
        default: break;
    }
}

// A move of a replay reaches the parts as a handle's would, through the
// handle layer, so it enters the undo history too. Only what a player could
// change: a property the part locks, a position in the space, a size within
// its diagonal.
bool makeMove(ReplayTarget& t, const ReplayEvent& e, std::map<std::uint64_t, std::uint64_t>& gestures) {
    Controllers* layer = t.shell.session.controllers;
    Space& sp = t.space;
    const Move& m = e.move;
    // The negative test has to come before the cast, which would turn -1 into a huge index. A
    // replay may have been written by hand or for another level, so the part number is not taken
    // for granted.
    if (!layer || m.part < 0 || std::size_t(m.part) >= sp.optics.size()) return false;
    if (!locks(*sp.optics[std::size_t(m.part)], m.property)) return false;
    const PropertyValue& to = m.to;
    // The edges themselves are allowed: in a space 800 wide, x = 800 is accepted and 800.5 is not.
    if (m.property == MoveProperty::Position && (to.x < 0 || to.y < 0 || to.x > sp.w || to.y > sp.h)) return false;
    if (m.property == MoveProperty::Size && (to.x < 0 || to.x > sp.diag)) return false;
    std::uint64_t gesture = UndoStack::NO_GESTURE;
    if (e.gesture) {
        // Gesture numbers in the replay belong to the run that wrote it. The first move of a
        // gesture draws a new number from this run's layer and later ones reuse it: if 7 in the
        // replay became 12 here, every further move marked 7 is performed under 12. Zero means
        // that the move belongs to no gesture.
        auto [it, fresh] = gestures.try_emplace(e.gesture, 0);
        if (fresh) it->second = layer->newGesture();
        gesture = it->second;
    }
    return layer->perform(moveTo(sp, m.part, m.property, to), gesture);
}

// Recording moves: the layer's moves become replay lines, and the pointer
// and key events that make moves are left out (everything else stays an
// event). A move made before this frame's handle update reaches this
// frame's simulation step, so it is stamped with the frame it came in; one
// made after it (a hint's motion, a held key's repeat) reaches the next
// step, and is stamped with the next frame.
class MoveCapture {
public:
    // Without t.moves, or without a handle layer, layer_ stays null; then nothing is observed and
    // keep() lets each event through as plain input. Otherwise the observers append straight to
    // `out`, which must outlive this object.
    MoveCapture(ReplayTarget& t, std::vector<ReplayEvent>& out) : t_(t), out_(out) {
        Controllers* layer = t_.shell.session.controllers;
        if (!t_.moves || !layer) return;
        layer_ = layer;
        layer_->moveObserver = [this](const Move& m, std::uint64_t gesture) {
            // A move that ends where it began changes nothing and is not written.
            if (m.from == m.to) return;
            ReplayEvent& e = out_.emplace_back();
            e.kind = ReplayEvent::Kind::Move;
            e.move = m;
            e.gesture = gesture;
            e.frame = stamp();
            // Set after the copy of the move, which would overwrite it, so that event and move
            // carry the same frame.
            e.move.frame = e.frame;
        };
        layer_->historyObserver = [this](Controllers::HistoryStep step) {
            ReplayEvent& e = out_.emplace_back();
            e.kind = step == Controllers::HistoryStep::Undo ? ReplayEvent::Kind::Undo : ReplayEvent::Kind::Reset;
            e.frame = stamp();
        };
    }
    // The observers hold a pointer to this object, so they have to be taken off the layer before
    // it goes.
    ~MoveCapture() {
        if (!layer_) return;
        layer_->moveObserver = nullptr;
        layer_->historyObserver = nullptr;
    }
    // A copy would leave the observers pointing at the first object, and whichever was destroyed
    // first would remove them for both.
    MoveCapture(const MoveCapture&) = delete;
    MoveCapture& operator=(const MoveCapture&) = delete;

    // Before the events that arrive ahead of a frame.
    void frameStart() {
        // Must run before a frame's input and step: stamp() compares against this count to tell
        // whether the handles have been updated since.
        if (layer_) updatesAtStart_ = layer_->updates();
    }

    // Whether the event is written; false for one whose effect the moves carry.
    bool keep(const ReplayEvent& e) {
        // Must be asked before the game receives the event, as the answer depends on what lies
        // under the touch and whether a level is in play at that moment.
        if (!layer_) return true;
        // A move read from a replay is written again as it is made.
        if (e.kind == ReplayEvent::Kind::Move || e.kind == ReplayEvent::Kind::Undo ||
            e.kind == ReplayEvent::Kind::Reset)
            return false;
        if (e.kind == ReplayEvent::Kind::Touch) {
            // Where a touch begins decides for its whole life. One that starts on a handle is left
            // out up to its end, even if it slides off; one that starts elsewhere is kept, even if
            // it crosses a handle.
            if (e.touch.phase == TouchPhase::Began && makesMoves(e.touch)) dropped_.insert(e.touch.id);
            if (!dropped_.count(e.touch.id)) return true;
            // The id is forgotten at the end, so that a later touch with the same id is judged
            // afresh.
            if (e.touch.phase == TouchPhase::Ended) dropped_.erase(e.touch.id);
            return false;
        }
        if (e.kind == ReplayEvent::Kind::KeyDown) {
            if (!movesKey(e.keyCode)) return true;
            droppedKeys_.insert(e.keyCode);
            return false;
        }
        // A release is left out exactly when its press was, whatever has changed in between, so
        // the replay does not hold half a key stroke. erase() returns 1 for a press that was left
        // out.
        if (e.kind == ReplayEvent::Kind::KeyUp) return droppedKeys_.erase(e.keyCode) == 0;
        return true;
    }

private:
    // With frames() at 120, a move made before the handle update gets 120 and one made after it
    // 121. play() hands out an event once frames() has reached its stamp and before the next step,
    // so either move meets the same simulation step again.
    std::uint64_t stamp() const { return t_.app.frames() + (layer_->updates() > updatesAtStart_ ? 1 : 0); }
    bool playing() const {
        const TopMenuGameplay* bar = t_.shell.session.topMenu;
        return bar && bar->inPlay();
    }
    // A touch that begins on a handle, or on the bar's hint, undo or reset.
    bool makesMoves(const TouchPoint& p) const {
        const DisplayObject* hit = t_.stage.hitTest({p.x, p.y});
        const TopMenuGameplay* bar = t_.shell.session.topMenu;
        // The hit may be a child deep inside a handle or button, so its parents are searched as
        // well.
        for (const DisplayObject* o = hit; o; o = o->parent()) {
            if (dynamic_cast<const HandleSet*>(o)) return true;
            if (bar && (o == bar->hintBtn.get() || o == bar->undoBtn.get() || o == bar->resetBtn.get())) return true;
        }
        return false;
    }
    bool movesKey(int code) const {
        // Outside play, keys work menus and stay in the replay. This test also guarantees that the
        // bar exists for the code below.
        if (!playing()) return false;
        if (code == PAD_A) {
            const TopMenuGameplay* bar = t_.shell.session.topMenu;
            // Counts as a move key only while the next-level button is hidden; with the button
            // showing, the press is kept as a key event.
            return bar->nextLevelBtn && bar->nextLevelBtn->hidden;
        }
        // Relies on the numeric order of the pad codes: each code between these two is treated as
        // making moves.
        if (code >= PAD_LSTICK_LEFT && code <= PAD_RT) return true;
        return KeyControl::makesMoves(KeyControl::commandOf(code, false));
    }
    ReplayTarget& t_;
    std::vector<ReplayEvent>& out_;
    Controllers* layer_ = nullptr;
    std::uint64_t updatesAtStart_ = 0;
    // Touch ids and key codes whose beginning was left out and whose end has not come yet.
    std::set<int> dropped_, droppedKeys_;
};

// Call before each step, since it prepares the frame about to be made. A headless run draws only
// when a screenshot is near; a run with a window draws throughout.
void requestShots(ReplayTarget& t, const Screenshots& shots) {
    bool draw = !t.headless;
    const std::uint64_t next = t.app.frames() + 1;
    for (const auto& [frame, file] : shots) {
        if (frame == next) t.app.requestScreenshot(file);
        // The first test keeps the unsigned subtraction from wrapping for shots already past. If
        // the warm-up were 60 frames, a shot at 300 would switch drawing on from frame 241.
        if (frame >= next && frame - next < TRAIL_WARMUP_FRAMES) draw = true;
    }
    if (draw != t.app.renderer().drawing()) t.app.renderer().setDrawing(draw);
}

}  // namespace

void describeHandles(const GameSession& session) {
    // Where the handles are at the start, for writing replays by hand.
    Controllers* layer = session.controllers;
    if (!layer || !session.space) return;
    layer->update();  // settled as on the first frame
    const auto& parts = session.space->optics;
    // Pairs the two lists by index, so controller i is taken to belong to part i; the loop stops
    // at the end of the shorter list.
    for (std::size_t i = 0; i < layer->controllers.size() && i < parts.size(); ++i) {
        auto* c = dynamic_cast<OpticController*>(layer->controllers[i].get());
        if (!c) continue;
        const AbstractOpt& p = *parts[i];
        std::string solved = "solved at " + number(p.originalPosition.x) + " " + number(p.originalPosition.y);
        if (const AbstractSegmOpt* s = p.asSegment())
            solved += ", angle " + number(p.originalRotation) + " (now " + number(s->angle) + ")";
        solved += ", radius " + number(p.originalDiameter) + " (now " + number(p.radius) + ")";
        if (p.parameterLocked) {
            solved += ", " + std::string(paramTypeName(p.lockedParameterType)) + " step " + std::to_string(p.currentValueID);
            // Reading the current value can throw. The text is appended only once it is complete,
            // so the line is then printed without that bracket.
            try {
                solved += " (now " + number(p.parameterValue()) + ", solved " + number(p.originalParameter) + ")";
            } catch (const std::exception&) {
            }
        }
        std::fprintf(stderr, "part %zu %s at %s %s: %s\n", i, p.toString().c_str(), number(p.x).c_str(),
                     number(p.y).c_str(), solved.c_str());
        const std::pair<const char*, const UIButtonPtr*> handles[] = {
            {"dragger", &c->dragger}, {"rotator", &c->rotator}, {"scaler", &c->scaler}, {"changer", &c->changer}};
        for (const auto& [name, h] : handles) {
            if (!*h) continue;
            const Point g = (*h)->localToGlobal({0, 0});
            std::fprintf(stderr, "  %s at %s %s\n", name, number(g.x).c_str(), number(g.y).c_str());
        }
    }
}

namespace {
int play(ReplayTarget& t, const Replay& r, bool verify, const Screenshots& shots, Replay* out);
}

// Plays without recording: the null output sends observed moves to a scratch list that nobody
// reads.
int playReplay(ReplayTarget t, const Replay& r, bool verify, const Screenshots& shots) {
    return play(t, r, verify, shots, nullptr);
}

int replayAndRecord(ReplayTarget t, const Replay& r, bool verify, const Screenshots& shots,
                    const std::string& recordPath) {
    // Everything but the events is taken over from the replay that is played.
    Replay out = r;
    out.events.clear();
    const int rc = play(t, r, verify, shots, &out);
    std::ofstream file(recordPath, std::ios::binary | std::ios::trunc);
    file << formatReplay(out);
    // The file is written even when a failed test ended the run early. A file that could not be
    // opened gives 1, whatever the run returned.
    return file ? rc : 1;
}

namespace {
// Returns 0 at the end of the replay or when the app stops. With `verify` the first failed test
// ends the run with its own code; without it, failures are only reported and the run goes on.
int play(ReplayTarget& t, const Replay& r, bool verify, const Screenshots& shots, Replay* out) {
    describeHandles(t.shell.session);
    std::vector<ReplayEvent> scratch;
    MoveCapture capture(t, out ? out->events : scratch);
    std::map<std::uint64_t, std::uint64_t> gestures;
    auto frame = [&t](double dtMs) { t.stage.frame(dtMs); };
    std::uint64_t last = 0;
    // Where to stop if no end event does it first: one frame past the last event, so that its
    // input still reaches a step, or the last screenshot if that is later. Events up to 90 give
    // 91; with a shot at 120 it is 120.
    for (const auto& e : r.events) last = std::max(last, e.frame + 1);
    for (const auto& [f, file] : shots) last = std::max(last, f);
    std::size_t next = 0;
    while (true) {
        const std::uint64_t now = t.app.frames();
        capture.frameStart();
        // Tests of frame `now` first (its frame is done), then the input that
        // arrived after it.
        while (next < r.events.size() && r.events[next].frame <= now) {
            const ReplayEvent& e = r.events[next++];
            // Old checks are not copied, because new ones are taken from this run below. Moves,
            // undo and reset are refused by keep() and come back through the observers if they
            // succeed.
            if (out && e.kind != ReplayEvent::Kind::Check && capture.keep(e)) out->events.push_back(e);
            if (e.kind == ReplayEvent::Kind::End) return 0;
            if (e.kind == ReplayEvent::Kind::Check) {
                const std::uint64_t got = t.space.stateHash();
                if (got != e.check) {
                    std::fprintf(stderr, "replay: check at frame %llu differs: recorded %016llx, now %016llx\n",
                                 (unsigned long long)e.frame, (unsigned long long)e.check, (unsigned long long)got);
                    if (verify) return REPLAY_CHECK_DIFFERS;
                }
            } else if (e.kind == ReplayEvent::Kind::Expect) {
                std::string why;
                if (!expectationHolds(t.shell.session, e.expect, &why)) {
                    std::fprintf(stderr, "replay: frame %llu: %s\n", (unsigned long long)e.frame, why.c_str());
                    if (verify) return REPLAY_EXPECT_FAILED;
                }
            } else if (e.kind == ReplayEvent::Kind::Undo || e.kind == ReplayEvent::Kind::Reset) {
                Controllers* layer = t.shell.session.controllers;
                const bool undo = e.kind == ReplayEvent::Kind::Undo;
                // Done on the layer directly, as a recording of moves leaves out the touch or key
                // that caused it.
                if (!layer || !(undo ? layer->undo() : layer->resetAttempt())) {
                    std::fprintf(stderr, "replay: frame %llu: nothing to %s\n", (unsigned long long)e.frame,
                                 undo ? "undo" : "reset");
                    if (verify) return REPLAY_EXPECT_FAILED;
                }
            } else if (e.kind == ReplayEvent::Kind::Move) {
                if (!makeMove(t, e, gestures)) {
                    std::fprintf(stderr, "replay: frame %llu: part %d cannot make that %s move\n",
                                 (unsigned long long)e.frame, e.move.part, propertyName(e.move.property));
                    if (verify) return REPLAY_EXPECT_FAILED;
                }
            } else {
                // The time the game spent in the background: loop turns
                // without frames.
                if (e.kind == ReplayEvent::Kind::Activate)
                    for (std::uint64_t i = 0; i < e.turns; ++i)
                        if (!t.app.step(frame)) return 0;
                // The turns away have been run by now: an activation with 40 turns steps the app
                // 40 times and then tells the game it is back.
                deliver(t, e);
            }
        }
        // Tested after the events, so those stamped with the last frame are still delivered.
        if (now >= last) {
            if (out) {
                ReplayEvent end;
                end.frame = now;
                end.kind = ReplayEvent::Kind::End;
                out->events.push_back(end);
            }
            return 0;
        }
        requestShots(t, shots);
        if (!t.app.step(frame)) return 0;
        // Taken after the step and stamped with the new frame count: at 60 frames per second the
        // checks fall on 60, 120 and so on.
        if (out && t.app.frames() % checkPeriod(t.app.frameRate()) == 0) {
            ReplayEvent c;
            c.frame = t.app.frames();
            c.kind = ReplayEvent::Kind::Check;
            c.check = t.space.stateHash();
            out->events.push_back(c);
        }
    }
}
}  // namespace

// Records live input until the app stops, keeping the settings of `r` but none of its events.
// Returns 0 when the final file was written, otherwise 1.
int recordReplay(ReplayTarget t, Replay r, const std::string& path, const Screenshots& shots) {
    r.events.clear();
    // Rewrites the whole file each time, so what is on disk is a complete text up to that moment.
    auto save = [&] {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << formatReplay(r);
        return bool(out);
    };
    // A first save before play begins, so that an unwritable path is reported at once and not
    // after a whole session.
    if (!save()) {
        std::fprintf(stderr, "lumora: cannot write %s\n", path.c_str());
        return 1;
    }
    MoveCapture capture(t, r.events);
    auto onTouch = t.app.onTouch;
    auto onKey = t.app.onKey;
    // Every input is stamped with the frame it arrived in.
    auto recordPlain = [&](ReplayEvent::Kind kind) -> ReplayEvent& {
        // The reference returned is good only until the next event is added, which may move the
        // vector's storage.
        ReplayEvent& e = r.events.emplace_back();
        e.frame = t.app.frames();
        e.kind = kind;
        return e;
    };
    t.app.onTouch = [&, onTouch](const TouchPoint& p) {
        recordPlain(ReplayEvent::Kind::Touch).touch = p;
        // Has to come before the game's callback: the callback may make moves, which are appended
        // to the same list, and pop_back would then remove a move instead of the touch.
        if (!capture.keep(r.events.back())) r.events.pop_back();
        if (onTouch) onTouch(p);
    };
    t.app.onKey = [&, onKey](const KeyEvent& k) {
        // A held key repeats, and every repeat acts.
        recordPlain(k.down ? ReplayEvent::Kind::KeyDown : ReplayEvent::Kind::KeyUp).keyCode = k.keyCode;
        if (!capture.keep(r.events.back())) r.events.pop_back();
        if (onKey) onKey(k);
    };
    auto onWheel = t.app.onWheel;
    t.app.onWheel = [&, onWheel](const WheelInput& w) {
        recordPlain(ReplayEvent::Kind::Wheel).wheel = w;
        if (onWheel) onWheel(w);
    };
    auto onText = t.app.onText;
    t.app.onText = [&, onText](const TextInput& text) {
        // Longer input goes in as several events, cut between characters.
        const std::string& all = text.text;
        for (std::size_t at = 0; at < all.size();) {
            // Steps back while the cut would fall on a UTF-8 continuation byte. With a limit of 4,
            // the five bytes of "abcé" become "abc" and "é". At least one byte is taken each time,
            // so the loop ends even on malformed text.
            std::size_t end = std::min(all.size(), at + Replay::MAX_TEXT_BYTES);
            while (end < all.size() && end > at + 1 && (static_cast<unsigned char>(all[end]) & 0xC0) == 0x80) --end;
            recordPlain(ReplayEvent::Kind::Text).text = all.substr(at, end - at);
            at = end;
        }
        if (onText) onText(text);
    };
    auto onDeactivate = t.app.onDeactivate;
    auto onActivate = t.app.onActivate;
    std::uint64_t turnsAway = 0;
    bool away = false;
    t.app.onDeactivate = [&, onDeactivate] {
        recordPlain(ReplayEvent::Kind::Deactivate);
        away = true;
        turnsAway = 0;
        if (onDeactivate) onDeactivate();
    };
    t.app.onActivate = [&, onActivate] {
        recordPlain(ReplayEvent::Kind::Activate);
        // An activation with no deactivation before it gets 0 turns.
        r.events.back().turns = away ? turnsAway : 0;
        away = false;
        if (onActivate) onActivate();
    };
    auto frame = [&t](double dtMs) { t.stage.frame(dtMs); };
    using clock = std::chrono::steady_clock;
    auto due = clock::now();
    while (true) {
        requestShots(t, shots);
        const std::uint64_t before = t.app.frames();
        capture.frameStart();
        if (!t.app.step(frame)) break;
        // Counted after the step, so a turn that leaves the game active again adds nothing.
        if (away) ++turnsAway;
        const std::uint64_t now = t.app.frames();
        // Turns in the background make no frame; without the first test, waiting at frame 120
        // would add a check and a save on each turn.
        if (now != before && now % checkPeriod(t.app.frameRate()) == 0) {
            ReplayEvent e;
            e.frame = now;
            e.kind = ReplayEvent::Kind::Check;
            e.check = t.space.stateHash();
            r.events.push_back(e);
            // Saving along with each check means that a crash loses roughly the last second of
            // play.
            save();
        }
        // Virtual clocks, real pace: one frame per period of the frame rate.
        due += std::chrono::microseconds(std::int64_t(1e6 / t.app.frameRate()));
        // After a slow frame the schedule restarts from now. At 50 frames per second a 70 ms frame
        // would leave it 50 ms behind, and the next frames would rush by without a pause to catch
        // up.
        if (due < clock::now()) due = clock::now();
        std::this_thread::sleep_until(due);
    }
    ReplayEvent end;
    end.frame = t.app.frames();
    end.kind = ReplayEvent::Kind::End;
    r.events.push_back(end);
    // The wrappers refer to this function's locals, so the former callbacks must be back in place
    // before it returns.
    t.app.onTouch = onTouch;
    t.app.onKey = onKey;
    t.app.onWheel = onWheel;
    t.app.onText = onText;
    t.app.onDeactivate = onDeactivate;
    t.app.onActivate = onActivate;
    return save() ? 0 : 1;
}

}  // namespace lumora
