// lumora-levels: checks level files with the simulation core, and draws a
// contact sheet of them.
//
//   lumora-levels check [--sizes WxH,...] [--seeds N] [--solve-seeds N] [--quick] [--jobs N] [--json]
//                       [--design] [LEVEL.json ...]
//
// --design makes the design check (7) count; without it the figures are
// only reported.
//   lumora-levels sheet OUT.png [LEVEL.json ...]
//   lumora-levels schema   (the part-kind table as JSON, tools/levels/schema.json)
//
// With no files both take the whole shipped set.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "contact_sheet.h"
#include "level_check.h"
#include "level_design.h"
#include "level_set.h"
#include "pack_rules.h"
#include "report_only.h"
#include "schema.h"
#include "tutorial_check.h"

using namespace lumora::levels;
using nlohmann::json;

namespace {

int usage() {
    std::cerr << "usage: lumora-levels check [--sizes 1024x768,1024x640,1024x576,1024x472,720x1280,1024x2218] [--seeds 20] [--quick]\n"
                 "                           [--solve-seeds 8] [--jobs N] [--json] [--design]\n"
                 "                           [LEVEL.json ...]\n"
                 "       lumora-levels sheet OUT.png [LEVEL.json ...]\n"
                 "       lumora-levels schema\n";
    return 2;
}

// Reads a list such as "1024x768,720x1280" into out. An empty list, an empty item between commas
// or a side outside 64 to 4096 gives false, and out may then hold the items read so far.
bool parseSizes(const std::string& s, std::vector<SpaceSize>& out) {
    out.clear();
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ',')) {
        unsigned w = 0, h = 0;
        char x = 0, extra = 0;
        // Exactly 3 conversions means width, letter and height with nothing behind them:
        // "1024x768" gives 3, while "1024x768p" also fills extra, gives 4 and is refused.
        if (std::sscanf(item.c_str(), "%u%c%u%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 64 ||
            h < 64 || w > 4096 || h > 4096)
            return false;
        out.push_back({w, h});
    }
    return !out.empty();
}

// One level at one size. Both are indices into the vectors handed to runJobs, so those must keep
// their order while jobs or their results are in use.
struct Job {
    int level, size;
    CheckOptions options;
};

// Turns a standard exception into a failure of check 5 for this level and size. Left uncaught on a
// worker thread it would end the whole program.
SizeResult runJob(const std::vector<LevelInput>& levels, const std::vector<SpaceSize>& sizes, const Job& j) {
    try {
        return checkLevelAtSize(levels[j.level], sizes[j.size], j.options);
    } catch (const std::exception& e) {
        SizeResult r;
        r.failures.push_back(
            {levels[j.level].name, sizes[j.size].text(), 5, -1, std::string("the check stopped: ") + e.what(), ""});
        return r;
    }
}

// Every job builds its own spaces, so the jobs run on threads that share
// nothing but the queue of jobs and the slots of their results.
std::vector<SizeResult> runJobs(const std::vector<LevelInput>& levels, const std::vector<SpaceSize>& sizes,
                                const std::vector<Job>& jobs, int workers) {
    // Sized in full before any thread starts: each job writes its own element, so no lock is
    // needed as long as the vector does not grow.
    std::vector<SizeResult> results(jobs.size());
    // No more threads than jobs, but at least one worker even for an empty job list, which then
    // finds nothing to do.
    workers = std::max(1, std::min<int>(workers, int(jobs.size())));
    // Longest first spreads the load; larger level files tend to run longer.
    std::vector<std::size_t> order(jobs.size());
    // Sorting indices instead of the jobs leaves jobs untouched, so results[i] still belongs to
    // jobs[i] whatever the running order.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return levels[jobs[a].level].text.size() > levels[jobs[b].level].text.size();
    });
    // fetch_add hands each position out once. With 3 jobs and 2 workers, positions 0, 1 and 2 are
    // run, and each worker stops when it draws a number of 3 or more.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < order.size();)
            results[order[k]] = runJob(levels, sizes, jobs[order[k]]);
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread is a worker itself through the work() call below.
    for (int w = 1; w < workers; ++w) threads.emplace_back(work);
    work();
    // The threads use this function's locals by reference, so they must all have ended before it
    // returns.
    for (std::thread& t : threads) t.join();
    return results;
}

