// Files that anyone could have put in our place: two copies of the game on
// one data folder, links where we write, endless or huge files where we read,
// a hand-edited file with a key twice, a file-size limit.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/data_folder_lock.h"
#include "platform/file_read.h"
#include "platform/file_storage.h"
#include "platform/window_settings.h"
#include "test_assets.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

using test::slurp;

// Replaces whatever the path held and leaves stream errors unchecked, so a failed write shows only
// in later assertions. Binary mode keeps the file exactly text.size() bytes long, which the size
// caps below rely on.
void spit(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// What lies at a path instead of our file.
enum class Thing { DevZero, Fifo, Folder, Oversized };
const char* nameOf(Thing t) {
    switch (t) {
        case Thing::DevZero: return "a link to /dev/zero";
        case Thing::Fifo: return "a FIFO";
        case Thing::Folder: return "a folder";
        case Thing::Oversized: return "an oversized file";
    }
    // Reached only by a value outside the enum; with no default case, the compiler can warn when a
    // new Thing lacks a name.
    return "";
}
// The path must be free: mkfifo and create_symlink both fail on an existing entry. ASSERT_EQ needs
// a void function and leaves only put(), not the test that called it.
void put(Thing t, const std::string& path, std::size_t cap) {
    switch (t) {
        case Thing::DevZero: fs::create_symlink("/dev/zero", path); break;
        case Thing::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
        case Thing::Folder: fs::create_directory(path); break;
        // The JSON around the filler adds 14 bytes, so the file is cap + 14 bytes long. It is well
        // formed, which leaves its size as the only reason to refuse it.
        case Thing::Oversized: spit(path, "{\"string\": \"" + std::string(cap, 'x') + "\"}"); break;
    }
}

// The steady clock never goes back, so a change of the system time cannot upset the limits.
double secondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

TEST(BoundedRead, RefusesWhatIsNotASmallRegularFile) {
    test::TempDir dir;
    const std::size_t cap = 1000;
    // The cap is inclusive: 1000 bytes are read whole, 1001 are refused.
    spit(dir.file("at_cap"), std::string(cap, 'a'));
    spit(dir.file("over_cap"), std::string(cap + 1, 'a'));
    spit(dir.file("empty"), "");
    // Nobody writes to this FIFO, so a plain blocking open for reading would wait forever.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    fs::create_directory(dir.file("folder"));
    fs::create_symlink("/dev/zero", dir.file("zero"));
    struct Case {
        const char* name;
        ReadStatus status;
        std::size_t size;
    } cases[] = {
        {"at_cap", ReadStatus::Ok, cap},   {"empty", ReadStatus::Ok, 0},
        {"over_cap", ReadStatus::TooLarge, 0}, {"fifo", ReadStatus::NotRegular, 0},
        {"folder", ReadStatus::NotRegular, 0}, {"zero", ReadStatus::NotRegular, 0},
        {"missing", ReadStatus::Missing, 0},
    };
    for (const Case& c : cases) {
        const auto t0 = std::chrono::steady_clock::now();
        const FileRead r = readBoundedFile(dir.file(c.name), cap);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.reason(cap);
        // A refused file yields no text at all, not its first `cap` bytes.
        EXPECT_EQ(r.text.size(), c.size) << c.name;
        EXPECT_LT(secondsSince(t0), 2.0) << c.name;
    }
    // reason() words the limit it is handed, not the one used for the read: the file was refused
    // at 1000 bytes, yet the text speaks of 64 KB.
    EXPECT_EQ(readBoundedFile(dir.file("over_cap"), cap).reason(64 * 1024), "larger than 64 KB");
    EXPECT_EQ(byteSize(4u << 20), "4 MB");
}

class FileSafety : public ::testing::Test {
protected:
    test::ScopedDataHome home_;
    // Bound to a member of home_, so home_ has to stay declared first.
    const test::TempDir& dir = home_.dir;
    // Must match the name the tests give FileStorage, with ".json" added.
    std::string progressPath() const { return dir.file("lumora_mobile_kt.json"); }
};

TEST_F(FileSafety, OneWriterPerDataFolderInBothOrders) {
    // Each copy holds the whole progress and writes all of it: the second
    // copy must never write, whichever saves or quits last.
    for (bool secondSavesLast : {false, true}) {
        SCOPED_TRACE(secondSavesLast ? "second copy saves and quits last" : "first copy saves and quits last");
        // Without this the second pass could find the first pass's file and succeed without any
        // write.
        fs::remove(progressPath());
        // Both locks live in one process, so the lock must conflict between objects and not just
        // between processes. They are released at the end of each pass, which lets the next pass
        // take the folder again.
        DataFolderLock first(dir.path);
        DataFolderLock second(dir.path);
        ASSERT_TRUE(first.held());
        EXPECT_FALSE(second.held());
        FileStorage a("lumora_mobile_kt", {.writer = first.held()});
        FileStorage b("lumora_mobile_kt", {.writer = second.held()});
        a.set("string", "level 5 passed in the first copy");
        b.set("string", "nothing passed in the second copy");
        if (secondSavesLast) {
            EXPECT_TRUE(a.flush());
            EXPECT_FALSE(b.flush());
            EXPECT_FALSE(b.flush());  // its quit
        } else {
            EXPECT_FALSE(b.flush());
            EXPECT_TRUE(a.flush());
            EXPECT_TRUE(a.flush());  // its quit
        }
        // A fresh storage reads the file from disk, so the check does not rest on what `a` still
        // has in memory.
        EXPECT_EQ(FileStorage("lumora_mobile_kt").get("string"), "level 5 passed in the first copy");
    }
    // Once the first copy is gone the folder is free again.
    EXPECT_TRUE(DataFolderLock(dir.path).held());
}

TEST_F(FileSafety, ALinkAtATemporaryNameIsLeftUntouched) {
    test::TempDir elsewhere;
    const std::string victim = elsewhere.file("victim.txt");
    spit(victim, "someone else's file");
    fs::create_symlink(victim, progressPath() + ".tmp");              // the old fixed name
    // Has the same six-letter ending as the stale file below, but being a link it must survive the
    // clean-up.
    fs::create_symlink(victim, progressPath() + ".tmp.AAAAAA");       // one of ours by its look
    spit(progressPath() + ".tmp.BBBBBB", "left by a crash");          // stale, ours
    spit(progressPath() + ".tmp.short", "not of ours");
    {
        FileStorage s("lumora_mobile_kt");
        // Checked before any set() or flush(): opening the storage as a writer is what clears
        // stale files.
        EXPECT_FALSE(fs::exists(progressPath() + ".tmp.BBBBBB")) << "a stale temporary file goes";
        s.set("string", "progress");
        ASSERT_TRUE(s.flush());
        ASSERT_TRUE(s.flush());
    }
    // Writing through either link would have changed this text.
    EXPECT_EQ(slurp(victim), "someone else's file");
    EXPECT_TRUE(fs::is_symlink(progressPath() + ".tmp"));
    EXPECT_TRUE(fs::is_symlink(progressPath() + ".tmp.AAAAAA"));
    EXPECT_TRUE(fs::exists(progressPath() + ".tmp.short"));
    EXPECT_EQ(FileStorage("lumora_mobile_kt").get("string"), "progress");
    // Nothing else was left beside the file.
    int temporaries = 0;
    // rfind with position 0 matches only at the start of the name. The prefix ends in a dot, so
    // the plain ".tmp" link is not counted.
    for (const auto& e : fs::directory_iterator(dir.path))
        temporaries += e.path().filename().string().rfind("lumora_mobile_kt.json.tmp.", 0) == 0;
    EXPECT_EQ(temporaries, 2);  // AAAAAA and short
    // A copy that does not hold the folder removes nothing.
    spit(progressPath() + ".tmp.CCCCCC", "another copy's write in progress");
    FileStorage reader("lumora_mobile_kt", {.writer = false});
    EXPECT_TRUE(fs::exists(progressPath() + ".tmp.CCCCCC"));
}

TEST_F(FileSafety, EveryFileKindEndsQuicklyOnWhatIsNotItsFile) {
    struct Kind {
        const char* name;
        std::string file;
        std::size_t cap;
        // Opens the file only when called, so the Thing must already be in place by then.
        std::function<bool()> load;  // true when the run goes on with defaults
    };
    const Kind kinds[] = {
        {"progress", "lumora_mobile_kt.json", FileStorage::MAX_FILE_BYTES,
         [] { return !FileStorage("lumora_mobile_kt").loaded(); }},
        {"window state", "lumora_window.json", MAX_WINDOW_FILE_BYTES, [] { return !loadWindowSettings().known; }},
    };
    for (const Kind& k : kinds) {
        for (Thing t : {Thing::DevZero, Thing::Fifo, Thing::Folder, Thing::Oversized}) {
            SCOPED_TRACE(std::string(k.name) + " as " + nameOf(t));
            const std::string path = dir.file(k.file);
            put(t, path, k.cap);
            const auto t0 = std::chrono::steady_clock::now();
            EXPECT_TRUE(k.load());
            // Catches slow reads only; a load that never returns would hang the test before this
            // line.
            EXPECT_LT(secondsSince(t0), 2.0);
            if (t == Thing::Oversized) {
                // Moved aside, so the next save does not lose it.
                EXPECT_FALSE(fs::exists(path));
                EXPECT_TRUE(fs::exists(path + ".bad1"));
            } else {
                // symlink_status looks at the link itself; status would follow it and report the
                // character device behind /dev/zero.
                EXPECT_EQ(fs::symlink_status(path).type(), t == Thing::DevZero ? fs::file_type::symlink
                                                           : t == Thing::Fifo  ? fs::file_type::fifo
                                                                               : fs::file_type::directory);
            }
            std::error_code ec;
            // Frees both names for the next Thing. remove_all deletes a link, not its target.
            fs::remove_all(path, ec);
            fs::remove_all(path + ".bad1", ec);
        }
    }
}

// The file is moved aside while it is being loaded, yet loaded() stays true and the values are
// usable. Only repeated keys are listed, with their values in file order, and get() returns the
// last one. The progress path stays empty until a flush.
TEST_F(FileSafety, ADuplicateKeyMovesTheFileAsideAndKeepsEveryValue) {
    spit(progressPath(), "{\"string\": \"five levels\", \"metrics\": \"off\", \"string\": \"junk\"}");
    FileStorage s("lumora_mobile_kt");
    EXPECT_TRUE(s.loaded());
    EXPECT_EQ(s.duplicateValues("string"), (std::vector<std::string>{"five levels", "junk"}));
    EXPECT_TRUE(s.duplicateValues("metrics").empty());
    EXPECT_EQ(s.get("string"), "junk") << "as a plain reading would";
    EXPECT_EQ(s.movedAsideTo(), progressPath() + ".bad1");
    EXPECT_NE(slurp(progressPath() + ".bad1").find("five levels"), std::string::npos);
    EXPECT_FALSE(fs::exists(progressPath()));
}

TEST_F(FileSafety, AFileSizeLimitIsAFailedWriteNotAKill) {
    // Going over RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Once ignored, the
    // write fails with an error that flush() can report.
    ignoreFileSizeSignal();
    FileStorage s("lumora_mobile_kt");
    s.set("string", "small");
    ASSERT_TRUE(s.flush());
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit drops, because an unprivileged process could not raise a lowered hard
    // limit again. 100000 characters cannot fit in 4096 bytes, so the write is bound to fail.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    s.set("string", std::string(100000, 'p'));
    // The result is kept and checked only after the limit is back, so a failed expectation cannot
    // leave the rest of the run under it.
    const bool flushed = s.flush();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    EXPECT_FALSE(flushed);
    EXPECT_EQ(FileStorage("lumora_mobile_kt").get("string"), "small") << "the old file stays whole";
    for (const auto& e : fs::directory_iterator(dir.path))
        EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << "the failed write is removed";
}

}  // namespace
}  // namespace lumora
