#include "replay.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "display/stage.h"
#include "managers/cookies.h"
#include "platform/app.h"
#include "ui/game_shell.h"
#include "ui/level_man.h"
#include "ui/title_menu.h"
#include "ui/top_menu_gameplay.h"
#include "view/controllers.h"
#include "view/controllers/optic_controller.h"
#include "view/game_parts.h"
#include "view/game_space.h"

namespace lumora {

namespace {

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "down";
        case TouchPhase::Moved: return "move";
        case TouchPhase::Ended: return "up";
        case TouchPhase::Hover: return "hover";
    }
    return "hover";
}

std::optional<TouchPhase> phaseOf(const std::string& s) {
    if (s == "down") return TouchPhase::Began;
    if (s == "move") return TouchPhase::Moved;
    if (s == "up") return TouchPhase::Ended;
    if (s == "hover") return TouchPhase::Hover;
    return std::nullopt;
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// Touch positions are floats: nine significant digits give every float back
// bit for bit (seven lose most of them).
std::string coord(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

// Whole numbers: digits only (no sign, blank or prefix), all of the word,
// within the type.
template <class T>
bool whole(const std::string& s, T& out, int base = 10) {
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out, base);
    return ec == std::errc() && p == end;
}

// A position: a plain decimal number within reach of any screen.
bool position(const std::string& s, float& out) {
    double d = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, d);
    if (ec != std::errc() || p != end || !std::isfinite(d) || std::fabs(d) > Replay::MAX_POSITION) return false;
    out = float(d);
    return true;
}

}  // namespace

std::string formatEvent(const ReplayEvent& e) {
    std::string s = std::to_string(e.frame) + " ";
    switch (e.kind) {
        case ReplayEvent::Kind::Touch:
            s += std::string(phaseName(e.touch.phase)) + " " + coord(e.touch.x) + " " + coord(e.touch.y);
            if (e.touch.id != 1 || e.touch.mouse) s += " " + std::to_string(e.touch.id);
            if (e.touch.mouse) s += " mouse";
            break;
        case ReplayEvent::Kind::KeyDown: s += "keydown " + std::to_string(e.keyCode); break;
        case ReplayEvent::Kind::KeyUp: s += "keyup " + std::to_string(e.keyCode); break;
        case ReplayEvent::Kind::Wheel:
            s += "wheel " + coord(e.wheel.x) + " " + coord(e.wheel.y) + " " + coord(e.wheel.notches);
            break;
        case ReplayEvent::Kind::Deactivate: s += "deactivate"; break;
        case ReplayEvent::Kind::Activate: s += "activate " + std::to_string(e.turns); break;
        case ReplayEvent::Kind::Check: {
            char buf[24];
            std::snprintf(buf, sizeof buf, "%016" PRIx64, e.check);
            s += std::string("check ") + buf;
            break;
        }
        case ReplayEvent::Kind::Expect:
            s += "expect";
            for (const auto& w : e.expect) s += " " + w;
            break;
        case ReplayEvent::Kind::End: s += "end"; break;
    }
    return s;
}

std::string formatReplay(const Replay& r) {
    std::string s = "lumora-replay 1\n";
    s += "seed " + std::to_string(r.seed) + "\n";
    s += "size " + std::to_string(r.width) + "x" + std::to_string(r.height) + "\n";
    s += "level " + (r.level == Replay::TITLE ? std::string("title") : std::to_string(r.level)) + "\n";
    s += std::string("solved ") + (r.solved ? "1" : "0") + "\n";
    if (!r.levelDir.empty()) s += "levels " + r.levelDir + "\n";
    for (const auto& e : r.events) s += formatEvent(e) + "\n";
    return s;
}