// The solved run's end state, to compare two checker runs (or builds) by.
std::string hex(std::uint64_t v) {
    // 16 digits and the closing null fit in 20 bytes. As text the value keeps all 64 bits even
    // where a JSON reader holds numbers as doubles.
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", (unsigned long long)v);
    return buf;
}

// Two-letter names keep the kinds column of the pack table narrow; a kind without an entry is
// printed in full.
std::string shortKind(const std::string& k) {
    static const std::map<std::string, std::string> m{
        {"Emitter", "Em"},     {"Receiver", "Rc"},     {"Mirror", "Mi"},      {"SegmentBlackBody", "SB"},
        {"RoundBlackBody", "RB"}, {"Lens", "Ln"},      {"LensMirror", "LM"},  {"Prism", "Pr"},
        {"Luminophore", "Lu"}, {"ColorFilter", "CF"},  {"Moderator", "Mo"},   {"Stabilisator", "St"},
        {"Director", "Di"},    {"Magnet", "Ma"}};
    auto it = m.find(k);
    return it == m.end() ? k : it->second;
}

// Parses the options, runs a job for every level and size, gathers failures and design figures per
// level, sums them per pack and prints text or JSON. Returns 0 when no level has a counted
// failure, 1 when one has, 2 for bad arguments and 3 when the levels cannot be read.
int check(int argc, char** argv) {
    CheckOptions opt;
    std::vector<SpaceSize> sizes = opt.sizes;
    bool asJson = false, quick = false, design = false;
    // -1 stands for "not given", so that --quick and the defaults can fill in once all arguments
    // are read, whatever their order.
    int seeds = -1, solveSeeds = -1;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    int workers = int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::string> files;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--json")
            asJson = true;
        else if (a == "--quick")
            quick = true;
        else if (a == "--design")
            design = true;
        else if (a == "--sizes" && i + 1 < argc) {
            // ++i consumes the value. An option that is the last argument fails the i + 1 < argc
            // test, falls through to the "--" branch and ends in the usage text too.
            if (!parseSizes(argv[++i], sizes)) return usage();
        } else if (a == "--seeds" && i + 1 < argc) {
            seeds = std::atoi(argv[++i]);
            if (seeds < 1 || seeds > 10000) return usage();
        } else if (a == "--solve-seeds" && i + 1 < argc) {
            solveSeeds = std::atoi(argv[++i]);
            if (solveSeeds < 1 || solveSeeds > 10000) return usage();
        } else if (a == "--jobs" && i + 1 < argc) {
            workers = std::atoi(argv[++i]);
            if (workers < 1 || workers > 256) return usage();
        } else if (a.rfind("--", 0) == 0)
            return usage();
        else
            files.push_back(a);
    }
    std::vector<LevelInput> levels;
    try {
        levels = files.empty() ? readShippedLevels(shippedLevelsDir()) : readLevelFiles(files);
    } catch (const std::exception& e) {
        std::cerr << "lumora-levels: " << e.what() << "\n";
        return 3;
    }
    // The quick check runs the costly checks (2 and 4) at the first size only.
    std::vector<Job> jobs;
    for (std::size_t l = 0; l < levels.size(); ++l)
        for (std::size_t s = 0; s < sizes.size(); ++s) {
            CheckOptions o;
            // An explicit --seeds wins over --quick: "--quick --seeds 8" runs 8, --quick alone 5,
            // neither 20.
            o.seeds = seeds > 0 ? seeds : (quick ? 5 : 20);
            if (solveSeeds > 0) o.solveSeeds = solveSeeds;
            // Upright spaces prove what a phone held upright needs: solved,
            // reachable, on the screen (the finger slips and the scramble
            // are held to the landscape sizes).
            if ((quick && s > 0) || sizes[s].narrow()) o.checks = {1, 3, 5};
            // The design figures are taken once per level, at the first size of the list, so the
            // order given to --sizes decides where they are measured.
            o.design = s == 0;
            // Jobs are laid out level by level, with each level's sizes in list order, so every
            // level has exactly one job with size 0. The design and pack code below relies on
            // that.
            jobs.push_back({int(l), int(s), o});
        }
    const std::vector<SizeResult> results = runJobs(levels, sizes, jobs, workers);

    // Failures per level: the size-independent file checks plus every size's.
    std::vector<std::vector<Failure>> fails(levels.size());
    for (std::size_t l = 0; l < levels.size(); ++l) {
        // This assignment replaces the whole list, so it has to come before anything is appended,
        // here or from the job results further down.
        fails[l] = checkFile(levels[l]);
        // Check 6 needs no simulation run: a load, a scramble and a layout.
        const auto h = checkHandles(levels[l], CheckOptions{});
        fails[l].insert(fails[l].end(), h.begin(), h.end());
        // Like the handle check, this gets default options: --seeds and the other switches do not
        // change it.
        const auto t = checkTutorialCover(levels[l], CheckOptions{});
        fails[l].insert(fails[l].end(), t.begin(), t.end());
    }
    // Design failures measured in a size's job join the level's design
    // figures; they count only with --design.
    std::vector<std::vector<Failure>> jobDesign(levels.size());
    // The conditional picks the destination list: failures of check 7 go to jobDesign, all others
    // straight to the level's counted failures.
    for (std::size_t j = 0; j < jobs.size(); ++j)
        for (const auto& f : results[j].failures) (f.check == 7 ? jobDesign : fails)[jobs[j].level].push_back(f);

    // Design figures, measured at the first size; the nearest other level
    // needs them all.
    std::vector<DesignFigures> designs(levels.size());
    std::vector<json> solvedJson(levels.size());
    for (std::size_t j = 0; j < jobs.size(); ++j)
        if (jobs[j].size == 0) designs[std::size_t(jobs[j].level)] = designFromJson(results[j].design);
    // Has to follow the loop above, which assigns each DesignFigures as a whole and would wipe out
    // failures added earlier.
    for (std::size_t l = 0; l < levels.size(); ++l)
        designs[l].failures.insert(designs[l].failures.end(), jobDesign[l].begin(), jobDesign[l].end());
    for (std::size_t l = 0; l < levels.size(); ++l) {
        try {
            // If this throws, the entry stays a null JSON value and the level still takes its
            // place in the comparisons and statistics below, so all per-level vectors stay
            // aligned.
            solvedJson[l] = solvedLevel(levels[l]);
        } catch (...) {
        }
    }
    // -1 means that no other level had a similarity above 0, or that there was none to compare
    // with.
    std::vector<int> nearest(levels.size(), -1);
    std::vector<double> nearestShare(levels.size(), 0);
    for (std::size_t l = 0; l < levels.size(); ++l) {
        for (std::size_t k = 0; k < levels.size(); ++k) {
            if (k == l) continue;
            // The tutorial builds its lessons on one layout on purpose.
            if (levels[l].id >= 0 && levels[k].id >= 0 && packOf(levels[l].id) == 0 && packOf(levels[k].id) == 0)
                continue;
            const double s = similarity(solvedJson[l], solvedJson[k]);
            // Strictly greater, so of several equally similar levels the one with the lowest index
            // is kept.
            if (s > nearestShare[l]) {
                nearestShare[l] = s;
                nearest[l] = int(k);
            }
        }
        DesignFigures& d = designs[l];
        // The later of two levels with the same layout repeats the earlier.
        if (nearest[l] >= 0 && nearestShare[l] >= SAME_LAYOUT && std::size_t(nearest[l]) < l)
            d.failures.push_back({levels[l].name, "", 7, -1,
                                  "the same layout as " + levels[std::size_t(nearest[l])].name + " (" +
                                      std::to_string(int(std::lround(nearestShare[l] * 100))) +
                                      " % alike, mirror images compared)",
                                  "look-alike"});
    }
    // What a pack must show as a whole.
    std::vector<LevelStats> stats(levels.size());
    std::vector<PackLevel> packInput;
    for (std::size_t l = 0; l < levels.size(); ++l) {
        // Kept by level index because the pack rules need the statistics here and the pack rows
        // need them again later.
        stats[l] = levelStats(solvedJson[l]);
        packInput.push_back({levels[l].name, levels[l].id, stats[l], designs[l].coupledLocks});
    }
    // Pack failures name their level by text, so they are matched by name. They must be added
    // before the split below to be subject to the report-only rule as well.
    for (const Failure& f : packFailures(packInput))
        for (std::size_t l = 0; l < levels.size(); ++l)
            if (levels[l].name == f.level) designs[l].failures.push_back(f);
    // Report-only measures of a pack still waiting for its rework are shown,
    // not counted.
    std::vector<std::vector<Failure>> waived(levels.size());
    // Moves report-only failures out of both lists into waived, so that what remains in fails
    // decides the result. A level with a negative id is looked up as pack -1.
    for (std::size_t l = 0; l < levels.size(); ++l) {
        const int pack = levels[l].id >= 0 ? packOf(levels[l].id) : -1;
        auto split = [&](std::vector<Failure>& from) {
            std::vector<Failure> keep;
            for (auto& f : from) {
                // Fills in the level's name where a check left it blank, since the lists are later
                // printed as plain lines.
                if (f.level.empty()) f.level = levels[l].name;
                (reportOnly(pack, f.measure) ? waived[l] : keep).push_back(f);
            }
            from = keep;
        };
        split(fails[l]);
        split(designs[l].failures);
        // Copied only after the split; done earlier, waived design failures would count as well.
        // Without --design they stay in designs and reach only designFailed.
        if (design) fails[l].insert(fails[l].end(), designs[l].failures.begin(), designs[l].failures.end());
    }

    int passed = 0, failed = 0, designFailed = 0;
    for (const auto& f : fails) (f.empty() ? passed : failed)++;
    for (const auto& d : designs) designFailed += d.failures.empty() ? 0 : 1;

    // Totals of one pack over its levels and jobs. Sums are kept raw and divided only on output,
    // because the means have different divisors: all levels, measured levels, locks, turns or
    // scrambles.
    struct PackRow {
        int levels = 0, parts = 0, locks = 0;
        std::set<std::string> kinds;
        int measured = 0, subPuzzles = 0, coupledLocks = 0, sharedLevels = 0, idle = 0, turns = 0, near = 0;
        double alike = 0;
        std::map<std::string, int> variants;
        int taps = 0, maxCoupled = 0, selfSolved = 0, halfLit = 0, scrambles = 0;
        double maxStray = 0, maxFeedback = 0;
        std::size_t peakPhotons = 0, photonCap = 0;  // the pack's lowest cap
    };
    std::map<int, PackRow> packs;
    for (std::size_t l = 0; l < levels.size(); ++l) {
        const LevelStats& st = stats[l];
        // operator[] creates a zeroed row at a pack's first level, and the ordered map makes the
        // output run by ascending pack number.
        PackRow& row = packs[packOf(levels[l].id)];
        row.levels++;
        row.parts += st.parts;
        row.locks += st.locks;
        row.taps += st.taps;
        row.kinds.insert(st.kinds.begin(), st.kinds.end());
        const DesignFigures& d = designs[l];
        // Levels without measured design figures stay out of these sums, and row.measured is the
        // divisor for their means, so they do not pull the means towards 0.
        if (d.measured) {
            ++row.measured;
            row.subPuzzles += d.subPuzzles;
            row.coupledLocks += d.coupledLocks;
            row.sharedLevels += d.sharedParts.empty() ? 0 : 1;
            row.idle += int(d.idleParts.size());
        }
        row.turns += d.turns;
        row.near += d.turnsNearSolved;
        row.alike = std::max(row.alike, nearestShare[l]);
        row.maxCoupled = std::max(row.maxCoupled, d.coupledLocks);
        for (const auto& v : d.variants) row.variants[v]++;
    }
    // This loop runs over jobs, so a level adds to these sums once per size. Shares of scrambles
    // are therefore taken of row.scrambles and not of the number of levels.
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const SizeResult& r = results[j];
        PackRow& row = packs[packOf(levels[std::size_t(jobs[j].level)].id)];
        row.selfSolved += r.scrambledSolved;
        row.halfLit += r.halfLit;
        row.scrambles += r.seedsRun;
        row.peakPhotons = std::max(row.peakPhotons, r.maxPhotons);
        // 0 means no cap seen yet and must not win the minimum: caps of 0, 5000 and 3000 leave
        // 3000.
        if (r.photonCap > 0) row.photonCap = row.photonCap == 0 ? r.photonCap : std::min(row.photonCap, r.photonCap);
        if (jobs[j].size == 0) {
            row.maxFeedback = std::max(row.maxFeedback, r.feedbackSeconds);
            // The largest share of emitted photons that left the frame in one level: 30 of 120 is
            // 0.25. The guard avoids dividing by zero when nothing was emitted.
            if (r.emitted > 0) row.maxStray = std::max(row.maxStray, double(r.leftFrame) / double(r.emitted));
        }
    }
    // Both helpers give 0 for an empty divisor. A sum of 7 over 2 levels is 3.5, and 3 near turns
    // of 20 are 15 percent.
    auto perLevel = [](int sum, int n) { return n > 0 ? double(sum) / n : 0.0; };
    auto nearShare = [](int near, int turns) { return turns > 0 ? 100.0 * near / turns : 0.0; };

    if (asJson) {
        // One document on stdout with everything the text form shows and the figures of each size.
        // No other text goes to stdout in this mode, so the output can be parsed as it is.
        json out;
        out["levels"] = json::array();
        for (std::size_t l = 0; l < levels.size(); ++l) {
            json f = json::array();
            for (const auto& x : fails[l])
                f.push_back({{"size", x.size}, {"check", x.check}, {"part", x.part}, {"message", x.message},
                             {"measure", x.measure}});
            // Keyed by the size's text, so a size listed twice in --sizes appears once, with the
            // figures of its later job.
            json sizesOut = json::object();
            for (std::size_t j = 0; j < jobs.size(); ++j)
                if (jobs[j].level == int(l))
                    sizesOut[sizes[jobs[j].size].text()] = {{"solvedAtFrame", results[j].solvedAtFrame},
                                                             {"maxPhotons", results[j].maxPhotons},
                                                             {"photonCap", results[j].photonCap},
                                                             {"scrambledSolved", results[j].scrambledSolved},
                                                             {"seedsRun", results[j].seedsRun},
                                                             {"halfLit", results[j].halfLit},
                                                             {"halfLitBy", results[j].halfLitBy},
                                                             {"feedbackSeconds", results[j].feedbackSeconds},
                                                             {"emitted", results[j].emitted},
                                                             {"leftFrame", results[j].leftFrame},
                                                             {"stateHash", hex(results[j].stateHash)}};
            json d = toJson(designs[l]);
            d["nearest"] = nearest[l] >= 0 ? levels[std::size_t(nearest[l])].name : "";
            d["similarity"] = nearestShare[l];
            // Design failures are listed here with or without --design; with it they also stand in
            // the level's own failures and affect "passed".
            d["failures"] = json::array();
            for (const auto& x : designs[l].failures) d["failures"].push_back({{"part", x.part}, {"message", x.message}});
            json w = json::array();
            for (const auto& x : waived[l])
                w.push_back({{"size", x.size}, {"check", x.check}, {"part", x.part}, {"message", x.message},
                             {"measure", x.measure}});
            out["levels"].push_back({{"level", levels[l].name},
                                     {"passed", fails[l].empty()},
                                     {"failures", f},
                                     {"reportOnly", w},
                                     {"sizes", sizesOut},
                                     {"design", d}});
        }
        out["packs"] = json::array();
        // Rows exist only for packs that have a level, so row.levels is at least 1 and the plain
        // divisions by it hold.
        for (const auto& [p, row] : packs)
            out["packs"].push_back({{"pack", p},
                                    {"levels", row.levels},
                                    {"meanParts", double(row.parts) / row.levels},
                                    {"meanLocks", double(row.locks) / row.levels},
                                    {"kinds", std::vector<std::string>(row.kinds.begin(), row.kinds.end())},
                                    {"meanSubPuzzles", perLevel(row.subPuzzles, row.measured)},
                                    {"meanCoupledLocks", perLevel(row.coupledLocks, row.measured)},
                                    {"sharedLightLevels", row.sharedLevels},
                                    {"idleParts", row.idle},
                                    {"mostAlike", row.alike},
                                    {"variantLevels", row.variants},
                                    {"turnsNearSolvedPercent", nearShare(row.near, row.turns)},
                                    {"maxCoupledLocks", row.maxCoupled},
                                    {"tapShare", row.locks > 0 ? double(row.taps) / row.locks : 0.0},
                                    {"selfSolved", row.selfSolved},
                                    {"halfLit", row.halfLit},
                                    {"scrambles", row.scrambles},
                                    {"maxStrayShare", row.maxStray},
                                    {"maxFeedbackSeconds", row.maxFeedback},
                                    {"peakPhotons", row.peakPhotons},
                                    {"photonCap", row.photonCap}});
        out["passed"] = passed;
        out["failed"] = failed;
        out["designFailed"] = designFailed;
        std::cout << out.dump(1) << "\n";
    } else {
        // std::cout and std::printf are mixed from here on. Their lines keep this order because
        // the two streams are synchronised by default; turning that off would shuffle them.
        for (const auto& f : fails)
            for (const auto& x : f) std::cout << x.line() << "\n";
        std::printf("\n%-5s %6s %10s %10s  %s\n", "pack", "levels", "mean parts", "mean locks", "kinds");
        for (const auto& [p, row] : packs) {
            std::string k;
            for (const auto& s : row.kinds) k += (k.empty() ? "" : " ") + shortKind(s);
            std::printf("%-5s %6d %10.1f %10.1f  %s\n", p < 0 ? "-" : std::to_string(p).c_str(), row.levels,
                        double(row.parts) / row.levels, double(row.locks) / row.levels, k.c_str());
        }
        std::printf("\n%-5s %8s %8s %7s %5s %6s %9s %7s\n", "pack", "sub-puz", "coupled", "shared", "idle",
                    "alike", "variants", "near10");
        // alike is a share from 0 to 1 and is multiplied by 100 here, while nearShare already
        // returns a percentage.
        for (const auto& [p, row] : packs)
            std::printf("%-5s %8.1f %8.1f %7d %5d %5.0f%% %9zu %6.1f%%\n", p < 0 ? "-" : std::to_string(p).c_str(),
                        perLevel(row.subPuzzles, row.measured), perLevel(row.coupledLocks, row.measured),
                        row.sharedLevels, row.idle, row.alike * 100, row.variants.size(), nearShare(row.near, row.turns));
        std::printf("\n%-5s %8s %5s %6s %6s %9s %8s %6s %9s %8s %7s\n", "pack", "coupled", "max", "taps", "alike",
                    "self-solv", "half-lit", "stray", "feedback", "photons", "cap");
        // coupled is the mean over measured levels and max the highest single level. Stray and
        // feedback are the pack's worst values at the first size, whereas photons and cap cover
        // every size.
        for (const auto& [p, row] : packs)
            std::printf("%-5s %8.1f %5d %5.0f%% %5.0f%% %9d %7.1f%% %5.0f%% %8.1fs %8zu %7zu\n",
                        p < 0 ? "-" : std::to_string(p).c_str(), perLevel(row.coupledLocks, row.measured),
                        row.maxCoupled, row.locks > 0 ? 100.0 * row.taps / row.locks : 0.0, row.alike * 100,
                        row.selfSolved, row.scrambles > 0 ? 100.0 * row.halfLit / row.scrambles : 0.0,
                        row.maxStray * 100, row.maxFeedback, row.peakPhotons, row.photonCap);
        std::printf("photons: the peak of live photons over every size, against the pack's lowest cap\n");
        int waivedCount = 0;
        // Waived failures are still printed, after the tables, so that they stay visible without
        // changing the passed and failed counts.
        for (const auto& w : waived)
            for (const auto& x : w) {
                std::cout << "report only: " << x.line() << "\n";
                ++waivedCount;
            }
        if (waivedCount > 0) std::printf("%d report-only failures (not counted)\n", waivedCount);
        // Without --design these failures are not printed one by one, so this line is the only
        // sign of them in the text output.
        if (!design && designFailed > 0)
            std::printf("%d levels fail the design check (check 7; --design counts and lists them)\n", designFailed);
        std::printf("%d passed, %d failed\n", passed, failed);
    }
    // Only counted failures set the exit status: waived ones, and design failures without
    // --design, leave it at 0.
    return failed == 0 ? 0 : 1;
}

