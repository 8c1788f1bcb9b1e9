// The progress file survives a crash at any moment of a save and a full
// disk: what the player last saw saved is what the next start reads.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/clock.h"
#include "base/trace.h"
#include "managers/cookies.h"
#include "managers/language.h"
#include "platform/file_storage.h"
#include "test_assets.h"

extern char** environ;

namespace lumora {
namespace {

namespace fs = std::filesystem;

using test::slurp;

// What the game would read from the file at its next start, read through a
// copy so the check itself writes nothing. Nothing when the store had to
// start afresh or keep the text aside as damaged.
std::optional<std::uint32_t> photonsOnNextStart(const std::string& path, std::string* why) {
    FileStorage file = FileStorage::atPath(path);
    if (!file.loaded()) {
        *why = "the file does not parse";
        return std::nullopt;
    }
    MemoryStorage copy;
    if (auto s = file.get(Cookies::STRING_KEY)) copy.set(Cookies::STRING_KEY, *s);
    bool fresh = false;
    setTraceSink([&](const std::string& l) {
        if (l == "FIRST RUN!" || l.rfind("COOKIES DAMAGED", 0) == 0 || l == "RESET PROGRESS") {
            fresh = true;
            *why = l;
        }
    });
    ManualClock clock;
    Language language;
    language.detect({"en"});
    Cookies c(copy, clock, language);
    setTraceSink(nullptr);
    if (fresh) return std::nullopt;
    return c.photonsEmitted;
}

class CrashSafety : public ::testing::Test {
protected:
    void SetUp() override {
        language.detect({"en"});
        path = dir.path + "/" + Cookies::STORAGE_NAME + ".json";
    }
    Language language;
    test::TempDir dir;
    std::string path;
};

TEST_F(CrashSafety, KilledAtRandomMomentsOfSavingKeepsTheLastAcknowledgedSave) {
    ASSERT_FALSE(dir.path.empty());
    {
        // The first run writes the file, with no photons counted.
        FileStorage storage = FileStorage::atPath(path);
        ManualClock clock;
        setTraceSink([](const std::string&) {});
        Cookies c(storage, clock, language);
        setTraceSink(nullptr);
        ASSERT_TRUE(c.saveCookies());
    }
    std::uint32_t acked = 0;
    long saves = 0;
    // Fixed seed: a failure names the kill and repeats.
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    constexpr int KILLS = 100;
    for (int kill = 0; kill < KILLS; ++kill) {
        int out[2];
        ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        char* argv[] = {const_cast<char*>(LUMORA_SAVE_LOOP), const_cast<char*>(path.c_str()), nullptr};
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, LUMORA_SAVE_LOOP, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        ASSERT_EQ(rc, 0) << "cannot start " << LUMORA_SAVE_LOOP;

        // Kill somewhere in the save loop: after its first save, at a random
        // moment of the next ones.
        std::string lines;
        char buf[4096];
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n > 0) lines.append(buf, std::size_t(n));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill << ": the save loop stopped by itself, status "
                                         << status;

        // Every line that reached the pipe is an acknowledged save.
        while ((n = read(out[0], buf, sizeof buf)) > 0) lines.append(buf, std::size_t(n));
        close(out[0]);
        std::istringstream in(lines);
        std::string line;
        const std::uint32_t before = acked;
        // A line cut short by the kill is not an acknowledgement yet.
        while (std::getline(in, line))
            if (!in.eof()) acked = std::uint32_t(std::stoul(line));
        saves += acked - before;

        std::string why;
        const auto got = photonsOnNextStart(path, &why);
        ASSERT_TRUE(got) << "kill " << kill << ": " << why;
        ASSERT_TRUE(*got == acked || *got == acked + 1)
            << "kill " << kill << ": the file holds save " << *got << ", the last acknowledged one was " << acked;
        acked = *got;  // the next child counts on from what it finds
    }
    std::printf("%d/%d kills survived, %ld saves acknowledged\n", KILLS, KILLS, saves);
}

TEST_F(CrashSafety, AFullDiskKeepsTheOldFile) {
    ASSERT_FALSE(dir.path.empty());
    // A small file system of our own, in a mount namespace of our own so
    // nothing outlives the test.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", dir.path.c_str(), "tmpfs", 0, "size=128k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                     << "); run as root to test a full disk";
    struct Unmount {
        std::string p;
        ~Unmount() { umount2(p.c_str(), MNT_DETACH); }
    } unmount{dir.path};

    std::vector<std::string> traces;
    setTraceSink([&](const std::string& l) { traces.push_back(l); });
    const std::string filler = dir.path + "/filler";
    std::string saved;
    {
        ManualClock clock;
        FileStorage storage = FileStorage::atPath(path);
        Cookies c(storage, clock, language);
        c.setPassed(3, 2, true);
        c.photonsEmitted = 77;
        ASSERT_TRUE(c.saveCookies());
        saved = slurp(path);

        // Fill the rest of the disk.
        const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'x');
        while (write(fd, block.data(), block.size()) > 0) {
        }
        EXPECT_EQ(errno, ENOSPC);
        close(fd);

        c.setPassed(3, 3, true);
        c.photonsEmitted = 78;
        EXPECT_FALSE(c.saveCookies()) << "a save that did not reach the disk reports failure";
    }
    setTraceSink(nullptr);
    EXPECT_NE(std::find(traces.begin(), traces.end(), "COOKIES SAVE FAILED"), traces.end());
    EXPECT_EQ(slurp(path), saved) << "the old file is untouched";
    for (const auto& e : fs::directory_iterator(dir.path))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos)
            << "the cut-short temporary file is gone: " << e.path();
    std::string why;
    EXPECT_EQ(photonsOnNextStart(path, &why), 77u) << why;

    // With room again the next save goes through.
    fs::remove(filler);
    {
        ManualClock clock;
        FileStorage storage = FileStorage::atPath(path);
        setTraceSink([](const std::string&) {});
        Cookies c(storage, clock, language);
        setTraceSink(nullptr);
        EXPECT_TRUE(c.isPassed(3, 2));
        EXPECT_FALSE(c.isPassed(3, 3));
        c.photonsEmitted = 78;
        EXPECT_TRUE(c.saveCookies());
    }
    EXPECT_EQ(photonsOnNextStart(path, &why), 78u) << why;
}

