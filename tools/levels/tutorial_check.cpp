/*
 * Lays out a tutorial level on several screens and reports the parts and handles whose boxes meet
 * the speaker's figure or a speech panel. For each screen it loads the solved level once, then the
 * stored one, scrambled with successive seeds unless the level is marked disarranged. Boxes are
 * compared in pixels, so space coordinates are divided by the screen's f first. A level that fails
 * to load ends the check early with what was found so far.
 */
#include "tutorial_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "game/level_loader.h"
#include "game/optics/abstract_opt.h"
#include "game/optics/abstract_segm_opt.h"
#include "game/reach.h"
#include "game/space.h"
#include "game/tutorial_cover.h"
#include "world.h"

namespace lumora::levels {

namespace {

// The screens the tutorial is seen on: the usual desktop sizes and an upright phone.
const ScreenSize TUTORIAL_SCREENS[] = {{800, 600, 96}, {1024, 768, 96}, {1920, 1080, 96}, {720, 1280, 96}};

std::string at(double x, double y) {
    char b[64];
    std::snprintf(b, sizeof b, "(%.0f, %.0f)", x, y);
    return b;
}

// A part's box on the screen (pixels): a segment's two ends, a circle's rim.
tutorial::Box boxOf(const AbstractOpt& p, double f) {
    // radius is half the segment's length. The ends are ordered with min and max because cos and
    // sin can be negative: at angle 0 and radius 50 the box is 100 units wide and has no height.
    if (const AbstractSegmOpt* s = p.asSegment()) {
        const double dx = std::cos(s->angle) * p.radius, dy = std::sin(s->angle) * p.radius;
        return {std::min(p.x - dx, p.x + dx) / f, std::min(p.y - dy, p.y + dy) / f,
                std::max(p.x - dx, p.x + dx) / f, std::max(p.y - dy, p.y + dy) / f};
    }
    return {(p.x - p.radius) / f, (p.y - p.radius) / f, (p.x + p.radius) / f, (p.y + p.radius) / f};
}

}  // namespace

std::vector<Failure> checkTutorialCover(const LevelInput& level, const CheckOptions& options) {
    std::vector<Failure> out;
    if (level.id < 0 || level.id >= tutorial::LEVELS) return out;
    nlohmann::json stored, solved;
    if (!storedAndSolved(level, stored, solved)) return out;  // the file check reports it
    const bool rizav = tutorial::RIZAV_SPEAKS[std::size_t(level.id)];
    const char* speaker = rizav ? "Rizav" : "the professor";
    std::set<std::string> seen;
    for (const ScreenSize& ss : TUTORIAL_SCREENS) {
        const reach::Screen screen = reach::screenFor(ss.w, ss.h, ss.dpi);
        const SpaceSize size{screen.spaceW, screen.spaceH};
        auto covers = tutorial::cover(ss.w, ss.h, rizav);
        // cover() puts the figure's box at index 0 and the panel's at index 1.
        std::vector<std::pair<tutorial::Box, std::string>> areas = {{covers[0], speaker},
                                                                   {covers[1], "the speech panel"}};
        // The greeting's panel stands higher on the first level.
        if (level.id == 0) areas.push_back({tutorial::cover(ss.w, ss.h, rizav, true)[1], "the greeting's panel"});
        // Several seeds can give the same finding; the set keeps one for the same screen and text.
        // The text holds the rounded position, so a part covered at two places is reported twice.
        auto add = [&](int part, const std::string& msg) {
            if (seen.insert(ss.text() + msg).second) out.push_back({level.name, ss.text(), TUTORIAL_CHECK, part, msg, ""});
        };
        // Run -1 is the solved level. With handleSeeds 3, runs 0 to 2 are three scrambles; a
        // disarranged level is used as stored, so one run is enough.
        const int runs = level.disarranged ? 1 : options.handleSeeds;
        for (int run = -1; run < runs; ++run) {
            // The + 1 comes before the cast so that run -1 gives 0: seeds start at baseSeed + 3000
            // and repeat for each screen.
            World w(options.baseSeed + 3000 + std::uint64_t(run + 1), size);
            Space& sp = *w.space;
            const bool scramble = run >= 0 && !level.disarranged;
            try {
                LevelLoader::loadFromObject(sp, run < 0 ? solved : stored);
                sp.scrambleMargin = reach::dragMargin(screen.textButtonHeight);
                if (scramble) sp.applyRandomValues();
            } catch (const std::exception&) {
                return out;  // the other checks report it
            }
            const std::string when = run < 0 ? "solved" : scramble ? "scrambled" : "as stored";
            for (std::size_t i = 0; i < sp.optics.size(); ++i) {
                const AbstractOpt& p = *sp.optics[i];
                const tutorial::Box b = boxOf(p, screen.f);
                for (const auto& [area, who] : areas)
                    if (b.intersects(area))
                        add(int(i), when + ", " + p.toString() + " at " + at(p.x / screen.f, p.y / screen.f) +
                                        " lies under " + who);
            }
            const std::vector<reach::HandleSpot> spots = levelHandles(sp, screen);
            // The button height is already in pixels, so just the handle's centre is divided by f.
            const double half = screen.roundButtonHeight / 2;
            for (const auto& s : spots) {
                const double x = s.at.x / screen.f, y = s.at.y / screen.f;
                const tutorial::Box b{x - half, y - half, x + half, y + half};
                for (const auto& [area, who] : areas)
                    if (b.intersects(area))
                        add(s.part, when + ", a handle of " + sp.optics[std::size_t(s.part)]->toString() + " at " +
                                        at(x, y) + " lies under " + who);
            }
        }
    }
    return out;
}

}  // namespace lumora::levels