std::optional<Replay> parseReplay(const std::string& text, std::string* error) {
    Replay r;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool versionSeen = false;
    auto fail = [&](const std::string& why) -> std::optional<Replay> {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    std::uint64_t lastFrame = 0, turns = 0;
    bool away = false;  // a deactivate waits for its activate
    int awayLine = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (w.empty()) continue;
        if (!versionSeen) {
            if (w.size() != 2 || w[0] != "lumora-replay" || w[1] != "1") return fail("not a lumora-replay 1 file");
            versionSeen = true;
            continue;
        }
        if (w[0] == "seed" && w.size() == 2) {
            if (!whole(w[1], r.seed)) return fail("bad seed");
            continue;
        }
        if (w[0] == "size" && w.size() == 2) {
            const auto xpos = w[1].find('x');
            if (xpos == std::string::npos || !whole(w[1].substr(0, xpos), r.width) ||
                !whole(w[1].substr(xpos + 1), r.height))
                return fail("size needs WxH");
            if (r.width < 1 || r.height < 1 || r.width > 16384 || r.height > 16384) return fail("bad size");
            continue;
        }
        if (w[0] == "level" && w.size() == 2) {
            if (w[1] == "title") {
                r.level = Replay::TITLE;
                continue;
            }
            const int levels = LevelMan::firstLevelOfPack(LevelMan::TOTAL_LEVEL_PACKS);
            if (!whole(w[1], r.level) || r.level >= levels)
                return fail("bad level: 0 to " + std::to_string(levels - 1) + " or title");
            continue;
        }
        if (w[0] == "levels" && w.size() == 2) {
            // A folder beside the replay: no absolute path, no way up.
            const std::string& d = w[1];
            bool up = d[0] == '/';
            for (std::size_t b = 0; b <= d.size() && !up;) {
                const std::size_t e = std::min(d.find('/', b), d.size());
                up = d.compare(b, e - b, "..") == 0;
                b = e + 1;
            }
            if (up) return fail("levels must name a folder inside the replay's folder");
            r.levelDir = d;
            continue;
        }
        if (w[0] == "solved" && w.size() == 2) {
            if (w[1] != "0" && w[1] != "1") return fail("solved is 0 or 1");
            r.solved = w[1] == "1";
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(w[0][0]))) return fail("unknown line");
        ReplayEvent e;
        if (!whole(w[0], e.frame) || e.frame > Replay::MAX_FRAME)
            return fail("bad frame number (0 to " + std::to_string(Replay::MAX_FRAME) + ")");
        if (e.frame < lastFrame) return fail("frames must not go backwards");
        lastFrame = e.frame;
        if (w.size() < 2) return fail("event without a kind");
        const std::string& kind = w[1];
        if (auto phase = phaseOf(kind)) {
            if (w.size() < 4 || w.size() > 6) return fail("touch needs x y [id [mouse]]");
            e.kind = ReplayEvent::Kind::Touch;
            e.touch.phase = *phase;
            if (!position(w[2], e.touch.x) || !position(w[3], e.touch.y)) return fail("bad position");
            e.touch.id = 1;
            if (w.size() >= 5 && !whole(w[4], e.touch.id)) return fail("bad pointer id");
            e.touch.mouse = w.size() == 6 && w[5] == "mouse";
            if (w.size() == 6 && !e.touch.mouse) return fail("unknown touch flag " + w[5]);
        } else if ((kind == "keydown" || kind == "keyup") && w.size() == 3) {
            e.kind = kind == "keydown" ? ReplayEvent::Kind::KeyDown : ReplayEvent::Kind::KeyUp;
            if (!whole(w[2], e.keyCode)) return fail("bad key code");
        } else if (kind == "wheel" && w.size() == 5) {
            e.kind = ReplayEvent::Kind::Wheel;
            if (!position(w[2], e.wheel.x) || !position(w[3], e.wheel.y) || !position(w[4], e.wheel.notches))
                return fail("bad wheel turn (x y notches)");
        } else if (kind == "check" && w.size() == 3) {
            e.kind = ReplayEvent::Kind::Check;
            if (w[2].size() > 16 || !whole(w[2], e.check, 16)) return fail("bad check value");
        } else if (kind == "expect" && w.size() >= 3) {
            e.kind = ReplayEvent::Kind::Expect;
            e.expect.assign(w.begin() + 2, w.end());
        } else if (kind == "deactivate" && w.size() == 2) {
            e.kind = ReplayEvent::Kind::Deactivate;
            if (!away) awayLine = lineNo;
            away = true;
        } else if (kind == "activate" && (w.size() == 2 || w.size() == 3)) {
            e.kind = ReplayEvent::Kind::Activate;
            if (w.size() == 3 && (!whole(w[2], e.turns) || e.turns > Replay::MAX_FRAME - turns))
                return fail("bad turn count (at most " + std::to_string(Replay::MAX_FRAME) + " in all)");
            turns += e.turns;
            away = false;
        } else if (kind == "end" && w.size() == 2) {
            e.kind = ReplayEvent::Kind::End;
        } else {
            return fail("unknown event " + kind);
        }
        r.events.push_back(std::move(e));
    }
    if (!versionSeen) return fail("empty file");
    if (away) {
        // The frames stop while the game is away: it would never come back.
        lineNo = awayLine;
        return fail("deactivate without a later activate");
    }
    return r;
}

