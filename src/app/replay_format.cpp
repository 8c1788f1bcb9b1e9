// The replay text format alone (no game behind it), so the parser can be
// fuzzed on its own.
#include <cctype>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "parse_double.h"
#include "replay.h"

#include "platform/file_read.h"
#include "ui/level_man.h"

namespace lumora {

namespace {

// Turns a replay into lines of text and back. Formatting goes event by event: formatReplay writes
// the header, then hands each event to formatEvent, which uses the small number and phase helpers
// above it. Parsing is a single pass over the lines that splits each into words, tells header
// lines from events by the first word, and checks ranges and frame order before an event is
// stored. The two directions are counterparts, so a word, word order or digit count changed in one
// has to change in the other. The parser stops at the first bad line and returns nothing but a
// message with the line number.
const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "down";
        case TouchPhase::Moved: return "move";
        case TouchPhase::Ended: return "up";
        case TouchPhase::Hover: return "hover";
    }
    return "hover";
}

// The inverse of phaseName, and also how parseReplay tells a touch line from the other kinds: an
// empty result is no error there, the word is just tried against the next kinds.
std::optional<TouchPhase> phaseOf(const std::string& s) {
    if (s == "down") return TouchPhase::Began;
    if (s == "move") return TouchPhase::Moved;
    if (s == "up") return TouchPhase::Ended;
    if (s == "hover") return TouchPhase::Hover;
    return std::nullopt;
}

// Touch positions are floats: nine significant digits give every float back
// bit for bit (seven lose most of them).
std::string coord(float v) {
    // Nine digits with sign, point and exponent stay well under 32 characters; 0.1f comes out as
    // "0.100000001".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

// Whole numbers: digits only (no sign, blank or prefix), all of the word,
// within the type.
template <class T>
bool whole(const std::string& s, T& out, int base = 10) {
    // from_chars takes a minus for signed types, so the sign is refused here. Callers can then
    // count on a value of 0 or more, whatever the type of out.
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out, base);
    // Both tests are needed: "12x" converts without an error but stops before the end, and a
    // number too large for the type gives an error although all its digits were read. On false,
    // out may already hold a partial result such as 12 and must not be used.
    return ec == std::errc() && p == end;
}

// A position: a plain decimal number within reach of any screen.
bool position(const std::string& s, float& out) {
    double d = 0;
    // The finite test is not covered by the range test: a NaN compares false with every bound and
    // would pass it. The bound also keeps the narrowing to float below from overflowing.
    if (!parseDouble(s, d) || !std::isfinite(d) || std::fabs(d) > Replay::MAX_POSITION) return false;
    out = float(d);
    return true;
}

// Move values are doubles: seventeen significant digits give them back bit
// for bit, so a replay of moves plays the same run.
std::string exact(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// How many numbers a move of this property carries for each of from and to.
int moveValues(MoveProperty p) {
    switch (p) {
        case MoveProperty::Position:
        case MoveProperty::Parameter: return 2;
        default: return 1;
    }
}

// A parameter is written as step, then value ("1 0.25"); a position as x, then y. Angle and size
// travel in x alone.
std::string formatValue(MoveProperty p, const PropertyValue& v) {
    switch (p) {
        case MoveProperty::Position: return exact(v.x) + " " + exact(v.y);
        case MoveProperty::Parameter: return std::to_string(v.step) + " " + exact(v.x);
        default: return exact(v.x);
    }
}

// A move value: finite and within reach of any level (a replay is not trusted).
bool moveNumber(const std::string& s, double& out) {
    // The limit is a thousand times that of a touch position: 1e6 * 1e3 = 1e9.
    return parseDouble(s, out) && std::isfinite(out) && std::fabs(out) <= Replay::MAX_POSITION * 1e3;
}

// Reads one value starting at w and looks at moveValues(p) words, so the caller must have checked
// that so many are there. On false, v may be half filled.
bool parseValue(MoveProperty p, const std::string* w, PropertyValue& v) {
    switch (p) {
        case MoveProperty::Position: return moveNumber(w[0], v.x) && moveNumber(w[1], v.y);
        // A step is 0 to 3: whole() refuses a minus sign and the comparison refuses the rest.
        case MoveProperty::Parameter: return whole(w[0], v.step) && v.step <= 3 && moveNumber(w[1], v.x);
        default: return moveNumber(w[0], v.x);
    }
}

}  // namespace

