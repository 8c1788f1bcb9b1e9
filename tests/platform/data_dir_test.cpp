#include "platform/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace lumora {
namespace {

TEST(DataDir, EnvironmentWinsThenTheBuildTree) {
    const char* old = std::getenv("LUMORA_DATA_DIR");
    const std::string saved = old ? old : "";
    setenv("LUMORA_DATA_DIR", "/some/data", 1);
    EXPECT_EQ(dataDir(), "/some/data");
    EXPECT_EQ(dataPath("atlas/atlas0.json"), "/some/data/atlas/atlas0.json");
    unsetenv("LUMORA_DATA_DIR");
    // This test runs from inside a CMake build tree: <build>/data.
    const std::filesystem::path d = dataDir();
    EXPECT_EQ(d.filename(), "data");
    EXPECT_TRUE(std::filesystem::exists(d.parent_path() / "CMakeCache.txt")) << d;
    if (old) setenv("LUMORA_DATA_DIR", saved.c_str(), 1);
}

// Only the build folder compiled in counts; a binary copied out of it, or
// into another tree that has a CMakeCache.txt above it, uses its share/.
TEST(DataDir, BuildTreeOnlyForTheFolderBuiltIn) {
    namespace fs = std::filesystem;
    const fs::path tmp = fs::temp_directory_path() / ("lumora_data_dir_" + std::to_string(::getpid()));
    fs::create_directories(tmp / "build" / "src" / "app");
    fs::create_directories(tmp / "build-other" / "bin");
    fs::create_directories(tmp / "nocache" / "bin");
    std::ofstream(tmp / "build" / "CMakeCache.txt") << "";
    std::ofstream(tmp / "build-other" / "CMakeCache.txt") << "";
    const std::string build = (tmp / "build").string();
    struct Case {
        std::string exeDir, buildRoot, expected;
    } cases[] = {
        {build + "/src/app", build, build + "/data"},
        {build, build + "/", build + "/data"},
        {(tmp / "build-other" / "bin").string(), build, (tmp / "build-other" / "share/lumora/data").string()},
        {(tmp / "buildx").string(), build, (tmp / "share/lumora/data").string()},
        {"/usr/bin", build, "/usr/share/lumora/data"},
        {"/usr/games/", "", "/usr/share/lumora/data"},
        // A compiled-in folder that is gone (the tree was deleted): the install layout.
        {(tmp / "nocache" / "bin").string(), (tmp / "nocache").string(), (tmp / "nocache" / "share/lumora/data").string()},
    };
    for (const Case& c : cases) EXPECT_EQ(dataDirFor(c.exeDir, c.buildRoot), c.expected) << c.exeDir;
    fs::remove_all(tmp);
}

}  // namespace
}  // namespace lumora
