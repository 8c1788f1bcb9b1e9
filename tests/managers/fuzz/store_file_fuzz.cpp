// libFuzzer target: any bytes as the progress file on disk, read through the
// file store the game uses (outer JSON, base64 values, a key twice, the move
// aside) and then by the progress store. Whatever the file holds, the store
// must come up, save, and read its own save back without taking it for
// damaged; a file moved aside must be kept byte for byte.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/clock.h"
#include "base/trace.h"
#include "managers/cookies.h"
#include "managers/language.h"
#include "platform/file_storage.h"

using namespace lumora;

namespace {
namespace fs = std::filesystem;
bool damaged = false;

// One folder for the whole run, on a memory file system where there is one
// (every save syncs).
const std::string& folder() {
    static const std::string dir = [] {
        std::string tmpl = (fs::exists("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/lumora_store_fuzz_XXXXXX");
        if (!::mkdtemp(tmpl.data())) std::abort();
        return tmpl;
    }();
    return dir;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder(), ec)) fs::remove_all(e.path(), ec);
    const std::string path = folder() + "/lumora_mobile_kt.json";
    std::ofstream(path, std::ios::binary) << text;

    setTraceSink([](const std::string& line) {
        if (line.rfind("COOKIES DAMAGED", 0) == 0) damaged = true;
    });
    Language language;
    language.detect({"en"});
    ManualClock clock;
    {
        FileStorage storage = FileStorage::atPath(path);
        if (!storage.movedAsideTo().empty() && slurp(storage.movedAsideTo()) != text) {
            std::fprintf(stderr, "the file moved aside is not the file as it was\n");
            std::abort();
        }
        Cookies c(storage, clock, language, {1024, 768});
        int passed = 0;
        for (int pack = 0; pack < Cookies::TOTAL_LEVEL_PACKS; ++pack)
            for (int id = 0; id < Cookies::PACK_LEVELS[pack]; ++id) passed += c.levelsPassed.at(pack).at(id);
        if (passed != c.getProgress(c.profileID())) std::abort();
        ++c.photonsEmitted;
        if (!c.saveCookies()) {
            std::fprintf(stderr, "a save to a writable folder failed\n");
            std::abort();
        }
    }
    damaged = false;
    {
        FileStorage storage = FileStorage::atPath(path);
        if (!storage.loaded() || !storage.movedAsideTo().empty()) std::abort();  // our own file reads back
        Cookies again(storage, clock, language, {1024, 768});
        if (damaged) std::abort();
    }
    setTraceSink(nullptr);
    return 0;
}
