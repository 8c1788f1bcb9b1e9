#include "platform/file_storage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_assets.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Storage : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("LUMORA_DATA_HOME");
        if (old) saved_ = old, hadOld_ = true;
        setenv("LUMORA_DATA_HOME", dir.path.c_str(), 1);
    }
    void TearDown() override {
        if (hadOld_) setenv("LUMORA_DATA_HOME", saved_.c_str(), 1);
        else unsetenv("LUMORA_DATA_HOME");
    }
    test::TempDir dir;
    std::string saved_;
    bool hadOld_ = false;
};

TEST_F(Storage, KeepsValuesAcrossInstancesUnderTheDataHome) {
    {
        FileStorage s("lumora_mobile_kt");
        EXPECT_FALSE(s.loaded());
        EXPECT_EQ(s.path(), dir.file("lumora_mobile_kt.json"));
        s.set("string", "{\"a\":1}");
        s.set("other", "\xD0\x9F \xE4\xBD\xA0 \"quoted\" \\ \n");
        EXPECT_TRUE(s.flush());
    }
    FileStorage again("lumora_mobile_kt");
    EXPECT_TRUE(again.loaded());
    EXPECT_EQ(again.get("string"), "{\"a\":1}");
    EXPECT_EQ(again.get("other"), "\xD0\x9F \xE4\xBD\xA0 \"quoted\" \\ \n");
    EXPECT_EQ(again.get("missing"), std::nullopt);
}

TEST_F(Storage, RemoveAndClearReachTheFileOnlyWhenFlushed) {
    FileStorage s("obj");
    s.set("a", "1");
    s.set("b", "2");
    ASSERT_TRUE(s.flush());
    s.remove("a");
    EXPECT_EQ(s.get("a"), std::nullopt);
    EXPECT_EQ(FileStorage("obj").get("a"), "1");
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(FileStorage("obj").get("a"), std::nullopt);
    s.clear();
    ASSERT_TRUE(s.flush());
    FileStorage cleared("obj");
    EXPECT_TRUE(cleared.loaded());
    EXPECT_EQ(cleared.get("b"), std::nullopt);
}

TEST_F(Storage, WriteInterruptedBeforeTheRenameLeavesTheOldFileIntact) {
    FileStorage s("obj");
    s.set("string", "old progress");
    ASSERT_TRUE(s.flush());
    const std::string before = slurp(s.path());

    s.set("string", "new progress");
    s.beforeRename = [] { return false; };  // the process dies here
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(slurp(s.path()), before);
    EXPECT_TRUE(fs::exists(s.path() + ".tmp")) << "the half-done write is only the temp file";
    EXPECT_EQ(FileStorage("obj").get("string"), "old progress");

    // The next successful flush replaces both.
    s.beforeRename = nullptr;
    ASSERT_TRUE(s.flush());
    EXPECT_FALSE(fs::exists(s.path() + ".tmp"));
    EXPECT_EQ(FileStorage("obj").get("string"), "new progress");
}

TEST_F(Storage, ValuesThatAreNotUtf8SurviveTheRoundTrip) {
    const std::string bytes("\xFF\xFE\x00\x81 end", 9);
    FileStorage s("obj");
    s.set("raw", bytes);
    s.set("", "empty key");
    ASSERT_TRUE(s.flush());
    FileStorage again("obj");
    EXPECT_EQ(again.get("raw"), bytes);
    EXPECT_EQ(again.get(""), "empty key");
}

TEST_F(Storage, BrokenFileIsMovedAsideNotOverwritten) {
    std::ofstream(dir.file("obj.json")) << "{\"string\": \"trunc";
    FileStorage s("obj");
    EXPECT_FALSE(s.loaded());
    EXPECT_EQ(s.get("string"), std::nullopt);
    EXPECT_EQ(slurp(dir.file("obj.json.bad")), "{\"string\": \"trunc");
    s.set("k", "v");
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(FileStorage("obj").get("k"), "v");
}

TEST_F(Storage, UnsafeNamesStayInsideTheDataHome) {
    FileStorage s("../escape/me");
    EXPECT_EQ(fs::path(s.path()).parent_path(), fs::path(dir.path));
    s.set("a", "b");
    EXPECT_TRUE(s.flush());
}

TEST_F(Storage, FlushReportsFailure) {
    FileStorage s = FileStorage::atPath(dir.file("no/such/folder/obj.json"));
    s.set("a", "b");
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.get("a"), "b") << "the values stay in memory";
}

}  // namespace
}  // namespace lumora
