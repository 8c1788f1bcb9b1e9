// The game's command line.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "launch_options.h"
#include "platform/web_page.h"

namespace lumora {
namespace {

// Pins the command line down from three sides: what the parser accepts and refuses, how a web
// page's query string turns into the same kind of argument list, and whether help and man page
// name what the parser takes. The tests reach the parser through parse, which passes on a list
// without a program name and gets back filled options or nothing. Query results are fed into parse
// again, so both sides have to agree on what is valid. The last two tests form a chain: options
// are looked up in launchHelp, whose own lines are then looked up in the man page.
std::optional<LaunchOptions> parse(std::vector<std::string> args, std::string* error = nullptr) {
    return parseLaunchOptions(args, error);
}

TEST(LaunchOptions, NoArgumentsOpenTheTitleScreenInAWindow) {
    auto o = parse({});
    ASSERT_TRUE(o);
    // level reads 0 here and after "--level 0" alike, so levelGiven is what tells the two starts
    // apart.
    EXPECT_FALSE(o->levelGiven);
    EXPECT_EQ(o->level, 0);
    EXPECT_FALSE(o->solved);
    EXPECT_TRUE(o->screenshot.empty());
    EXPECT_FALSE(o->seed);
    EXPECT_EQ(o->width, 1024);
    EXPECT_EQ(o->height, 768);
}

TEST(LaunchOptions, EveryOptionTakesItsValue) {
    auto o = parse({"--level", "42", "--solved", "--size", "1920x1080", "--seed", "7", "--screenshot", "a.png",
                    "--frames", "246"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->level, 42);
    EXPECT_TRUE(o->levelGiven);
    EXPECT_TRUE(o->solved);
    EXPECT_EQ(o->width, 1920);
    EXPECT_EQ(o->height, 1080);
    EXPECT_TRUE(o->sizeGiven);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->screenshot, "a.png");
    EXPECT_EQ(o->frames, 246);
    auto f = parse({"--level-file", "my.json"});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->levelFile, "my.json");
    // A level file counts as a level being given, although no number was named.
    EXPECT_TRUE(f->levelGiven);
    auto r = parse({"--replay", "run.txt", "--verify", "--draw-every-frame", "--screenshot-at", "90:a.png"});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->replay, "run.txt");
    EXPECT_TRUE(r->verify);
    EXPECT_TRUE(r->drawEveryFrame);
    ASSERT_EQ(r->screenshotsAt.size(), 1u);
    EXPECT_EQ(r->screenshotsAt[0].first, 90u);
    EXPECT_FALSE(parse({"--replay", "run.txt", "--verify"})->drawEveryFrame);
    // Level 0 asked for is a level, not the title screen.
    auto zero = parse({"--level", "0"});
    ASSERT_TRUE(zero);
    EXPECT_TRUE(zero->levelGiven);
    auto walk = parse({"--walk-levels", "2.5"});
    ASSERT_TRUE(walk);
    EXPECT_TRUE(walk->walk);
    EXPECT_DOUBLE_EQ(walk->walkMinutes, 2.5);
    // Walking the levels is a mode of its own and does not pass for a chosen level.
    EXPECT_FALSE(walk->levelGiven);
}

TEST(LaunchOptions, ThePageAddressIsACommandLine) {
    struct Case {
        const char* query;
        std::vector<std::string> args;
    };
    // The vectors are compared in order, and that order does not follow the query:
    // "?seed=77&level=3" has to give --level before --seed. A replay is taken as a bare file name,
    // which gains the /replays/ folder and --verify; a value with a path in it, or "..", yields no
    // arguments at all.
    const Case cases[] = {
        {"", {}},
        {"?", {}},
        {"?level=11&solved=1", {"--level", "11", "--solved"}},
        {"?seed=77&level=3&lang=_de", {"--level", "3", "--seed", "77", "--lang", "_de"}},
        {"?solved=0&level=2", {"--level", "2"}},
        {"?solved", {"--solved"}},
        {"?level=%31%32", {"--level", "12"}},
        {"?levelx=4&xlevel=5", {}},
        // What the parser would refuse is left out; the rest still counts.
        {"?level=abc", {}},
        {"?level=999&seed=4", {"--seed", "4"}},
        {"?level=-1", {}},
        {"?seed=abc&level=7", {"--level", "7"}},
        {"?seed=-3", {}},
        {"?lang=_xx", {}},
        {"?lang=de", {}},
        {"?lang=", {}},
        {"?lang=_ch", {"--lang", "_ch"}},
        {"?replay=solve_level2.txt", {"--replay", "/replays/solve_level2.txt", "--verify"}},
        {"?replay=../saves/x.json", {}},
        {"?replay=..", {}},
        {"?replay=", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(launchArgsFromQuery(c.query), c.args) << c.query;
        // Whatever survives the translation has to parse, so a mistyped page address drops an
        // option but still starts the game.
        EXPECT_TRUE(parse(launchArgsFromQuery(c.query))) << c.query;
    }
    std::string error;
    // The same value that the query drops in silence is an error with a message when it comes from
    // the command line.
    EXPECT_FALSE(parse({"--lang", "_xx"}, &error));
    EXPECT_NE(error.find("--lang"), std::string::npos) << error;
    auto o = parse(launchArgsFromQuery("?level=11&solved=1&seed=5"));
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->levelGiven && o->solved);
    EXPECT_EQ(o->level, 11);
    EXPECT_EQ(o->seed, 5u);
}

