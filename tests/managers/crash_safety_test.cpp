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

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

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
    Cookies c(copy, clock);
    setTraceSink(nullptr);
    if (fresh) return std::nullopt;
    return c.photonsEmitted;
}

class CrashSafety : public ::testing::Test {
protected:
    void SetUp() override {
        Language::reset();
        Language::detect({"en"});
        path = dir.path + "/" + Cookies::STORAGE_NAME + ".json";
    }
    void TearDown() override { Language::reset(); }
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
        Cookies c(storage, clock);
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
        Cookies c(storage, clock);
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
    EXPECT_FALSE(fs::exists(path + ".tmp")) << "the cut-short temporary file is gone";
    std::string why;
    EXPECT_EQ(photonsOnNextStart(path, &why), 77u) << why;

    // With room again the next save goes through.
    fs::remove(filler);
    {
        ManualClock clock;
        FileStorage storage = FileStorage::atPath(path);
        setTraceSink([](const std::string&) {});
        Cookies c(storage, clock);
        setTraceSink(nullptr);
        EXPECT_TRUE(c.isPassed(3, 2));
        EXPECT_FALSE(c.isPassed(3, 3));
        c.photonsEmitted = 78;
        EXPECT_TRUE(c.saveCookies());
    }
    EXPECT_EQ(photonsOnNextStart(path, &why), 78u) << why;
}

}  // namespace
}  // namespace lumora
