#include "level_walk.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "display/stage.h"
#include "platform/app.h"
#include "managers/cookies.h"
#include "ui/game_shell.h"
#include "ui/level_man.h"
#include "ui/title_menu.h"

namespace lumora {

long long peakRssBytes() {
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
    return static_cast<long long>(u.ru_maxrss) * 1024;  // Linux reports KiB
}

int walkLevels(ReplayTarget t, double minutes) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto elapsedS = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    auto frame = [&t](double dtMs) { t.stage.frame(dtMs); };
    // A level whose button has not shown after 8 s of game time is left (the
    // five tutorial levels stored disarranged never show it); the pass line
    // counts the solved ones.
    const std::uint64_t cap = std::uint64_t(8 * t.app.frameRate());
    const int total = t.shell.levels->totalLevels;
    // Straight into play, as `--level` does.
    if (TitleMenu::INSTANCE) TitleMenu::INSTANCE->hide();
    // The tutorial waits for taps on PROCEED; the walk plays pack 0 without it.
    if (t.shell.cookies) t.shell.cookies->skipTutorial = true;
    for (int pass = 1;; ++pass) {
        const auto passStart = Clock::now();
        const std::uint64_t framesBefore = t.app.frames();
        int solved = 0;
        for (int id = 0; id < total; ++id) {
            if (!t.shell.startLevel(id, true)) {
                std::fprintf(stderr, "walk: level %d did not load\n", id);
                return 1;
            }
            const std::uint64_t begin = t.app.frames();
            bool next = false;
            while (!next && t.app.frames() - begin < cap) {
                if (!t.app.step(frame)) return 0;  // the window was closed
                next = expectationHolds({"next"}, nullptr);
            }
            solved += next;
            std::fprintf(stderr, "walk: level %d %s after %llu frames\n", id, next ? "solved" : "not solved",
                         (unsigned long long)(t.app.frames() - begin));
        }
        const double passS = std::chrono::duration<double>(Clock::now() - passStart).count();
        std::printf("walk pass %d: %d levels, %d solved, %llu frames, %.1f s, peak RSS %.1f MB\n", pass,
                    total, solved, (unsigned long long)(t.app.frames() - framesBefore), passS,
                    double(peakRssBytes()) / (1024.0 * 1024.0));
        std::fflush(stdout);
        // Two passes at least: growth shows only against the first.
        if (pass >= 2 && elapsedS() >= minutes * 60) return 0;
    }
}

}  // namespace lumora
