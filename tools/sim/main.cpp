// lumora-sim: runs a level headless; see usage().
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "sim_run.h"

// Checks the arguments, reads the whole level file into memory, hands the text to run and prints
// the report as JSON or as a summary. Help is looked for first, so it wins even beside bad
// options. Results go to stdout and errors to stderr; the exit code is 2 for bad arguments and 3
// for an unreadable file or a failed run.
int main(int argc, char** argv) {
    using namespace lumora::sim;
    Options opt;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::cout << usage();
            return 0;
        }
    }
    const std::string err = parseArgs(std::vector<std::string>(argv + 1, argv + argc), opt);
    if (!err.empty()) {
        std::cerr << "lumora-sim: " << err << "\n" << usage();
        return 2;
    }
    std::error_code ec;
    std::ifstream in;
    // On some platforms a directory opens like a file, so it is left unopened and reported as
    // unreadable below.
    if (!std::filesystem::is_directory(opt.level, ec)) in.open(opt.level, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        std::cerr << "lumora-sim: cannot read " << opt.level << "\n";
        return 3;
    }
    nlohmann::ordered_json report;
    try {
        report = run(opt, text.str());
    } catch (const std::exception& e) {
        std::cerr << "lumora-sim: " << opt.level << ": " << e.what() << "\n";
        return 3;
    }
    if (opt.json)
        std::cout << report.dump() << "\n";
    else
        std::cout << summary(report, opt.level);
    return 0;
}