std::string formatEvent(const ReplayEvent& e) {
    std::string s = std::to_string(e.frame) + " ";
    switch (e.kind) {
        case ReplayEvent::Kind::Touch:
            s += std::string(phaseName(e.touch.phase)) + " " + coord(e.touch.x) + " " + coord(e.touch.y);
            // A finger with id 1 is what the parser assumes when no id is given, so it is left
            // out. A mouse needs its id written even when that is 1, because the parser looks for
            // the word "mouse" behind the id: "40 hover 500 20 1 mouse".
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
            // Padded with zeros to 16 digits, the full width of 64 bits and the most the parser
            // accepts.
            std::snprintf(buf, sizeof buf, "%016" PRIx64, e.check);
            s += std::string("check ") + buf;
            break;
        }
        case ReplayEvent::Kind::Expect:
            s += "expect";
            for (const auto& w : e.expect) s += " " + w;
            break;
        case ReplayEvent::Kind::End: s += "end"; break;
        case ReplayEvent::Kind::Undo: s += "undo"; break;
        case ReplayEvent::Kind::Text: {
            static const char* digits = "0123456789abcdef";
            s += "text ";
            // The bytes are taken as unsigned: a UTF-8 byte such as 0xc3 would be negative in a
            // signed char, and c >> 4 would index before the digits. Here it gives "c3".
            for (unsigned char c : e.text) {
                s += digits[c >> 4];
                s += digits[c & 15];
            }
            break;
        }
        case ReplayEvent::Kind::Reset: s += "reset"; break;
        case ReplayEvent::Kind::Move: {
            const MoveProperty p = e.move.property;
            s += "part " + std::to_string(e.move.part) + " " + propertyName(p) + " " + formatValue(p, e.move.from) +
                 " " + formatValue(p, e.move.to);
            // Gesture 0 means none and is also the field's default, so leaving the word out reads
            // back as the same event.
            if (e.gesture) s += " " + std::to_string(e.gesture);
            break;
        }
    }
    return s;
}

// The version line has to come first, since the parser accepts nothing before it. TITLE is written
// as a word because a negative level number would be refused on reading.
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