TEST(LaunchOptions, QueryValuesAreDecodedAndMissingKeysAreNot) {
    EXPECT_EQ(queryValue("?lang=_de&x=a%20b+c", "x"), "a b c");
    EXPECT_EQ(queryValue("lang=_de", "lang"), "_de");
    // A key without "=" and a key with nothing after it both count as present with an empty value.
    // That differs from the absent key further down, which gives no value at all.
    EXPECT_EQ(queryValue("?a&b=", "a"), "");
    EXPECT_EQ(queryValue("?a&b=", "b"), "");
    EXPECT_EQ(queryValue("?a=1&a=2", "a"), "1");
    EXPECT_EQ(queryValue("?x=%zz%4", "x"), "%zz%4");  // broken escapes stay as they are
    EXPECT_FALSE(queryValue("?a=1", "b"));
    // An empty key finds nothing, even where the query has a pair with an empty name.
    EXPECT_FALSE(queryValue("?=1", ""));
    EXPECT_FALSE(queryValue("", "a"));
}

TEST(LaunchOptions, FullScreenOrWindowIsAskedForOrLeftAsSaved) {
    const struct {
        std::vector<std::string> args;
        std::optional<bool> fullscreen;
    } cases[] = {
        {{}, std::nullopt},
        {{"-f"}, true},
        {{"--fullscreen"}, true},
        {{"-w"}, false},
        {{"--windowed"}, false},
        {{"-f", "--windowed"}, false},  // the later one wins
        {{"-w", "--size", "800x600", "-f"}, true},
    };
    for (const auto& c : cases) {
        auto o = parse(c.args);
        ASSERT_TRUE(o);
        // Compares the optionals themselves, since "not asked for" and "windowed" would both look
        // false in a plain truth test.
        EXPECT_EQ(o->fullscreen, c.fullscreen) << testing::PrintToString(c.args);
    }
}

TEST(LaunchOptions, BadValuesAreRefusedWithTheirName) {
    // Besides missing values and plain nonsense, the rows hold near misses. "7x" and "10x" start
    // like valid values, so reading just the leading digits would let them through. "nan" compares
    // false with every bound, so a bare "less than zero" check would not catch it. The long frame
    // number is the largest unsigned 64-bit value, where adding one wraps to 0.
    const std::vector<std::vector<std::string>> bad = {
        {"--level"}, {"--level", "x"}, {"--level", "-1"}, {"--size", "100"}, {"--size", "0x10"},
        {"--size", "10x"}, {"--seed", "abc"}, {"--frames", "0"}, {"--screenshot"}, {"--bogus"},
        {"--size", "99999x10"}, {"--level", "160"}, {"--level", "99999"}, {"--level", "7x"},
        {"--screenshot-at", "18446744073709551615:a.png"},
        {"--walk-levels"}, {"--walk-levels", "-1"}, {"--walk-levels", "nan"}, {"--moves"},
    };
    for (const auto& args : bad) {
        // Declared inside the loop so that a message left by an earlier row cannot satisfy the
        // check for this one.
        std::string error;
        EXPECT_FALSE(parse(args, &error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    parse({"--bogus"}, &error);
    EXPECT_NE(error.find("--bogus"), std::string::npos);
    // Past the last level: the message gives the range.
    EXPECT_FALSE(parse({"--level", "160"}, &error));
    // The string still held the --bogus message before this parse, so finding the range also shows
    // that a new error replaces the old text.
    EXPECT_NE(error.find("0 to 159"), std::string::npos) << error;
    EXPECT_TRUE(parse({"--level", "159"}));
}

// The display demo is a program of its own (lumora-display-demo); the game
// knows no such option.
TEST(LaunchOptions, TheDisplayDemoIsNotPartOfTheGame) {
    std::string error;
    EXPECT_FALSE(parse({"--display-demo"}, &error));
    EXPECT_NE(error.find("--display-demo"), std::string::npos) << error;
}

}  // namespace
}  // namespace lumora

namespace lumora {
namespace {

// Every option the parser takes is in --help, and so are the keys and the
// environment variables a player or packager may need.
TEST(LaunchOptions, HelpListsEveryOptionKeyAndVariable) {
    const std::string help = launchHelp();
    // Each row is a complete command line that has to parse, hence the sample values. --moves
    // comes with --record because it is refused on its own.
    const std::vector<std::vector<std::string>> options = {
        {"--level", "3"}, {"--level-file", "a.json"}, {"--solved"}, {"--size", "800x600"}, {"--seed", "1"},
        {"--screenshot", "a.png"}, {"--frames", "2"}, {"--record", "r.txt"}, {"--replay", "r.txt"},
        {"--verify"}, {"--draw-every-frame"}, {"--screenshot-at", "5:a.png"}, {"--verbose"}, {"--version"},
        {"--help"}, {"-h"}, {"--walk-levels", "1"}, {"--symbols"}, {"--fullscreen"}, {"-f"}, {"--windowed"},
        {"-w"}, {"--record", "r.txt", "--moves"},
    };
    for (const auto& args : options) {
        EXPECT_TRUE(parse(args)) << args[0];
        // Picks the name to look for: the last word if it starts with a dash, otherwise the first.
        // {"--level", "3"} looks for --level, while {"--record", "r.txt", "--moves"} looks for
        // --moves.
        EXPECT_NE(help.find(args.back()[0] == '-' ? args.back() : args[0]), std::string::npos) << args.back();
    }
    EXPECT_TRUE(parse({"--replay", "r.txt", "--record", "m.txt", "--moves"})->recordMoves);
    for (const char* s : {"F11", "Alt+Enter", "Escape", "Backspace", "LUMORA_DATA_DIR", "LUMORA_DATA_HOME",
                          "LUMORA_NO_METRICS", "LUMORA_TRACE", "SDL_VIDEODRIVER"})
        EXPECT_NE(help.find(s), std::string::npos) << s;
    auto v = parse({"--version", "--verbose"});
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->version);
    EXPECT_TRUE(v->verbose);
    // rfind with start position 0 can match at the very beginning only, which makes this a prefix
    // test.
    EXPECT_EQ(launchVersion().rfind("lumora ", 0), 0u);
}

}  // namespace
}  // namespace lumora

