// The data folder check before start-up: what counts as missing, and what
// the player is told.
#include "data_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace lumora {
namespace {

namespace fs = std::filesystem;

// Builds a throwaway data folder on disk and asks missingGameData which of 170 required files are
// absent or empty, then checks the wording of the message made from such a list. The folder starts
// out empty and fill() completes it. The test then breaks one file at a time and restores it, so
// every case starts from a complete folder.
struct DataFolder {
    DataFolder() {
        // The process id keeps test programs running side by side out of each other's folder. Two
        // instances in one process would share the path, and the second would wipe the first.
        path = fs::temp_directory_path() / ("lumora_data_check_" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~DataFolder() { fs::remove_all(path); }
    void put(const std::string& rel, const std::string& text = "x") {
        fs::create_directories((path / rel).parent_path());
        // Opening truncates, so an empty text empties an existing file. The unnamed stream closes
        // at the end of the statement, so the content is written before the next check.
        std::ofstream(path / rel) << text;
    }
    void fill() {
        // The comma makes both calls the loop body: 4 x 2 atlas files, with 2 fonts and 160
        // levels, give 170.
        for (int k = 0; k < 4; ++k) put("atlas/atlas" + std::to_string(k) + ".json"), put("atlas/atlas" + std::to_string(k) + ".png");
        put("fonts/gothic.json");
        put("fonts/gothic_ch.json");
        for (int id = 0; id < 160; ++id) put("levels/level" + std::to_string(id) + ".json");
    }
    fs::path path;
};

bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST(DataCheck, WhatIsMissingIsNamed) {
    DataFolder d;
    EXPECT_EQ(missingGameData(d.path.string()).size(), 8u + 2u + 160u);  // an empty folder
    EXPECT_EQ(missingGameData((d.path / "no such folder").string()).size(), 170u);
    d.fill();
    EXPECT_TRUE(missingGameData(d.path.string()).empty());
    struct Case {
        const char* file;
        bool remove;  // else: emptied
    };
    for (const Case c : {Case{"atlas/atlas3.png", true}, Case{"fonts/gothic_ch.json", false},
                         Case{"levels/level159.json", true}, Case{"levels/level0.json", false}}) {
        if (c.remove) fs::remove(d.path / c.file);
        else d.put(c.file, "");
        const auto missing = missingGameData(d.path.string());
        EXPECT_EQ(missing.size(), 1u) << c.file;
        EXPECT_TRUE(has(missing, c.file)) << c.file;
        d.put(c.file);
    }
}

TEST(DataCheck, TheMessageNamesTheFolderAndHowToSetIt) {
    const std::string m = missingDataMessage("/opt/x", {"a", "b", "c", "d", "e", "f"});
    EXPECT_NE(m.find("/opt/x"), std::string::npos);
    // Four names are spelled out and the rest counted: 6 - 4 = 2.
    EXPECT_NE(m.find("a, b, c, d and 2 more"), std::string::npos) << m;
    EXPECT_NE(m.find("LUMORA_DATA_DIR"), std::string::npos);
}

}  // namespace
}  // namespace lumora
