#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/clock.h"
#include "base/random.h"
#include "game/game.h"
#include "game/level_writer.h"
#include "game/part_kind.h"

namespace lumora::test {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One space with its own clock and generator, so two of them run alike.
struct World {
    ManualClock clock;
    Xoshiro256 rng{20240105};
    Space space{rng};
    World(unsigned w, unsigned h) { space.init(w, h); }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            clock.advance(33);
            space.update();
        }
    }
};

// Equal as stored, NaN equal to NaN.
bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) || (a != a && b != b); }

// Everything the loader sets on a part, compared bit for bit.
void expectSameParts(const Space& a, const Space& b, const std::string& what) {
    ASSERT_EQ(a.optics.size(), b.optics.size()) << what;
    for (std::size_t i = 0; i < a.optics.size(); ++i) {
        const AbstractOpt& p = *a.optics[i];
        const AbstractOpt& q = *b.optics[i];
        const std::string at = what + " part " + std::to_string(i);
        ASSERT_EQ(p.kind(), q.kind()) << at;
        const PartDef dp = defOf(p), dq = defOf(q);
        EXPECT_TRUE(same(dp.x, dq.x) && same(dp.y, dq.y) && same(dp.radius, dq.radius)) << at;
        ASSERT_EQ(dp.values.size(), dq.values.size()) << at;
        for (std::size_t f = 0; f < dp.values.size(); ++f)
            EXPECT_TRUE(same(dp.values[f], dq.values[f]))
                << at << " " << partKind(p.kind()).fields[f].key << ": " << dp.values[f] << " vs " << dq.values[f];
        EXPECT_EQ(p.positionLocked, q.positionLocked) << at;
        EXPECT_EQ(p.rotationLocked, q.rotationLocked) << at;
        EXPECT_EQ(p.diameterLocked, q.diameterLocked) << at;
        EXPECT_EQ(p.parameterLocked, q.parameterLocked) << at;
        EXPECT_EQ(p.lockedParameterType, q.lockedParameterType) << at;
        EXPECT_TRUE(same(p.lockedPositionCenter.x, q.lockedPositionCenter.x) &&
                    same(p.lockedPositionCenter.y, q.lockedPositionCenter.y))
            << at << " lock centre";
        EXPECT_TRUE(same(p.lockedPositionRadius, q.lockedPositionRadius)) << at << " lock radius";
        EXPECT_TRUE(same(p.lockedMinDiameter, q.lockedMinDiameter) && same(p.lockedMaxDiameter, q.lockedMaxDiameter))
            << at << " size range";
        EXPECT_TRUE(same(p.lockedMaxDeltaRotation, q.lockedMaxDeltaRotation)) << at << " turn";
        EXPECT_TRUE(same(p.lockedParameterMin, q.lockedParameterMin) && same(p.lockedParameterMax, q.lockedParameterMax))
            << at << " parameter range";
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_TRUE(same(p.lockedParameterValues[k], q.lockedParameterValues[k])) << at << " value " << k;
    }
    EXPECT_TRUE(same(a.screenSizeCorrectionFactor, b.screenSizeCorrectionFactor)) << what;
}

struct Size {
    unsigned w, h;
};
// 4:3, wider (frame centred across) and an upright phone (frame centred top to bottom).
constexpr Size SIZES[] = {{1024, 768}, {1024, 576}, {720, 1280}};

// Load -> write -> load at each size: the same parts, the same hash, and the
// same play for a while after the same scramble.
void expectRoundTrip(const std::string& text, const std::string& what) {
    for (const Size s : SIZES) {
        const std::string at = what + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
        World a(s.w, s.h), b(s.w, s.h);
        LevelLoader::loadFromString(a.space, text);
        const std::string written = writeLevel(a.space);
        ASSERT_NO_THROW(LevelLoader::loadFromString(b.space, written)) << at << "\n" << written;
        expectSameParts(a.space, b.space, at);
        EXPECT_EQ(a.space.stateHash(), b.space.stateHash()) << at;
        a.space.applyRandomValues();
        b.space.applyRandomValues();
        a.run(40);
        b.run(40);
        EXPECT_EQ(a.space.stateHash(), b.space.stateHash()) << at << " after playing";
        if (::testing::Test::HasFailure()) return;
    }
}

std::vector<fs::path> jsonFiles(const fs::path& dir, bool levelsOnly) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() != ".json") continue;
        if (levelsOnly && name.rfind("level", 0) != 0) continue;
        out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(LevelWriter, EveryShippedLevelRoundTrips) {
    const auto files = jsonFiles(LUMORA_LEVELS_DIR, true);
    ASSERT_EQ(files.size(), 160u);
    for (const fs::path& f : files) expectRoundTrip(readFile(f), f.filename().string());
}

