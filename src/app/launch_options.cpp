/*
 * Turns command-line words, or the parameters of a browser page's address, into a LaunchOptions,
 * and holds the usage, help and version texts. Both routes share parseLaunchOptions:
 * launchArgsFromQuery writes the words a shell would pass and tries each group on the parser
 * before keeping it. The caller then parses the kept words again as one command line. A refused
 * command line gives no options at all, only a message, while a refused address parameter costs
 * just that parameter.
 */
#include "launch_options.h"

#include <charconv>
#include <limits>

#include "base/trace.h"
#include "managers/language.h"
#include "parse_double.h"
#include "platform/web_page.h"
#include "replay.h"
#include "ui/level_man.h"

namespace lumora {

namespace {
// The whole string must be the number: "12x", "", " 12" and "+12" fail, and so does a value too
// large for T. With "12x" the 12 is already in out when the call returns false, so callers must
// not use out after a failure.
template <class T>
bool number(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}
// A plain function beats the template on an equal match, so a double such as walkMinutes is parsed
// here and the integers above.
bool number(const std::string& s, double& out) { return parseDouble(s, out); }

// "1024x768" splits at index 4 into 1024 and 768. "800x600x2" fails because the second part,
// "600x2", is not all number. Both sides must lie in 1 to 16384; w and h may already be changed
// when this returns false.
bool size(const std::string& s, int& w, int& h) {
    const auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    return number(s.substr(0, x), w) && number(s.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 &&
           h <= 16384;
}
}  // namespace

std::vector<std::string> launchArgsFromQuery(const std::string& query) {
    std::vector<std::string> args;
    // A link with a typo still opens the game: what the parser refuses is
    // left out (and said in the log), the rest is kept.
    auto add = [&args](const char* key, std::vector<std::string> more) {
        // Each group is parsed alone, so one bad value cannot take the others down with it. It
        // also means that options which depend on each other must be passed in one group.
        if (parseLaunchOptions(more, nullptr)) {
            args.insert(args.end(), more.begin(), more.end());
        } else {
            std::string why;
            parseLaunchOptions(more, &why);
            trace(std::string("address parameter ") + key + " ignored: " + why);
        }
    };
    if (auto v = queryValue(query, "level")) add("level", {"--level", *v});
    // Only the value 0 keeps the option out; the parser's --solved takes no value, so the text
    // itself is dropped.
    if (auto v = queryValue(query, "solved"); v && *v != "0") add("solved", {"--solved"});
    if (auto v = queryValue(query, "seed")) add("seed", {"--seed", *v});
    if (auto v = queryValue(query, "lang")) add("lang", {"--lang", *v});
    // The path and --verify travel in one group, so a replay from the address is kept as a checked
    // one or not at all.
    if (auto v = queryValue(query, "replay")) {
        // Only the packed replays: a bare file name.
        if (!v->empty() && v->find('/') == std::string::npos && *v != "." && *v != "..")
            add("replay", {"--replay", std::string(WEB_REPLAYS_DIR) + "/" + *v, "--verify"});
        else
            trace("address parameter replay ignored: not a packed replay's name");
    }
    return args;
}

// Printed after a refused command line and also used as the head of launchHelp. The text is
// written by hand, apart from the parser's chain of options.
std::string launchUsage() {
    return "usage: lumora [--level N | --level-file FILE | --edit [FILE]] [--solved] [--size WxH] [-f | -w] [--seed S]\n"
           "              [--lang SUFFIX]\n"
           "              [--screenshot FILE [--frames K]]\n"
           "              [--record FILE [--moves] | --replay FILE [--verify [--draw-every-frame]]]\n"
           "              [--screenshot-at FRAME:FILE ...] [--verbose]\n"
           "              [--symbols] [--walk-levels MINUTES]\n"
           "       lumora --version | --help\n";
}

std::string launchVersion() { return std::string("lumora ") + LUMORA_VERSION + "\n"; }

// The level range and the 150 frames are literals here, while the parser takes its limit from
// LevelMan and the default from LaunchOptions; change them together.
std::string launchHelp() {
    return launchUsage() +
           "\n"
           "A light-physics puzzle game. Without options it opens on the title screen.\n"
           "\n"
           "Options:\n"
           "  --level N              play level N (0-159) at once, skipping the menus\n"
           "  --level-file FILE      play a level file instead (level design)\n"
           "  --edit [FILE]          open the level editor on FILE, or on a new level\n"
           "  --link LINK            play the level a share link carries (l=2...)\n"
           "  --levels-out DIR       with a replay: write the levels it saves into DIR\n"
           "  --solved               keep the level's solved arrangement\n"
           "  --size WxH             window (stage) size in pixels\n"
           "  -f, --fullscreen       start full screen (kept for the next start, as F11)\n"
           "  -w, --windowed         start in a window (kept for the next start, as F11)\n"
           "  --seed S               seed of the random source, for a repeatable run\n"
           "  --lang SUFFIX          this run's language (_en _ru _fr _de _nl _pl _ch); the\n"
           "                         saved choice stays as it is\n"
           "  --screenshot FILE      render headless, save the last frame as PNG, exit\n"
           "  --frames K             frames before the screenshot (default 150)\n"
           "  --record FILE          record this run as a plain-text replay\n"
           "  --moves                with --record: write the parts' moves instead of the\n"
           "                         pointer and key events that made them\n"
           "  --replay FILE          play a replay back headless at full speed\n"
           "  --verify               with --replay: exit 3 at the first check that differs;\n"
           "                         draws only the frames screenshots need\n"
           "  --draw-every-frame     with --verify: draw every frame all the same\n"
           "  --screenshot-at FRAME:FILE  with a replay or recording: save that frame\n"
           "  --symbols              draw a shape on every coloured part (as the options' SYMBOLS row)\n"
           "  --walk-levels MINUTES  soak run: every level solved in turn, headless, for\n"
           "                         at least MINUTES, one line per pass with the peak RSS\n"
           "  --verbose              write the trace log to stderr\n"
           "  --version              print the version and exit\n"
           "  -h, --help             print this help and exit\n"
           "\n"
           "Keys:\n"
           "  F11, Alt+Enter         toggle full screen (kept for the next start)\n"
           "  Escape, Backspace      back: leave a screen, or return from the in-game menu\n"
           "  Tab / Shift+Tab        focus the next / previous part that has handles\n"
           "  arrow keys             move the focused part (1% of the shorter side a press)\n"
           "  E / Q                  turn it by +1 / -1 degree\n"
           "  = / -                  grow / shrink it by 1%\n"
           "  Space                  tap its parameter button\n"
           "  Shift (held)           a quarter of each step\n"
           "  Enter                  the next-level button, once it shows; in menus, tap\n"
           "  H                      a hint: one scrambled property goes back\n"
           "  Z, Ctrl+Z              undo the last move (a drag, a held key, a hint)\n"
           "  R                      reset: back to this attempt's start (undo takes it back)\n"
           "  in the menus, arrow keys move the focus between buttons\n"
           "  Close the window to quit; progress is saved.\n"
           "Gamepad:\n"
           "  shoulder buttons focus parts, left stick or D-pad moves, right stick turns,\n"
           "  triggers scale, A taps, Y undoes, X resets, Start opens the in-game menu,\n"
           "  B goes back;\n"
           "  D-pad and A in the menus.\n"
           "\n"
           "Environment:\n"
           "  LUMORA_DATA_DIR        the game's data folder (default ../share/lumora/data\n"
           "                         next to the executable)\n"
           "  LUMORA_DATA_HOME       folder for progress and window settings (default\n"
           "                         ~/.local/share/Lumora/lumora)\n"
           "  LUMORA_NO_METRICS=1    send no usage events\n"
           "  LUMORA_TRACE=1         like --verbose\n"
           "  SDL_VIDEODRIVER        SDL's video driver; offscreen runs without a display\n";
}

// One pass from left to right: a repeated option overwrites its earlier value, except
// --screenshot-at, which collects. The first bad word ends the parse and discards everything read
// so far. On success *error is left untouched.
std::optional<LaunchOptions> parseLaunchOptions(const std::vector<std::string>& args, std::string* error) {
    LaunchOptions o;
    // error may be null, as in the first try launchArgsFromQuery makes. The return value lets each
    // check leave the parser in one statement.
    auto fail = [&](const std::string& why) -> std::optional<LaunchOptions> {
        if (error) *error = why;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word whatever it looks like and moves i past it. So "--level -1" reaches
        // the range check and gets the level message instead of "unknown option -1".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // Help does not end the parse: a bad word after it still fails, and main then prints the
        // error and usage instead of the help.
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--symbols") {
            o.symbols = true;
        } else if (a == "--fullscreen" || a == "-f") {
            o.fullscreen = true;
        } else if (a == "--windowed" || a == "-w") {
            // Stores false instead of clearing the optional, because unset means that the saved
            // window state decides.
            o.fullscreen = false;
        } else if (a == "--solved") {
            o.solved = true;
        } else if (a == "--level") {
            // With 160 levels, 159 passes and 160 is refused; the message prints the same computed
            // limit.
            const int levels = LevelMan::firstLevelOfPack(LevelMan::TOTAL_LEVEL_PACKS);
            if (!value(v) || !number(v, o.level) || o.level < 0 || o.level >= levels)
                return fail("--level needs a level number from 0 to " + std::to_string(levels - 1));
            o.levelGiven = true;
        } else if (a == "--level-file") {
            // An empty name is refused because an empty string in LaunchOptions stands for "not
            // given"; the other file options follow the same rule. When --level is given too,
            // Main::run plays the file, whichever came first.
            if (!value(v) || v.empty()) return fail("--level-file needs a file name");
            o.levelFile = v;
            o.levelGiven = true;
        } else if (a == "--edit") {
            // Set before the file is looked for, so a bare --edit is complete. A next word that
            // starts with a dash is left for the loop to read as an option.
            o.edit = true;
            // The file is optional: a next word that is no option names it.
            if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') o.editFile = args[++i];
        } else if (a == "--link") {
            if (!value(v) || v.empty()) return fail("--link needs a level link");
            o.link = v;
        } else if (a == "--levels-out") {
            if (!value(v) || v.empty()) return fail("--levels-out needs a folder");
            o.levelsOut = v;
        } else if (a == "--size") {
            // A failed size may have overwritten the default width, which does no harm because o
            // is dropped with the failure.
            if (!value(v) || !size(v, o.width, o.height)) return fail("--size needs WxH, e.g. 1024x768");
            o.sizeGiven = true;
        } else if (a == "--seed") {
            // Read into a plain integer first, as the field is an optional. Seed 0 is valid and
            // differs from no seed; "-1" fails, since an unsigned parse takes no minus sign.
            std::uint64_t s = 0;
            if (!value(v) || !number(v, s)) return fail("--seed needs a whole number");
            o.seed = s;
        } else if (a == "--lang") {
            if (!value(v) || !Language::isKnown(v)) return fail("--lang needs a language: " + Language::suffixList());
            o.lang = v;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = v;
        } else if (a == "--frames") {
            // At least one frame is needed: runFrames asks for the picture just before the last
            // step, and with 0 it would take no step.
            if (!value(v) || !number(v, o.frames) || o.frames < 1) return fail("--frames needs a count of 1 or more");
        } else if (a == "--record") {
            if (!value(v) || v.empty()) return fail("--record needs a file name");
            o.record = v;
        } else if (a == "--replay") {
            if (!value(v) || v.empty()) return fail("--replay needs a file name");
            o.replay = v;
        } else if (a == "--walk-levels") {
            // Written as !(x >= 0) so that NaN, which fails every such comparison, is refused
            // along with negatives; the upper bound stops infinity. 0 is allowed and still walks
            // two passes.
            if (!value(v) || !number(v, o.walkMinutes) || !(o.walkMinutes >= 0) || o.walkMinutes > 1e6)
                return fail("--walk-levels needs a number of minutes");
            // A flag of its own, because 0 minutes is a valid request and cannot mean "no walk".
            o.walk = true;
        } else if (a == "--verify") {
            o.verify = true;
        } else if (a == "--draw-every-frame") {
            o.drawEveryFrame = true;
        } else if (a == "--moves") {
            o.recordMoves = true;
        } else if (a == "--screenshot-at") {
            std::uint64_t f = 0;
            // The first colon splits the value: "120:a:b.png" gives frame 120 and file "a:b.png".
            // A missing value is treated like a missing colon, and "120:" fails because no name
            // follows. The colon test must come first, as the later ones use its position.
            const auto colon = value(v) ? v.find(':') : std::string::npos;
            if (colon == std::string::npos || !number(v.substr(0, colon), f) || colon + 1 >= v.size() ||
                f > Replay::MAX_FRAME)
                return fail("--screenshot-at needs FRAME:FILE, FRAME at most " + std::to_string(Replay::MAX_FRAME));
            // Pairs stay in the order given, neither sorted nor checked for a repeated frame.
            o.screenshotsAt.emplace_back(f, v.substr(colon + 1));
        } else {
            // A bare word that no option consumed ends up here as well.
            return fail("unknown option " + a);
        }
    }
    // Checked after the loop so that --moves may stand before or after --record.
    if (o.recordMoves && o.record.empty()) return fail("--moves goes with --record FILE");
    return o;
}

}  // namespace lumora