// Takes the output path first and level files after it. Unreadable levels and an unwritable PNG
// both return 3, since 1 is what check returns for failed levels.
int sheet(int argc, char** argv) {
    if (argc < 1) return usage();
    const std::string out = argv[0];
    // With only the output path given both iterators are equal, the list is empty and the shipped
    // set is drawn.
    std::vector<std::string> files(argv + 1, argv + argc);
    std::vector<LevelInput> levels;
    try {
        levels = files.empty() ? readShippedLevels(shippedLevelsDir()) : readLevelFiles(files);
    } catch (const std::exception& e) {
        std::cerr << "lumora-levels: " << e.what() << "\n";
        return 3;
    }
    // Uses the declared defaults of 10 columns and 8 seconds; the command line has no option for
    // either.
    return drawContactSheet(levels, out) ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string cmd = argv[1];
    // Shifts past the program name and the command, so that index 0 in check and sheet is the
    // first argument of the command itself.
    if (cmd == "check") return check(argc - 2, argv + 2);
    if (cmd == "sheet") return sheet(argc - 2, argv + 2);
    // The schema command takes no arguments; with any extra one it falls through to the usage text
    // and returns 2.
    if (cmd == "schema" && argc == 2) {
        std::cout << partKindSchema().dump(1) << "\n";
        return 0;
    }
    return usage();
}