// The scrambled progress text of a store with `passed` levels of pack 1 passed.
std::string progressWith(int passed) {
    MemoryStorage m;
    ManualClock clock;
    Language language;
    setTraceSink([](const std::string&) {});
    {
        Cookies c(m, clock, language);
        for (int i = 0; i < passed; ++i) c.setPassed(1, i, true);
        c.saveCookies();
    }
    setTraceSink(nullptr);
    return *m.get(Cookies::STRING_KEY);
}

// A hand-edited file with the progress twice: a plain reading takes the last
// one and loses the first's levels without a trace.
TEST(DuplicateProgress, TheLastRealProgressIsUsedAndTheFileKeptAside) {
    test::ScopedDataHome home;
    const std::string five = progressWith(5), two = progressWith(2);
    struct Case {
        const char* what;
        std::vector<std::string> copies;
        int passed;
    } cases[] = {
        {"real progress, then junk", {five, "junk"}, 5},
        {"two real ones: the last", {five, two}, 2},
        {"junk, real, junk", {"junk", two, "{}"}, 2},
        {"no real one: the defaults", {"junk", "more junk"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = home.dir.file("lumora_mobile_kt.json");
        fs::remove(path + ".bad1");
        nlohmann::json::string_t text = "{";
        for (std::size_t i = 0; i < c.copies.size(); ++i)
            text += (i ? ", " : "") + std::string("\"string\": ") + nlohmann::json(c.copies[i]).dump();
        std::ofstream(path, std::ios::binary) << text << "}";
        {
            ManualClock clock;
            Language language;
            FileStorage storage(Cookies::STORAGE_NAME);
            setTraceSink([](const std::string&) {});
            Cookies cookies(storage, clock, language);
            setTraceSink(nullptr);
            EXPECT_EQ(cookies.getProgress(0), c.passed);
        }
        EXPECT_EQ(slurp(path + ".bad1"), text + "}") << "the file as it was is kept aside";
        std::string why;
        const auto photons = photonsOnNextStart(path, &why);
        EXPECT_TRUE(photons) << "and the chosen progress was saved: " << why;
    }
}

TEST(DuplicateProgress, ADamagedTextKeptAsideIsCapped) {
    MemoryStorage m;
    m.set(Cookies::STRING_KEY, std::string(3 * Cookies::MAX_BACKUP_BYTES, 'j'));
    m.set(Cookies::BACKUP_KEY + "1", std::string(2 * Cookies::MAX_BACKUP_BYTES, 'k'));  // a hand's
    ManualClock clock;
    Language language;
    setTraceSink([](const std::string&) {});
    Cookies c(m, clock, language);
    setTraceSink(nullptr);
    ASSERT_TRUE(m.get(Cookies::BACKUP_KEY + "2"));
    EXPECT_EQ(m.get(Cookies::BACKUP_KEY + "1")->size(), Cookies::MAX_BACKUP_BYTES);
    EXPECT_EQ(*m.get(Cookies::BACKUP_KEY + "2"), std::string(Cookies::MAX_BACKUP_BYTES, 'j'));
    // Five such copies and the progress stay far below what is read back.
    EXPECT_LT(6 * Cookies::MAX_BACKUP_BYTES, FileStorage::MAX_FILE_BYTES / 2);
}

}  // namespace
}  // namespace lumora