std::uint64_t checkPeriod(double fps) { return std::max<std::uint64_t>(1, std::uint64_t(std::lround(fps))); }

bool expectationHolds(const std::vector<std::string>& w, std::string* why) {
    auto no = [&](const std::string& s) {
        if (why) *why = s;
        return false;
    };
    const TopMenuGameplay* bar = TopMenuGameplay::INSTANCE;
    const std::string& what = w.empty() ? std::string() : w[0];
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
            const int got = LevelMan::INSTANCE ? LevelMan::INSTANCE->currentLevelIDAbs : -1;
            if (got != want) return no("level " + std::to_string(got) + " is loaded, not " + w[1]);
            return true;
        }
        if ((what == "passed" || what == "hinted") && w.size() == 3) {
            // In the saved object, so it reached the storage; "hinted": the
            // pass used a hint (the level select shows the hint tick).
            const Cookies* c = Cookies::INSTANCE;
            if (!c) return no("no progress store");
            const auto& saved = c->savedObject();
            const std::string key = "profile" + std::to_string(c->profileID());
            const char* list = what == "passed" ? "levelsPassed" : "levelsHinted";
            const std::size_t pack = std::stoul(w[1]), id = std::stoul(w[2]);
            const bool ok = saved.contains(key) && saved[key].contains(list) && pack < saved[key][list].size() &&
                            id < saved[key][list][pack].size() && saved[key][list][pack][id] == true;
            if (!ok)
                return no("level " + w[2] + " of pack " + w[1] + " is not saved as passed" +
                          (what == "hinted" ? " with a hint" : ""));
            return true;
        }
        if (what == "title" && w.size() == 1) {
            if (!TitleMenu::INSTANCE || !TitleMenu::INSTANCE->shown) return no("the title screen is not shown");
            return true;
        }
        if (what == "language" && w.size() == 2) {
            // The saved one, so the choice reached the store.
            const Cookies* c = Cookies::INSTANCE;
            const std::string got = c ? c->savedObject().value("language", std::string()) : std::string();
            if (got != w[1]) return no("the saved language is " + got + ", not " + w[1]);
            return true;
        }
        if (what == "ready" && w.size() == 1) {
            const Space* sp = gameSpace();
            if (!sp || sp->receivers.empty()) return no("no receivers");
            for (const Receiver* r : sp->receivers)
                if (!r->ready || r->broken) return no("not every receiver is lit");
            return true;
        }
    } catch (const std::exception&) {
        return no("bad expectation");
    }
    return no("unknown expectation");
}

namespace {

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
            k.back = isBackKey(e.keyCode);
            if (t.app.onKey) t.app.onKey(k);
            break;
        }
        case ReplayEvent::Kind::Wheel:
            if (t.app.onWheel) t.app.onWheel(e.wheel);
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

void requestShots(ReplayTarget& t, const Screenshots& shots) {
    bool draw = !t.headless;
    const std::uint64_t next = t.app.frames() + 1;
    for (const auto& [frame, file] : shots) {
        if (frame == next) t.app.requestScreenshot(file);
        if (frame >= next && frame - next < TRAIL_WARMUP_FRAMES) draw = true;
    }
    if (draw != t.app.renderer().drawing()) t.app.renderer().setDrawing(draw);
}

}  // namespace

