/*
 * Maps level ids to packs and turns level files into LevelInput records. Ids count through the
 * packs in order, without gaps. readShippedLevels needs the whole set, while readLevelFiles takes
 * any files and gets the id from the name; both go through makeInput, which attaches a stored
 * solution only to the ids in DISARRANGED.
 */
#include "level_set.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace lumora::levels {

namespace fs = std::filesystem;

// Walks the packs with `first` as the running start: pack 0 holds 0 to 17 and pack 1 holds 18 to
// 37, so id 20 gives 1.
int packOf(int id) {
    int first = 0;
    for (int p = 0; p < TOTAL_LEVEL_PACKS; ++p) {
        if (id >= first && id < first + PACK_SIZES[p]) return p;
        first += PACK_SIZES[p];
    }
    return -1;
}

int totalLevels() {
    int n = 0;
    for (int s : PACK_SIZES) n += s;
    return n;
}

bool isDisarranged(int id) { return std::find(DISARRANGED.begin(), DISARRANGED.end(), id) != DISARRANGED.end(); }

std::string shippedLevelsDir() {
    // A variable that is set but empty counts as unset.
    if (const char* d = std::getenv("LUMORA_DATA_DIR"); d && *d) return (fs::path(d) / "levels").string();
#ifdef LUMORA_BUILD_LEVELS_DIR
    return LUMORA_BUILD_LEVELS_DIR;
#else
    return "data/levels";
#endif
}

namespace {

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

nlohmann::json readSolutions(const fs::path& dir) {
    const fs::path p = dir / "solutions.json";
    // A folder without solutions is accepted, but a malformed file throws, with its path in the
    // message.
    if (!fs::exists(p)) return nlohmann::json::object();
    try {
        return nlohmann::json::parse(readText(p));
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(p.string() + ": " + e.what());
    }
}

LevelInput makeInput(const fs::path& file, int id, const nlohmann::json& solutions) {
    LevelInput in;
    in.name = file.stem().string();
    in.id = id;
    in.text = readText(file);
    if (id >= 0 && isDisarranged(id)) {
        in.disarranged = true;
        // A level with no entry here keeps its default solution and is still marked disarranged.
        if (solutions.is_object() && solutions.contains(in.name)) in.solution = solutions[in.name];
    }
    return in;
}

}  // namespace

std::vector<LevelInput> readShippedLevels(const std::string& dir) {
    const nlohmann::json sol = readSolutions(dir);
    std::vector<LevelInput> out;
    for (int i = 0; i < totalLevels(); ++i)
        out.push_back(makeInput(fs::path(dir) / ("level" + std::to_string(i) + ".json"), i, sol));
    return out;
}

std::vector<LevelInput> readLevelFiles(const std::vector<std::string>& files) {
    static const std::regex shipped("level([0-9]+)");
    std::vector<LevelInput> out;
    for (const auto& f : files) {
        const fs::path p(f);
        std::smatch m;
        const std::string stem = p.stem().string();
        int id = -1;
        if (std::regex_match(stem, m, shipped)) {
            const int n = std::stoi(m[1]);
            // level200 lies past the last id, so it keeps -1 and is read as an ordinary file.
            if (n < totalLevels()) id = n;
        }
        out.push_back(makeInput(p, id, id >= 0 ? readSolutions(p.parent_path().empty() ? "." : p.parent_path())
                                               : nlohmann::json::object()));
    }
    return out;
}

}  // namespace lumora::levels
