// The sample levels run through the simulator, checked against what the
// rules predict for each arrangement.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "sim_run.h"

namespace lumora::sim {
namespace {

std::string readSample(const std::string& name) {
    std::ifstream in(std::string(LUMORA_SAMPLES_DIR) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    EXPECT_FALSE(s.str().empty()) << name;
    return s.str();
}

nlohmann::ordered_json runText(const std::string& text, std::uint64_t seed = 1, bool scramble = false) {
    Options o;
    o.seed = seed;
    o.scramble = scramble;
    return run(o, text);
}

TEST(SimSamples, MirrorTurnsTheBeamIntoTheReceiver) {
    const auto r = runText(readSample("mirror.json"));
    EXPECT_EQ(r["emitted"], 600);  // flux 2 for 300 frames
    ASSERT_EQ(r["receivers"].size(), 1u);
    EXPECT_TRUE(r["receivers"][0]["ready"]);
    EXPECT_FALSE(r["receivers"][0]["broken"]);
    // Every photon is absorbed at 2 per frame against a target of 2: the level settles at 1.
    EXPECT_NEAR(r["receivers"][0]["value"].get<double>(), 1, 0.05);
    // About 100 frames of flight, then 88 updates of smoothing.
    EXPECT_GE(r["firstReadyFrame"].get<int>(), 150);
    EXPECT_LE(r["firstReadyFrame"].get<int>(), 200);
    // Arrivals jitter with the staggered starts, so the level hovers around 1
    // and may dip under 0.95 for a few frames soon after first lighting.
    EXPECT_GT(r["readyFrames"].get<int>(), 100);
    EXPECT_EQ(r["lastEvent"], "all receivers ready");
    EXPECT_EQ(r["optics"][1]["kind"], "Mirror");
    EXPECT_EQ(r["optics"][1]["x"], 614.4);
}

TEST(SimSamples, ScrambledMirrorMissesAndSeedRepeats) {
    const std::string text = readSample("mirror.json");
    const auto a = runText(text, 7, true);
    const auto b = runText(text, 7, true);
    EXPECT_EQ(a.dump(), b.dump());
    EXPECT_NE(a["optics"][1]["angle"], runText(text, 7, false)["optics"][1]["angle"]);
    EXPECT_NE(a.dump(), runText(text, 8, true).dump());
}

TEST(SimSamples, PrismSplitsWhiteIntoThreeReceivers) {
    const auto r = runText(readSample("prism.json"));
    EXPECT_EQ(r["emitted"], 900);
    // Each WHITE photon leaves as three: far more live photons than one beam would hold.
    EXPECT_GT(r["photons"].get<int>(), 600);
    ASSERT_EQ(r["receivers"].size(), 3u);
    for (const auto& rc : r["receivers"]) {
        EXPECT_TRUE(rc["ready"]) << rc.dump();
        EXPECT_NEAR(rc["value"].get<double>(), 1, 0.05);
    }
    EXPECT_EQ(r["lastEvent"], "all receivers ready");
}

TEST(SimSamples, MagnetBendsTheBeamOntoTheReceiver) {
    const std::string text = readSample("magnet.json");
    const auto with = runText(text);
    EXPECT_TRUE(with["receivers"][0]["ready"]);
    EXPECT_GT(with["readyFrames"].get<int>(), 0);
    // The same level without the magnet: the straight beam passes above the receiver.
    auto level = nlohmann::json::parse(text);
    level["optics"].erase(1);
    const auto without = runText(level.dump());
    EXPECT_EQ(without["readyFrames"], 0);
    EXPECT_EQ(without["firstReadyFrame"], -1);
    EXPECT_LT(without["receivers"][0]["value"].get<double>(), 0.01);
    // A repelling magnet throws the beam away from it: no light either.
    level = nlohmann::json::parse(text);
    level["optics"][1]["force"] = -0.05;
    EXPECT_EQ(runText(level.dump())["readyFrames"], 0);
}

TEST(SimSamples, OverfedBreakableReceiverBreaksAndStaysBroken) {
    const auto r = runText(readSample("breakable.json"));
    const auto& rc = r["receivers"][0];
    EXPECT_TRUE(rc["broken"]);
    // While broken the level keeps following the ratio of 3.
    EXPECT_NEAR(rc["value"].get<double>(), 3, 0.1);
    // It was lit on the way up, before the level passed 2.
    EXPECT_GT(r["readyFrames"].get<int>(), 0);
    EXPECT_LT(r["readyFrames"].get<int>(), 40);
    EXPECT_EQ(r["lastEvent"], "receivers Not Ready");
}

TEST(SimSamples, FrameRateFollowsTheDiagonal) {
    EXPECT_DOUBLE_EQ(defaultFps(1024, 768), 30 * (1 + 1280.0 / 2000));
    EXPECT_NEAR(defaultFps(1920, 1080), 30 * (1 + 2202.9071700822983 / 2000), 1e-9);
}

TEST(SimArgs, ParsesAndRefuses) {
    Options o;
    EXPECT_EQ(parseArgs({"--width", "800", "--height", "600", "--frames", "5", "--seed", "18446744073709551615",
                         "--fps", "60", "--scramble", "--json", "a.json"},
                        o),
              "");
    EXPECT_EQ(o.width, 800u);
    EXPECT_EQ(o.height, 600u);
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(*o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.fps, 60);
    EXPECT_TRUE(o.scramble && o.json);
    EXPECT_EQ(o.level, "a.json");
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--width", "0", "a.json"},
        {"--width", "abc", "a.json"},
        {"--frames", "-1", "a.json"},
        {"--seed", "-3", "a.json"},
        {"--fps", "0", "a.json"},
        {"--fps", "nan", "a.json"},
        {"--bogus", "a.json"},
        {"a.json", "b.json"},
        {"a.json", "--width"},
    };
    for (const auto& args : bad) {
        Options x;
        EXPECT_NE(parseArgs(args, x), "") << nlohmann::json(args).dump();
    }
}

}  // namespace
}  // namespace lumora::sim
