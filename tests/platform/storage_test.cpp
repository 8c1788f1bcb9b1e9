/*
 * Runs FileStorage against real files in a temporary folder that LUMORA_DATA_HOME names for the
 * length of each test. What reached the disk is checked by opening a second instance on the same
 * name or by reading the raw file, because the first instance also answers from values it has not
 * flushed. The later tests spoil things on purpose, with an interrupted write, broken JSON,
 * unreadable paths and a missing folder, and check both what flush reports and what is left in the
 * folder.
 */
#include "platform/file_storage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "test_assets.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

using test::slurp;

class Storage : public ::testing::Test {
protected:
    // Must stay declared before dir, which is a reference into it. The fixture is built before the
    // test body runs, so the variable is set before a store is opened.
    test::ScopedDataHome home_;
    const test::TempDir& dir = home_.dir;
};

TEST_F(Storage, KeepsValuesAcrossInstancesUnderTheDataHome) {
    {
        FileStorage s("lumora_mobile_kt");
        EXPECT_FALSE(s.loaded());
        EXPECT_EQ(s.path(), dir.file("lumora_mobile_kt.json"));
        s.set("string", "{\"a\":1}");
        // Mixes multi-byte UTF-8 with a quote, a backslash and a newline, which JSON has to
        // escape.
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
    // A second instance sees only the file, where "a" still stands until s is flushed.
    EXPECT_EQ(FileStorage("obj").get("a"), "1");
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(FileStorage("obj").get("a"), std::nullopt);
    s.clear();
    ASSERT_TRUE(s.flush());
    FileStorage cleared("obj");
    // With no file loaded() is false, so true here shows that clearing wrote an empty store and
    // did not delete the file.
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
    // rfind with start 0 can match only at the front, so this counts names beginning with
    // "obj.json.tmp.", adding 1 for each true.
    auto temporaries = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir.path))
            n += e.path().filename().string().rfind("obj.json.tmp.", 0) == 0;
        return n;
    };
    EXPECT_EQ(temporaries(), 1) << "the half-done write is only the temp file";
    EXPECT_EQ(FileStorage("obj", {.writer = false}).get("string"), "old progress");
    // The next start removes what the crash left.
    EXPECT_EQ(FileStorage("obj").get("string"), "old progress");
    EXPECT_EQ(temporaries(), 0);

    // The next successful flush replaces the file.
    s.beforeRename = nullptr;
    // The failed flush left "new progress" in memory, so s needs no second set before it tries
    // again.
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(temporaries(), 0);
    EXPECT_EQ(FileStorage("obj").get("string"), "new progress");
}

TEST_F(Storage, ValuesThatAreNotUtf8SurviveTheRoundTrip) {
    // The explicit length carries the value past its embedded zero byte, where a plain C string
    // would stop. The 9 counts eight written bytes plus the literal's closing zero, so the value
    // also ends in a zero.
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
    // The unnamed stream closes at the end of this statement, so the cut-off JSON is on disk
    // before the store opens it.
    std::ofstream(dir.file("obj.json")) << "{\"string\": \"trunc";
    FileStorage s("obj");
    EXPECT_FALSE(s.loaded());
    EXPECT_EQ(s.get("string"), std::nullopt);
    EXPECT_EQ(slurp(dir.file("obj.json.bad1")), "{\"string\": \"trunc");
    s.set("k", "v");
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(FileStorage("obj").get("k"), "v");
}

TEST_F(Storage, BrokenFilesRotateThroughFiveSlotsOldestFirst) {
    // Makes two more broken files than there are slots, so the two oldest must drop out. With five
    // slots, seven files are made: "broken 1" and "broken 2" are gone, slot 1 holds "broken 3" and
    // slot 5 holds "broken 7".
    for (int i = 1; i <= FileStorage::MAX_BAD_FILES + 2; ++i) {
        std::ofstream(dir.file("obj.json")) << "broken " << i;
        FileStorage s("obj");
        EXPECT_FALSE(s.loaded());
    }
    for (int slot = 1; slot <= FileStorage::MAX_BAD_FILES; ++slot)
        EXPECT_EQ(slurp(dir.file("obj.json.bad" + std::to_string(slot))), "broken " + std::to_string(slot + 2));
    EXPECT_FALSE(fs::exists(dir.file("obj.json.bad6")));
}

TEST_F(Storage, AFileThatCannotBeReadIsNeverReplaced) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        bool needsNonRoot;
    };
    // The first link targets its own name, so resolving it never ends. In all three cases
    // something exists at the path but its content cannot be had, which must not be mistaken for a
    // first run.
    const Case cases[] = {
        {"a link that loops", [](const std::string& p) { fs::create_symlink(fs::path(p).filename(), p); }, false},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, false},
        {"no permission to read",
         [](const std::string& p) {
             // The content is valid JSON, so only the missing permission can stop the load.
             std::ofstream(p) << "{\"string\": \"160 levels\"}";
             fs::permissions(p, fs::perms::none);
         },
         true},
    };
    for (const Case& c : cases) {
        if (c.needsNonRoot && ::geteuid() == 0) continue;  // root reads anything
        const std::string path = dir.file("obj.json");
        std::error_code ec;
        fs::remove_all(path, ec);
        c.make(path);
        // symlink_status looks at the link itself; following the looping one would give an error
        // instead of a type.
        const auto before = fs::symlink_status(path).type();
        {
            // The block destroys s before the folder is inspected, so a write made on destruction
            // would be caught as well.
            FileStorage s("obj");
            EXPECT_FALSE(s.loaded()) << c.what;
            EXPECT_TRUE(s.readOnly()) << c.what;
            s.set("string", "a first run");
            EXPECT_FALSE(s.flush()) << c.what;
        }
        EXPECT_EQ(fs::symlink_status(path).type(), before) << c.what;
        for (const auto& e : fs::directory_iterator(dir.path))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << c.what;
        EXPECT_FALSE(fs::exists(path + ".bad1")) << c.what;
        // Changing permissions follows links and fails on the looping one; passing ec keeps that
        // from throwing and ending the loop.
        fs::permissions(path, fs::perms::owner_all, ec);
        fs::remove_all(path, ec);
    }
    // A file that is simply not there is a first run, and is written.
    FileStorage fresh("obj");
    EXPECT_FALSE(fresh.readOnly());
    fresh.set("k", "v");
    EXPECT_TRUE(fresh.flush());
}

TEST_F(Storage, UnsafeNamesStayInsideTheDataHome) {
    FileStorage s("../escape/me");
    // parent_path works on the text without resolving "..", so a slash kept from the name would
    // already make the parent differ.
    EXPECT_EQ(fs::path(s.path()).parent_path(), fs::path(dir.path));
    s.set("a", "b");
    EXPECT_TRUE(s.flush());
}

TEST_F(Storage, FlushReportsFailure) {
    // The parent folders do not exist, and flush is expected to fail, not to create them.
    FileStorage s = FileStorage::atPath(dir.file("no/such/folder/obj.json"));
    s.set("a", "b");
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(s.get("a"), "b") << "the values stay in memory";
}

}  // namespace
}  // namespace lumora
