#include "platform/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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

}  // namespace
}  // namespace lumora