void describeHandles() {
    // Where the handles are at the start, for writing replays by hand.
    if (!Controllers::INSTANCE || !gameSpace()) return;
    Controllers::INSTANCE->update();  // settled as on the first frame
    const auto& parts = gameSpace()->optics;
    for (std::size_t i = 0; i < Controllers::INSTANCE->controllers.size() && i < parts.size(); ++i) {
        auto* c = dynamic_cast<OpticController*>(Controllers::INSTANCE->controllers[i].get());
        if (!c) continue;
        const AbstractOpt& p = *parts[i];
        std::string solved = "solved at " + number(p.originalPosition.x) + " " + number(p.originalPosition.y);
        if (const AbstractSegmOpt* s = p.asSegment())
            solved += ", angle " + number(p.originalRotation) + " (now " + number(s->angle) + ")";
        solved += ", radius " + number(p.originalDiameter) + " (now " + number(p.radius) + ")";
        if (p.parameterLocked) {
            solved += ", " + p.lockedParameterType + " step " + std::to_string(p.currentValueID);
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

int playReplay(ReplayTarget t, const Replay& r, bool verify, const Screenshots& shots) {
    return play(t, r, verify, shots, nullptr);
}

int replayAndRecord(ReplayTarget t, const Replay& r, bool verify, const Screenshots& shots,
                    const std::string& recordPath) {
    Replay out = r;
    out.events.clear();
    const int rc = play(t, r, verify, shots, &out);
    std::ofstream file(recordPath, std::ios::binary | std::ios::trunc);
    file << formatReplay(out);
    return file ? rc : 1;
}

namespace {
int play(ReplayTarget& t, const Replay& r, bool verify, const Screenshots& shots, Replay* out) {
    describeHandles();
    auto frame = [&t](double dtMs) { t.stage.frame(dtMs); };
    std::uint64_t last = 0;
    for (const auto& e : r.events) last = std::max(last, e.frame + 1);
    for (const auto& [f, file] : shots) last = std::max(last, f);
    std::size_t next = 0;
    while (true) {
        const std::uint64_t now = t.app.frames();
        // Tests of frame `now` first (its frame is done), then the input that
        // arrived after it.
        while (next < r.events.size() && r.events[next].frame <= now) {
            const ReplayEvent& e = r.events[next++];
            if (out && e.kind != ReplayEvent::Kind::Check) out->events.push_back(e);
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
                if (!expectationHolds(e.expect, &why)) {
                    std::fprintf(stderr, "replay: frame %llu: %s\n", (unsigned long long)e.frame, why.c_str());
                    if (verify) return REPLAY_EXPECT_FAILED;
                }
            } else {
                // The time the game spent in the background: loop turns
                // without frames.
                if (e.kind == ReplayEvent::Kind::Activate)
                    for (std::uint64_t i = 0; i < e.turns; ++i)
                        if (!t.app.step(frame)) return 0;
                deliver(t, e);
            }
        }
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

int recordReplay(ReplayTarget t, Replay r, const std::string& path, const Screenshots& shots) {
    r.events.clear();
    auto save = [&] {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << formatReplay(r);
        return bool(out);
    };
    if (!save()) {
        std::fprintf(stderr, "lumora: cannot write %s\n", path.c_str());
        return 1;
    }
    auto onTouch = t.app.onTouch;
    auto onKey = t.app.onKey;
    t.app.onTouch = [&, onTouch](const TouchPoint& p) {
        ReplayEvent e;
        e.frame = t.app.frames();
        e.kind = ReplayEvent::Kind::Touch;
        e.touch = p;
        r.events.push_back(e);
        if (onTouch) onTouch(p);
    };
    t.app.onKey = [&, onKey](const KeyEvent& k) {
        ReplayEvent e;
        e.frame = t.app.frames();
        e.kind = k.down ? ReplayEvent::Kind::KeyDown : ReplayEvent::Kind::KeyUp;
        e.keyCode = k.keyCode;
        r.events.push_back(e);  // a held key repeats, and every repeat acts
        if (onKey) onKey(k);
    };
    auto onWheel = t.app.onWheel;
    t.app.onWheel = [&, onWheel](const WheelInput& w) {
        ReplayEvent e;
        e.frame = t.app.frames();
        e.kind = ReplayEvent::Kind::Wheel;
        e.wheel = w;
        r.events.push_back(e);
        if (onWheel) onWheel(w);
    };
    auto onDeactivate = t.app.onDeactivate;
    auto onActivate = t.app.onActivate;
    auto recordPlain = [&](ReplayEvent::Kind kind) {
        ReplayEvent e;
        e.frame = t.app.frames();
        e.kind = kind;
        r.events.push_back(e);
    };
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
        if (!t.app.step(frame)) break;
        if (away) ++turnsAway;
        const std::uint64_t now = t.app.frames();
        if (now != before && now % checkPeriod(t.app.frameRate()) == 0) {
            ReplayEvent e;
            e.frame = now;
            e.kind = ReplayEvent::Kind::Check;
            e.check = t.space.stateHash();
            r.events.push_back(e);
            save();
        }
        // Virtual clocks, real pace: one frame per period of the frame rate.
        due += std::chrono::microseconds(std::int64_t(1e6 / t.app.frameRate()));
        if (due < clock::now()) due = clock::now();
        std::this_thread::sleep_until(due);
    }
    ReplayEvent end;
    end.frame = t.app.frames();
    end.kind = ReplayEvent::Kind::End;
    r.events.push_back(end);
    t.app.onTouch = onTouch;
    t.app.onKey = onKey;
    t.app.onWheel = onWheel;
    t.app.onDeactivate = onDeactivate;
    t.app.onActivate = onActivate;
    return save() ? 0 : 1;
}

}  // namespace lumora
