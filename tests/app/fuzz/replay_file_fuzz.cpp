// libFuzzer target: any bytes as a replay file on disk, read the way the game
// reads --replay FILE (a regular file, a size cap, then the parser). The
// first byte picks what lies at the path: the file, a link to it, a FIFO or a
// folder; none may hang, crash or be read as a replay.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "replay.h"

namespace {
namespace fs = std::filesystem;
// One folder for the whole run, on a memory file system where there is one.
const std::string& folder() {
    static const std::string dir = [] {
        std::string tmpl = (fs::exists("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/lumora_replay_fuzz_XXXXXX");
        if (!::mkdtemp(tmpl.data())) std::abort();
        return tmpl;
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int shape = data[0] % 4;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string file = folder() + "/run.txt", path = folder() + "/replay";
    std::error_code ec;
    fs::remove_all(path, ec);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    switch (shape) {
        case 0: fs::copy_file(file, path, ec); break;
        case 1: fs::create_symlink(file, path, ec); break;
        case 2: ::mkfifo(path.c_str(), 0600); break;
        case 3: fs::create_directory(path, ec); break;
    }
    std::string error;
    const auto fromFile = lumora::readReplayFile(path, &error);
    if (shape >= 2) {
        if (fromFile || error != "not a regular file") std::abort();
        return 0;
    }
    // Through the file the answer is the parser's own.
    std::string direct;
    const auto parsed = lumora::parseReplay(text, &direct);
    if (bool(fromFile) != bool(parsed) || (!parsed && error != direct)) {
        std::fprintf(stderr, "read from the file: %s; parsed: %s\n", error.c_str(), direct.c_str());
        std::abort();
    }
    if (fromFile && lumora::formatReplay(*fromFile) != lumora::formatReplay(*parsed)) std::abort();
    return 0;
}
