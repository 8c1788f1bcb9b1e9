// The child of the crash-safety test: opens the progress file given on the
// command line through the real store and file storage, then saves forever,
// counting photonsEmitted up by one each time. After every save that the
// store reports done it writes the saved count as a line on stdout, so the
// parent knows what was acknowledged before it kills this process.
#include <cstdio>
#include <string>

#include "base/clock.h"
#include "base/trace.h"
#include "managers/cookies.h"
#include "managers/language.h"
#include "platform/file_storage.h"

int main(int argc, char** argv) {
    using namespace lumora;
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_loop FILE\n");
        return 2;
    }
    setTraceSink([](const std::string&) {});
    Language language;
    language.detect({"en"});
    ManualClock clock;
    FileStorage storage = FileStorage::atPath(argv[1]);
    Cookies cookies(storage, clock, language);
    for (;;) {
        ++cookies.photonsEmitted;
        // Vary the size of the text too, so a torn write would show.
        cookies.setPassed(int(cookies.photonsEmitted % Cookies::TOTAL_LEVEL_PACKS), 1,
                          cookies.photonsEmitted % 3 == 0);
        if (!cookies.saveCookies()) return 1;
        std::printf("%u\n", cookies.photonsEmitted);
        std::fflush(stdout);
    }
}
