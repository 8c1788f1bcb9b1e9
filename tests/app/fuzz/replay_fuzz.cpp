// libFuzzer target: any bytes as a replay file. Parsing must never crash or
// touch memory it should not; a replay it accepts must write out as a text
// that it accepts again and that writes out the same (what --record relies
// on when it rewrites a replay).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto replay = lumora::parseReplay(text, &error);
    if (!replay) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const std::string once = lumora::formatReplay(*replay);
    const auto again = lumora::parseReplay(once, &error);
    if (!again) {
        std::fprintf(stderr, "its own output refused: %s\n", error.c_str());
        std::abort();
    }
    if (lumora::formatReplay(*again) != once) {
        std::fprintf(stderr, "the output changes when read back\n");
        std::abort();
    }
    return 0;
}
