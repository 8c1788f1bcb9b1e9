#include "launch_options.h"

#include <charconv>
#include <limits>

namespace lumora {

namespace {
template <class T>
bool number(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

bool size(const std::string& s, int& w, int& h) {
    const auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    return number(s.substr(0, x), w) && number(s.substr(x + 1), h) && w > 0 && h > 0 && w <= 16384 &&
           h <= 16384;
}
}  // namespace

std::string launchUsage() {
    return "usage: lumora [--level N | --level-file FILE] [--solved] [--size WxH] [--seed S] [--screenshot FILE [--frames K]]\n"
           "              [--record FILE | --replay FILE [--verify]] [--screenshot-at FRAME:FILE ...] [--symbols]\n"
           "       lumora --display-demo [demo options]\n"
           "\n"
           "  --symbols  draw a shape on every coloured part (as the options' SYMBOLS row)\n"
           "\n"
           "keys while playing:\n"
           "  Tab / Shift+Tab   focus the next / previous part that has handles\n"
           "  arrow keys        move the focused part (1% of the shorter side a press)\n"
           "  E / Q             turn it by +1 / -1 degree\n"
           "  = / -             grow / shrink it by 1%\n"
           "  Space             tap its parameter button\n"
           "  Shift (held)      a quarter of each step\n"
           "  Enter             the next-level button, once it shows\n"
           "  H                 a hint: one scrambled property goes back\n"
           "  Escape, Backspace back (the in-game menu's BACK resumes the level)\n"
           "in the menus: arrow keys move the focus between buttons, Enter taps.\n"
           "gamepad: shoulder buttons focus parts, left stick or D-pad moves, right stick turns,\n"
           "  triggers scale, A taps, Start opens the in-game menu, B goes back; D-pad and A in menus.\n";
}

std::optional<LaunchOptions> parseLaunchOptions(const std::vector<std::string>& args, std::string* error) {
    LaunchOptions o;
    auto fail = [&](const std::string& why) -> std::optional<LaunchOptions> {
        if (error) *error = why;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--display-demo") {
            o.displayDemo = true;
            return o;  // the rest belongs to the demo
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--symbols") {
            o.symbols = true;
        } else if (a == "--solved") {
            o.solved = true;
        } else if (a == "--level") {
            if (!value(v) || !number(v, o.level) || o.level < 0) return fail("--level needs a level number");
            o.levelGiven = true;
        } else if (a == "--level-file") {
            if (!value(v) || v.empty()) return fail("--level-file needs a file name");
            o.levelFile = v;
            o.levelGiven = true;
        } else if (a == "--size") {
            if (!value(v) || !size(v, o.width, o.height)) return fail("--size needs WxH, e.g. 1024x768");
            o.sizeGiven = true;
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            if (!value(v) || !number(v, s)) return fail("--seed needs a whole number");
            o.seed = s;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = v;
        } else if (a == "--frames") {
            if (!value(v) || !number(v, o.frames) || o.frames < 1) return fail("--frames needs a count of 1 or more");
        } else if (a == "--record") {
            if (!value(v) || v.empty()) return fail("--record needs a file name");
            o.record = v;
        } else if (a == "--replay") {
            if (!value(v) || v.empty()) return fail("--replay needs a file name");
            o.replay = v;
        } else if (a == "--verify") {
            o.verify = true;
        } else if (a == "--screenshot-at") {
            std::uint64_t f = 0;
            const auto colon = value(v) ? v.find(':') : std::string::npos;
            if (colon == std::string::npos || !number(v.substr(0, colon), f) || colon + 1 >= v.size())
                return fail("--screenshot-at needs FRAME:FILE");
            o.screenshotsAt.emplace_back(f, v.substr(colon + 1));
        } else {
            return fail("unknown option " + a);
        }
    }
    return o;
}

}  // namespace lumora
