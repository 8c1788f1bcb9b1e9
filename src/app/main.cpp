// lumora: parse the command line, then hand over to the entry object.
#include <cstdio>
#include <string>
#include <vector>

#include "launch_options.h"
#include "main_app.h"
#include "platform/file_storage.h"
#include "platform/web_page.h"

int main(int argc, char** argv) {
    lumora::ignoreFileSizeSignal();
    std::vector<std::string> args(argv + 1, argv + argc);
    // In a browser the page's address is the command line.
    if (lumora::inBrowser()) {
        args = lumora::launchArgsFromQuery(lumora::pageQuery());
        // A share link carries its level in the fragment: "#l=2...".
        const std::string fragment = lumora::pageFragment();
        if (fragment.rfind("#l=", 0) == 0) {
            args.push_back("--link");
            args.push_back(fragment.substr(1));
        }
    }
    std::string error;
    auto options = lumora::parseLaunchOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "lumora: %s\n%s", error.c_str(), lumora::launchUsage().c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", lumora::launchHelp().c_str());
        return 0;
    }
    if (options->version) {
        std::printf("%s", lumora::launchVersion().c_str());
        return 0;
    }
    if (lumora::inBrowser()) {
        // The browser takes the loop over and drops this stack frame: the
        // game lives on the heap for the life of the page.
        static lumora::Main* game = new lumora::Main(*options);
        const int rc = game->run();
        // A replay runs to its end inside run(); the test reads this line.
        if (!options->replay.empty())
            std::printf("lumora: replay %s %s (%d)\n", options->replay.c_str(), rc == 0 ? "verified" : "failed", rc);
        return rc;
    }
    lumora::Main game(*options);
    return game.run();
}