// Fills a local Replay that is dropped on any error, so a caller gets a complete replay or none.
// Header lines that are missing leave the defaults of Replay in place (seed 1, 1024x768, level 0),
// and one that is repeated replaces the earlier value.
std::optional<Replay> parseReplay(const std::string& text, std::string* error) {
    Replay r;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool versionSeen = false;
    // Captures by reference, so the message carries the value lineNo has when fail is called;
    // error may be null.
    auto fail = [&](const std::string& why) -> std::optional<Replay> {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    std::uint64_t lastFrame = 0, turns = 0;
    bool away = false;  // a deactivate waits for its activate
    int awayLine = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // The comment is cut off before the words are split, so it may follow an event on the same
        // line. Lines left empty by this are skipped but still counted, which keeps error messages
        // in step with an editor.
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
        // Each header test includes the word count. A header line with too few or too many words
        // falls through to the digit test below and is reported as an unknown line.
        if (w[0] == "seed" && w.size() == 2) {
            if (!whole(w[1], r.seed)) return fail("bad seed");
            continue;
        }
        if (w[0] == "size" && w.size() == 2) {
            const auto xpos = w[1].find('x');
            // "800x600" splits at 3 into "800" and "600". "x600" fails on its empty first half,
            // and "800x600x2" because "600x2" is not wholly a number.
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
            // The first level of the pack after the last one equals the number of levels, so valid
            // levels run from 0 to one less.
            const int levels = LevelMan::firstLevelOfPack(LevelMan::TOTAL_LEVEL_PACKS);
            if (!whole(w[1], r.level) || r.level >= levels)
                return fail("bad level: 0 to " + std::to_string(levels - 1) + " or title");
            continue;
        }
        if (w[0] == "levels" && w.size() == 2) {
            // A folder beside the replay: no absolute path, no way up.
            const std::string& d = w[1];
            bool up = d[0] == '/';
            // Compares each part between slashes with "..": in "a/../b" the parts start at 0, 2
            // and 5, and the second one matches. Whole parts are compared, so a folder called
            // "..a" is accepted. With a trailing slash b reaches d.size(), where compare still
            // works on an empty part.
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
        // Events begin with their frame number, so any other first word that got this far is
        // unknown. The cast matters because isdigit is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(w[0][0]))) return fail("unknown line");
        ReplayEvent e;
        if (!whole(w[0], e.frame) || e.frame > Replay::MAX_FRAME)
            return fail("bad frame number (0 to " + std::to_string(Replay::MAX_FRAME) + ")");
        // Equal frames are allowed: several events may share a frame and keep their order in the
        // file.
        if (e.frame < lastFrame) return fail("frames must not go backwards");
        lastFrame = e.frame;
        if (w.size() < 2) return fail("event without a kind");
        const std::string& kind = w[1];
        if (auto phase = phaseOf(kind)) {
            // Four words are a finger with id 1, five add an id, and six must end in "mouse".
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
            // from_chars takes no "0x" prefix in base 16, but digits of either case. The length
            // test also refuses longer words padded with leading zeros.
            if (w[2].size() > 16 || !whole(w[2], e.check, 16)) return fail("bad check value");
        } else if (kind == "expect" && w.size() >= 3) {
            e.kind = ReplayEvent::Kind::Expect;
            e.expect.assign(w.begin() + 2, w.end());
        } else if (kind == "deactivate" && w.size() == 2) {
            e.kind = ReplayEvent::Kind::Deactivate;
            // Of several deactivates in a row the first is remembered, for the error at the end of
            // the file.
            if (!away) awayLine = lineNo;
            away = true;
        } else if (kind == "activate" && (w.size() == 2 || w.size() == 3)) {
            e.kind = ReplayEvent::Kind::Activate;
            // The limit holds for the sum over the file: after 9,999,990 turns another activate
            // may add at most 10. As turns never exceeds MAX_FRAME, the subtraction cannot wrap
            // around. Without a count the event keeps 0 turns.
            if (w.size() == 3 && (!whole(w[2], e.turns) || e.turns > Replay::MAX_FRAME - turns))
                return fail("bad turn count (at most " + std::to_string(Replay::MAX_FRAME) + " in all)");
            turns += e.turns;
            away = false;
        } else if (kind == "part" && w.size() >= 4) {
            e.kind = ReplayEvent::Kind::Move;
            const auto property = propertyNamed(w[3]);
            if (!property) return fail("unknown property " + w[3] + " (position, angle, size, parameter)");
            e.move.property = *property;
            const std::size_t n = std::size_t(moveValues(*property));
            // Frame, "part", number and property are four words, followed by n values from and n
            // to. A position (n = 2) thus has 8 words, or 9 with a gesture; an angle (n = 1) has 6
            // or 7. This check must stay ahead of the parseValue calls, which index the words
            // unchecked.
            if (w.size() != 4 + 2 * n && w.size() != 5 + 2 * n)
                return fail(std::string("a move of ") + w[3] + " needs the part, " + std::to_string(n) + " numbers from, " +
                            std::to_string(n) + " to [gesture]");
            int part = 0;
            if (!whole(w[2], part)) return fail("bad part number");
            e.move.part = part;
            // The move carries the frame of its event as well; it is not written separately, so it
            // is restored here.
            e.move.frame = e.frame;
            if (!parseValue(*property, &w[4], e.move.from) || !parseValue(*property, &w[4 + n], e.move.to))
                return fail("bad move value");
            if (w.size() == 5 + 2 * n && !whole(w[4 + 2 * n], e.gesture)) return fail("bad gesture number");
        } else if (kind == "text" && w.size() == 3) {
            e.kind = ReplayEvent::Kind::Text;
            const std::string& hex = w[2];
            // Two digits make a byte, so an odd count is refused, and the 256 byte limit allows
            // 512 digits. An even length also makes hex[i + 1] below a valid index.
            if (hex.size() % 2 || hex.size() > 2 * Replay::MAX_TEXT_BYTES)
                return fail("bad text (hex bytes, at most " + std::to_string(Replay::MAX_TEXT_BYTES) + ")");
            auto nibble = [](char c) {
                return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            };
            for (std::size_t i = 0; i < hex.size(); i += 2) {
                const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
                if (hi < 0 || lo < 0) return fail("bad text (hex bytes)");
                // "c3" gives 12 * 16 + 3 = 195, the byte formatEvent split up.
                e.text += char(hi * 16 + lo);
            }
        } else if ((kind == "undo" || kind == "reset") && w.size() == 2) {
            e.kind = kind == "undo" ? ReplayEvent::Kind::Undo : ReplayEvent::Kind::Reset;
        } else if (kind == "end" && w.size() == 2) {
            // An end is stored like any other event; the parser goes on to the lines after it.
            e.kind = ReplayEvent::Kind::End;
        } else {
            return fail("unknown event " + kind);
        }
        // Tested before the event is added, so the list holds MAX_EVENTS at most. Checks and
        // expectations count too.
        if (r.events.size() >= Replay::MAX_EVENTS)
            return fail("more than " + std::to_string(Replay::MAX_EVENTS) + " events");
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

// Reading and parsing report through the same error string: a file that cannot be read gives its
// reason without a line number, a malformed one gives "line N: ...". The size limit is applied
// while reading, before the parser sees the text.
std::optional<Replay> readReplayFile(const std::string& path, std::string* error) {
    FileRead file = readBoundedFile(path, Replay::MAX_FILE_BYTES);
    if (!file.ok()) {
        if (error) *error = file.reason(Replay::MAX_FILE_BYTES);
        return std::nullopt;
    }
    return parseReplay(file.text, error);
}

}  // namespace lumora
