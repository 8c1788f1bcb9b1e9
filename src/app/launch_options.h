#pragma once
// The command line of the game:
//   lumora [--level N | --level-file FILE | --edit [FILE]] [--solved] [--size WxH] [--seed S]
//          [-f | --fullscreen | -w | --windowed]
//          [--lang SUFFIX]
//          [--screenshot FILE [--frames K]]
//          [--record FILE | --replay FILE [--verify [--draw-every-frame]]]
//          [--screenshot-at FRAME:FILE ...]
//          [--verbose] [--version] [--help]
//          [--walk-levels MINUTES]
// With no arguments the game opens on the title screen, in a window.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumora {

struct LaunchOptions {
    int level = 0;          // absolute level id
    bool levelGiven = false;  // --level or --level-file: play at once, no title screen
    std::string levelFile;  // a level file to play instead (level design)
    bool solved = false;    // keep the level's solved arrangement
    // --edit [FILE]: open the level editor, on FILE or on a new level.
    bool edit = false;
    std::string editFile;
    // --link LINK: play the level a share link carries ("l=1..."), as the
    // browser page does with its address's fragment.
    std::string link;
    // With a replay: where the levels it saves are written (they stay in
    // memory otherwise, like its progress).
    std::string levelsOut;
    int width = 1024, height = 768;  // window (stage) size
    bool sizeGiven = false;
    // -f / -w: full screen or a window, whatever was saved (and saved for
    // the next start, as F11 is); unset: as the last run left it. The later
    // of the two wins.
    std::optional<bool> fullscreen;
    std::optional<std::uint64_t> seed;  // random source; unset: from the system
    std::string lang;  // this run's language ("_de"), not saved; empty: the saved one
    std::string screenshot;  // headless: render `frames` frames, save the last as PNG, exit
    int frames = 150;
    // Replays: record this run, or play one back headless (--verify: exit
    // non-zero at the first check that differs); pictures on the way.
    std::string record, replay;
    bool verify = false;
    // A verified replay draws only what its screenshots need; this draws
    // every frame (to keep the drawing path under the replays' watch).
    bool drawEveryFrame = false;
    // With --record: write moves, not the pointer and key events that made them.
    bool recordMoves = false;
    std::vector<std::pair<std::uint64_t, std::string>> screenshotsAt;
    // Soak run: every level solved in turn, headless, for MINUTES of wall time.
    double walkMinutes = 0;
    bool walk = false;
    bool help = false;
    bool version = false;
    bool verbose = false;  // trace log to stderr (also LUMORA_TRACE=1)
    bool symbols = false;  // colour symbols on, whatever the profile says
};

// Parses argv. Returns nullopt and sets *error for an unknown option or a bad
// value (the message names it).
std::optional<LaunchOptions> parseLaunchOptions(const std::vector<std::string>& args, std::string* error);

// The browser page's address as a command line: ?level=N, &solved=1,
// &seed=S and &lang=_de become --level N, --solved, --seed S and --lang _de;
// ?replay=NAME verifies the replay NAME packed with a test page (--replay
// <dir>/NAME --verify). A value the parser would refuse (or a replay name
// with a slash) is left out, so a mistyped link still opens the title.
std::vector<std::string> launchArgsFromQuery(const std::string& query);

std::string launchUsage();
// --help: the usage, every option, the keys and the environment variables.
std::string launchHelp();
// --version: "lumora <version>".
std::string launchVersion();

}  // namespace lumora
