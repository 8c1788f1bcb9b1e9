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
    // A level is played until every receiver is lit, then one second more;
    // one not lit after 8 s of game time is left (the five tutorial levels
    // stored disarranged never light). The pass line counts the lit ones.
    const std::uint64_t cap = std::uint64_t(8 * t.app.frameRate());
    const std::uint64_t after = std::uint64_t(t.app.frameRate());
    const int total = t.shell.levels->totalLevels;
    // Straight into play, as `--level` does.
    if (TitleMenu* title = t.shell.session.titleMenu) title->hide();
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
            std::uint64_t litAt = 0;
            while (t.app.frames() - begin < cap && (!litAt || t.app.frames() - litAt < after)) {
                if (!t.app.step(frame)) return 0;  // the window was closed
                if (!litAt && expectationHolds(t.shell.session, {"ready"}, nullptr)) litAt = t.app.frames();
            }
            solved += litAt != 0;
            std::fprintf(stderr, "walk: level %d %s after %llu frames\n", id, litAt ? "lit" : "not lit",
                         (unsigned long long)(t.app.frames() - begin));
        }
        const double passS = std::chrono::duration<double>(Clock::now() - passStart).count();
        std::printf("walk pass %d: %d levels, %d lit, %llu frames, %.1f s, peak RSS %.1f MB\n", pass,
                    total, solved, (unsigned long long)(t.app.frames() - framesBefore), passS,
                    double(peakRssBytes()) / (1024.0 * 1024.0));
        std::fflush(stdout);
        // Two passes at least: growth shows only against the first.
        if (pass >= 2 && elapsedS() >= minutes * 60) return 0;
    }
}

}  // namespace lumora
