// Feeds arbitrary stored texts to the progress store. The first byte picks
// how the rest is stored (as it is, or scrambled first so the fuzzer reaches
// the JSON reader and the record checks) and whether the run then switches
// profiles or only saves. Whatever it loads, reading every level, switching
// profiles and saving must work, and the saved text must load again without
// being taken for damaged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/clock.h"
#include "base/storage.h"
#include "base/trace.h"
#include "managers/cookies.h"
#include "managers/language.h"
#include "managers/scramble.h"

using namespace lumora;

namespace {
bool damaged = false;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool scramble = data[0] & 1;
    const bool switchProfile = data[0] & 2;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (scramble) text = scrambleText(text, Cookies::SCRAMBLE_PERIOD);

    setTraceSink([](const std::string& line) {
        if (line.rfind("COOKIES DAMAGED", 0) == 0) damaged = true;
    });
    Language language;
    language.detect({"en"});

    MemoryStorage storage;
    storage.set(Cookies::STRING_KEY, text);
    ManualClock clock;
    {
        Cookies c(storage, clock, language, {1024, 768});
        int passed = 0;
        for (int pack = 0; pack < Cookies::TOTAL_LEVEL_PACKS; ++pack)
            for (int id = 0; id < Cookies::PACK_LEVELS[pack]; ++id) {
                passed += c.levelsPassed.at(pack).at(id);
                (void)c.levelsUnlocked.at(pack).at(id);
            }
        if (passed != c.getProgress(c.profileID())) std::abort();
        for (int p = -1; p <= 3; ++p) (void)c.getProgress(p);
        (void)c.anyLevelFinished();
        ++c.photonsEmitted;
        // A switch saves the old profile, loads and saves the next; the
        // timer's save is the same call as the plain one.
        if (switchProfile) c.setProfileID((c.profileID() + 1) % 3);
        else c.saveCookies();
    }
    damaged = false;
    {
        Cookies again(storage, clock, language, {1024, 768});
        if (damaged) std::abort();  // our own save must always read back
    }
    setTraceSink(nullptr);
    return 0;
}
