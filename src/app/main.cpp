// lumora: parse the command line, then hand over to the entry object.
#include <cstdio>
#include <string>
#include <vector>

#include "launch_options.h"
#include "main_app.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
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
    lumora::Main game(*options);
    return game.run();
}
