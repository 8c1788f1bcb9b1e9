#pragma once
// Replays: a plain-text file with the seed, the screen size and the level a
// run started from, then every pointer and key event with the frame it
// arrived in, a check value (a hash of the simulation state) every second,
// and, in files written by hand, expectations about what the screen shows.
// During recording and playback both clocks run on virtual time (1000 / fps
// ms per frame), so a replay gives the same run on any machine.
//
//   lumora-replay 1
//   seed 7
//   size 800x600
//   level 2                  or "level title": the run starts on the title screen
//   solved 0
//   levels levels            optional: level files looked up first in this
//                            folder (beside the replay), so a replay keeps
//                            its levels while the shipped ones change
//   # frame  what  arguments
//   30 down 412 300          pointer id 1 (a finger); "... 0 mouse" for the mouse
//   31 move 440 330
//   32 up 440 330
//   40 hover 500 20 0 mouse
//   50 keyup 8
//   52 wheel 400 300 -1      the mouse wheel at (400, 300): notches, > 0 away
//   55 deactivate            the window lost focus...
//   55 activate 240          ...and got it back 240 loop turns later
//   58 part 3 position 412 300 440 330    a move of part 3 (from, then to; see
//   58 part 3 angle 1.25 1.5 7           game/move.h), with the gesture it
//   59 part 2 parameter 0 1 1 2          belongs to last (optional); the
//   59 part 2 size 40 52                 parameter is step and value, twice
//   59 undo                              undo and reset in play, as moves
//   59 reset                             replays write them
//   60 check 0123456789abcdef
//   300 expect clock         also: next, level N, passed PACK ID, hinted PACK ID, ready,
//                            title (the title screen is shown), language _ru (saved),
//                            undo N (moves undo could take back)
//   400 end
//
// Events of frame f reach the game before frame f + 1 (as input arriving
// after frame f would); checks and expectations of frame f are tested after
// frame f.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/input.h"
#include "game/move.h"

namespace lumora {

class App;
class GameShell;
struct GameSession;
class Space;
class Stage;

struct ReplayEvent {
    enum class Kind { Touch, KeyDown, KeyUp, Wheel, Deactivate, Activate, Check, Expect, End, Move, Undo, Reset, Text };
    std::uint64_t frame = 0;
    Kind kind = Kind::Touch;
    TouchPoint touch;
    WheelInput wheel;
    int keyCode = 0;
    std::string text;  // typed text (UTF-8), written as hex so any byte survives the line
    std::uint64_t turns = 0;  // activate: loop turns since the deactivation
    std::uint64_t check = 0;
    std::vector<std::string> expect;  // what, then its arguments
    Move move;                        // a move: reaches the game as the handles' moves do
    std::uint64_t gesture = 0;        // its gesture (0: a move of its own)
};

struct Replay {
    std::uint64_t seed = 1;
    int width = 1024, height = 768;
    int level = 0;  // TITLE: the run starts on the title screen ("level title")
    static constexpr int TITLE = -1;
    // Bounds of what a replay may ask for: the last frame and the loop turns
    // spent away (about 46 hours of play at 60 frames a second each), and how
    // far from the screen a touch may lie.
    static constexpr std::uint64_t MAX_FRAME = 10'000'000;
    static constexpr double MAX_POSITION = 1e6;
    // A replay file is read only up to this size and this many events (a
    // long hand-played run is a few thousand), and one checked with
    // --verify may run at most an hour of play at its screen's frame rate.
    static constexpr std::size_t MAX_FILE_BYTES = 16u << 20;
    static constexpr std::size_t MAX_EVENTS = 1'000'000;
    static constexpr std::size_t MAX_TEXT_BYTES = 256;  // in one text event
    static constexpr double MAX_VERIFY_SECONDS = 3600;
    bool solved = false;
    std::string levelDir;  // relative to the replay file; empty: the shipped levels
    std::vector<ReplayEvent> events;  // in frame order
};

std::optional<Replay> parseReplay(const std::string& text, std::string* error);
// Reads and parses a replay file: a regular file of at most MAX_FILE_BYTES
// (a device, a FIFO or a folder is refused before a byte is read).
std::optional<Replay> readReplayFile(const std::string& path, std::string* error);
std::string formatReplay(const Replay& replay);
std::string formatEvent(const ReplayEvent& e);

// Frames between two check values: about one second.
std::uint64_t checkPeriod(double fps);

// What a replay drives: the app's input path and loop, and the game.
struct ReplayTarget {
    App& app;
    Stage& stage;
    Space& space;
    GameShell& shell;
    // Record moves instead of the pointer and key events that made them
    // (the events of menus, buttons and screens stay events).
    bool moves = false;
    // Draw only the frames that screenshots need (and the frames before
    // them that build up the photon trails); input, handles, screens,
    // timers and the simulation run on every frame all the same.
    bool headless = false;
};

// Frames drawn before a screenshot in a headless replay: the photon trails
// fade by 0.93 a paint, so after these no trace of the undrawn frames is
// left in the picture.
constexpr std::uint64_t TRAIL_WARMUP_FRAMES = 240;

using Screenshots = std::vector<std::pair<std::uint64_t, std::string>>;  // frame, PNG file

// Exit codes of a verified replay.
constexpr int REPLAY_CHECK_DIFFERS = 3;
constexpr int REPLAY_EXPECT_FAILED = 4;

// Plays the events through the app's input path at full speed (the app
// must run on virtual time). With verify, returns REPLAY_CHECK_DIFFERS or
// REPLAY_EXPECT_FAILED at the first check or expectation that fails (and
// says which on stderr); otherwise 0.
int playReplay(ReplayTarget t, const Replay& replay, bool verify, const Screenshots& shots);
// The same, writing the run anew to recordPath: the replay's events and
// expectations with fresh check values every second (to add checks to a
// replay written by hand).
int replayAndRecord(ReplayTarget t, const Replay& replay, bool verify, const Screenshots& shots,
                    const std::string& recordPath);

// Plays by hand at the frame rate (virtual clocks, paced to real time) and
// writes every event and a check value every second to path until the
// window closes. The header (seed, size, level) comes from `replay`.
int recordReplay(ReplayTarget t, Replay replay, const std::string& path, const Screenshots& shots);

// An expectation ("clock", "next", "level 18", "passed 0 2", "ready") about
// the game now; false with *why when it does not hold.
bool expectationHolds(const GameSession& session, const std::vector<std::string>& what, std::string* why);

}  // namespace lumora
