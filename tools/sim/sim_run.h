#pragma once
// One headless run of a level: the space, a photon layer that draws nothing,
// a hand-advanced clock and a seeded generator.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lumora::sim {

struct Options {
    unsigned width = 1024;
    unsigned height = 768;
    long long frames = 300;
    std::optional<std::uint64_t> seed;  // none: seeded from the system
    double fps = 0;                     // 0: the game's rate for this screen
    bool scramble = false;
    bool json = false;
    std::string level;  // path
};

// The frame rate the game sets for a W x H screen: 30 * (1 + diagonal / 2000).
double defaultFps(unsigned width, unsigned height);

// Parses the command line (without argv[0]). Returns an error text, or empty.
std::string parseArgs(const std::vector<std::string>& args, Options& out);
std::string usage();

// Runs the level text; throws what the loader or the scramble throws.
// The result is the --json report.
nlohmann::ordered_json run(const Options& opt, const std::string& levelText);

// A short human summary of a report.
std::string summary(const nlohmann::ordered_json& report, const std::string& levelName);

}  // namespace lumora::sim