TEST(LevelWriter, FuzzCorpusAndSamplesRoundTripWhereTheyLoad) {
    int loaded = 0;
    for (const char* dir : {LUMORA_LOADER_CORPUS_DIR, LUMORA_SAMPLES_DIR}) {
        for (const fs::path& f : jsonFiles(dir, false)) {
            const std::string text = readFile(f);
            World probe(1024, 768);
            try {
                LevelLoader::loadFromString(probe.space, text);
            } catch (const std::exception&) {
                continue;  // refused input has nothing to write back
            }
            ++loaded;
            expectRoundTrip(text, f.filename().string());
        }
    }
    EXPECT_GE(loaded, 3);
}

// What the positional reading and the undefined values make of odd entries
// must survive a write: NaN angles, missing keys, keys shifted by an angle on
// a round kind, a text where a number belongs.
TEST(LevelWriter, OddEntriesRoundTrip) {
    const char* cases[] = {
        R"({"optics": [{"partClassName": "Mirror", "x": 0.5, "y": 0.5, "radius": 0.05, "backState": 3}]})",
        R"({"optics": [{"partClassName": "Magnet", "x": 0.2, "y": 0.3, "radius": 0.1, "angle": 0.7, "force": -1}]})",
        R"({"optics": [{"partClassName": "Receiver", "x": 0.2, "y": 0.3, "radius": 0.1, "angle": 0.5,
                        "color": 16716049, "targetPhotonsPerFrame": 2, "transparent": "yes"}]})",
        R"({"optics": [{"partClassName": "Emitter", "x": 0.1, "y": 0.3, "radius": 0.01, "angle": 0,
                        "speed": "4.5", "color": 1179409}]})",
        R"({"screenHeight": 0, "optics": [{"partClassName": "Prism", "x": 0.4, "y": 0.3, "radius": 0.1,
                        "angle": 1, "spread": 0.5, "separation": 10, "diameterLocked": true,
                        "minDiameter": "0.1", "maxDiameter": 9, "positionLocked": true,
                        "lockedPositionX": 7, "lockedPositionY": "0.33333", "positionRadius": "0.2"}]})",
        R"({"screenHeight": 611.5, "optics": [{"partClassName": "Director", "x": 0.123456789, "y": 0.3,
                        "radius": 0.1, "angle": 1, "concentration": 0.3, "isConcentrator": true,
                        "lockedParameterType": "UI_EmittingWidth", "lockedParameterMin": 0.1,
                        "lockedParameterMax": 0.9, "rotationLocked": true, "maxDeltaRotation": "0.3"}]})",
    };
    for (const char* c : cases) expectRoundTrip(c, c);
}

// Written after a scramble with `solved`, a level loads as it was before the
// scramble: the editor and the share link keep the solution, not the puzzle.
TEST(LevelWriter, SolvedWritesTheArrangementBeforeTheScramble) {
    for (const fs::path& f : jsonFiles(LUMORA_LEVELS_DIR, true)) {
        const std::string text = readFile(f);
        World plain(1024, 768), scrambled(1024, 768), back(1024, 768);
        LevelLoader::loadFromString(plain.space, text);
        LevelLoader::loadFromString(scrambled.space, text);
        scrambled.space.applyRandomValues();
        LevelLoader::loadFromString(back.space, writeLevel(scrambled.space, {.solved = true}));
        expectSameParts(plain.space, back.space, f.filename().string());
        EXPECT_EQ(plain.space.stateHash(), back.space.stateHash()) << f.filename();
        if (HasFailure()) return;
    }
}

// A shipped level comes back with its keys in their order and its values as
// they were; only an emitter's centre may differ, as the emitter keeps its
// centre in whole units and the writer gives the fraction that lands there.
TEST(LevelWriter, KeepsTheShippedKeysAndValues) {
    for (const char* name : {"level5.json", "level42.json", "level131.json"}) {
        const std::string text = readFile(fs::path(LUMORA_LEVELS_DIR) / name);
        World a(1024, 768);
        LevelLoader::loadFromString(a.space, text);
        const auto written = nlohmann::ordered_json::parse(writeLevel(a.space));
        const auto shipped = nlohmann::ordered_json::parse(text);
        ASSERT_EQ(written["optics"].size(), shipped["optics"].size()) << name;
        EXPECT_EQ(written["screenHeight"], shipped["screenHeight"]) << name;
        for (std::size_t i = 0; i < shipped["optics"].size(); ++i) {
            const auto& w = written["optics"][i];
            const auto& s = shipped["optics"][i];
            std::vector<std::string> wk, sk;
            for (const auto& [k, v] : w.items()) wk.push_back(k);
            for (const auto& [k, v] : s.items()) sk.push_back(k);
            EXPECT_EQ(wk, sk) << name << " part " << i;
            for (const auto& [k, v] : s.items()) {
                if (s["partClassName"] == "Emitter" && (k == "x" || k == "y")) continue;
                EXPECT_EQ(w[k], v) << name << " part " << i << " " << k;
            }
        }
    }
}

}  // namespace
}  // namespace lumora::test