namespace lumora {
namespace {

// The man page without its markup: "\-\-level" reads "--level", "\fBx\fR" reads "x".
std::string manPageText() {
    // If the file cannot be opened, nothing is copied and the result is an empty string, which the
    // caller checks for first.
    std::ifstream in(LUMORA_TEST_MANPAGE);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string t = std::regex_replace(ss.str(), std::regex(R"(\\f[BIRP])"), "");
    t = std::regex_replace(t, std::regex(R"(\\-)"), "-");
    return t;
}

// Every option, key and variable that --help names is in the man page too.
TEST(LaunchOptions, TheManPageListsWhatHelpLists) {
    const std::string man = manPageText();
    ASSERT_FALSE(man.empty()) << LUMORA_TEST_MANPAGE;
    std::istringstream help(launchHelp());
    std::string section;
    int checked = 0;
    const std::regex optionName(R"(--?[a-z][a-z-]*)"), keyName(R"([^,/]+)");
    for (std::string line; std::getline(help, line);) {
        // A line that starts in the first column is a heading and switches the section. Blank
        // lines fall through and are dropped by the pattern below.
        if (!line.empty() && line[0] != ' ') {
            section = line;
            continue;
        }
        // "  NAME[, NAME] [VALUE]   what it does": the left column.
        std::smatch m;
        // Captures from the third column up to the first gap of two or more spaces, so "  -f,
        // --fullscreen   text" gives "-f, --fullscreen". Lines indented deeper, such as continued
        // descriptions, do not match and are skipped.
        if (!std::regex_search(line, m, std::regex(R"(^  (\S.*?)\s{2,}\S)"))) continue;
        std::string left = m[1];
        if (section == "Options:") {
            // The iterator refers to both left and optionName, so neither may be a temporary.
            // Value words carry no leading dash and are passed over.
            for (std::sregex_iterator it(left.begin(), left.end(), optionName), end; it != end;
                 ++it, ++checked)
                EXPECT_NE(man.find(it->str()), std::string::npos) << it->str();
        } else if (section == "Keys:") {
            // "E / Q", "Tab / Shift+Tab", "F11, Alt+Enter", "Shift (held)"
            left = std::regex_replace(left, std::regex(R"( \(.*\))"), "");
            // Splits at commas and slashes: "E / Q" gives "E " and " Q", which are trimmed before
            // the search.
            for (std::sregex_iterator it(left.begin(), left.end(), keyName), end; it != end; ++it) {
                std::string key = std::regex_replace(it->str(), std::regex(R"(^\s+|\s+$)"), "");
                if (key.empty()) continue;
                EXPECT_NE(man.find(key), std::string::npos) << key;
                ++checked;
            }
        } else if (section == "Environment:") {
            // Cuts a sample value off the name; without "=" find returns npos and substr keeps the
            // whole text.
            const std::string name = left.substr(0, left.find('='));
            EXPECT_NE(man.find(name), std::string::npos) << name;
            ++checked;
        }
    }
    // Keeps the test from passing on nothing: if the headings or the column layout of the help
    // changed, the loop would skip the lines and no lookup would fail.
    EXPECT_GT(checked, 30);
}

}  // namespace
}  // namespace lumora
