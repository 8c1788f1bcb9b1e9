// The replay text: what parses, what is refused, and that writing and
// reading give the same run back.
#include <gtest/gtest.h>

#include "replay.h"

namespace lumora {
namespace {

TEST(ReplayFormat, ParsesHeaderEventsAndComments) {
    const char* text =
        "lumora-replay 1\n"
        "# a hand-written replay\n"
        "seed 42\nsize 800x600\nlevel 18\nsolved 0\nlevels levels\n"
        "10 down 400 300   # press\n"
        "11 move 420.5 310\n"
        "12 up 420.5 310\n"
        "13 hover 5 6 0 mouse\n"
        "20 keyup 8\n"
        "25 deactivate\n"
        "26 activate\n"
        "30 check 00000000deadbeef\n"
        "40 expect passed 0 2\n"
        "50 end\n";
    std::string error;
    auto r = parseReplay(text, &error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->seed, 42u);
    EXPECT_EQ(r->width, 800);
    EXPECT_EQ(r->height, 600);
    EXPECT_EQ(r->level, 18);
    EXPECT_EQ(r->levelDir, "levels");
    ASSERT_EQ(r->events.size(), 10u);
    EXPECT_EQ(r->events[0].touch.phase, TouchPhase::Began);
    EXPECT_EQ(r->events[0].touch.id, 1);
    EXPECT_FALSE(r->events[0].touch.mouse);
    EXPECT_FLOAT_EQ(r->events[1].touch.x, 420.5f);
    EXPECT_EQ(r->events[3].touch.id, 0);
    EXPECT_TRUE(r->events[3].touch.mouse);
    EXPECT_EQ(r->events[4].kind, ReplayEvent::Kind::KeyUp);
    EXPECT_EQ(r->events[5].kind, ReplayEvent::Kind::Deactivate);
    EXPECT_EQ(r->events[6].kind, ReplayEvent::Kind::Activate);
    EXPECT_EQ(r->events[7].check, 0xdeadbeefull);
    EXPECT_EQ(r->events[8].expect, (std::vector<std::string>{"passed", "0", "2"}));
    EXPECT_EQ(r->events[9].kind, ReplayEvent::Kind::End);
    // Written out and read back: the same text.
    auto again = parseReplay(formatReplay(*r), &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(formatReplay(*again), formatReplay(*r));
}

TEST(ReplayFormat, RefusesWhatItCannotPlay) {
    const char* bad[] = {
        "",
        "seed 1\n",
        "lumora-replay 2\n",
        "lumora-replay 1\nsize 0x600\n",
        "lumora-replay 1\nsize 800\n",
        "lumora-replay 1\n10 down 1\n",
        "lumora-replay 1\n10 down 1 2 3 finger\n",
        "lumora-replay 1\n10 jump 1 2\n",
        "lumora-replay 1\n10 down nan 2\n",
        "lumora-replay 1\n20 up 1 2\n10 down 1 2\n",
        "lumora-replay 1\n10 check xyz\n",
        "lumora-replay 1\nx10 end\n",
        "lumora-replay 1\nseed -\n",
        "lumora-replay 1\nlevel -1\n",
        "lumora-replay 1\nlevel menu\n",
    };
    for (const char* t : bad) {
        std::string error;
        EXPECT_FALSE(parseReplay(t, &error)) << t;
        EXPECT_FALSE(error.empty());
    }
}

TEST(ReplayFormat, ARunFromTheTitleScreenKeepsItsLevelLine) {
    std::string error;
    auto r = parseReplay("lumora-replay 1\nseed 3\nsize 1280x720\nlevel title\n10 expect title\n20 end\n", &error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->level, Replay::TITLE);
    EXPECT_NE(formatReplay(*r).find("\nlevel title\n"), std::string::npos);
    auto again = parseReplay(formatReplay(*r), &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->level, Replay::TITLE);
    // Without a level line a replay starts on level 0, as before.
    auto plain = parseReplay("lumora-replay 1\nseed 3\n", &error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->level, 0);
}

TEST(ReplayFormat, CheckEveryAboutOneSecond) {
    EXPECT_EQ(checkPeriod(49.2), 49u);
    EXPECT_EQ(checkPeriod(63.04), 63u);
    EXPECT_EQ(checkPeriod(0.1), 1u);
}

}  // namespace
}  // namespace lumora
