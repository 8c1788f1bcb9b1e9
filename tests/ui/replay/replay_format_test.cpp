// The replay text: what parses, what is refused, and that writing and
// reading give the same run back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "replay.h"

namespace lumora {
namespace {

// One text covers the header lines and ten kinds of event line, then the result goes through
// formatReplay and parseReplay again to show that nothing is lost on the way.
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
    // ASSERT, not EXPECT: the lines below dereference r, so a refused text must end the test here
    // and print the parser's message.
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->seed, 42u);
    EXPECT_EQ(r->width, 800);
    EXPECT_EQ(r->height, 600);
    EXPECT_EQ(r->level, 18);
    EXPECT_EQ(r->levelDir, "levels");
    // Only the lines that start with a frame number become events. Header lines and the whole-line
    // comment add none, and the comment after "down" is cut off without spoiling that line.
    ASSERT_EQ(r->events.size(), 10u);
    EXPECT_EQ(r->events[0].touch.phase, TouchPhase::Began);
    // The "down" line gives no id and no device, so this pins the defaults: touch 1, not a mouse.
    // The hover line spells out "0 mouse" and must override both.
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
    // The comparison is between two written texts, not with the input, because the input holds
    // comments and hand-chosen spacing that a writer need not reproduce.
    EXPECT_EQ(formatReplay(*again), formatReplay(*r));
}

// A wheel line carries exactly three finite numbers: x, y and the notches, which may be negative
// or fractional. One too few, one too many, or a nan in the last place refuses the whole replay.
TEST(ReplayFormat, WheelTurnsKeepPlaceAndNotches) {
    std::string error;
    auto r = parseReplay("lumora-replay 1\n10 wheel 400 300 -1\n11 wheel 12.5 7 0.25\n", &error);
    ASSERT_TRUE(r) << error;
    ASSERT_EQ(r->events.size(), 2u);
    EXPECT_EQ(r->events[0].kind, ReplayEvent::Kind::Wheel);
    EXPECT_FLOAT_EQ(r->events[0].wheel.x, 400);
    EXPECT_FLOAT_EQ(r->events[0].wheel.y, 300);
    EXPECT_FLOAT_EQ(r->events[0].wheel.notches, -1);
    EXPECT_FLOAT_EQ(r->events[1].wheel.notches, 0.25f);
    EXPECT_EQ(formatEvent(r->events[1]), "11 wheel 12.5 7 0.25");
    for (const char* bad : {"lumora-replay 1\n10 wheel 1 2\n", "lumora-replay 1\n10 wheel 1 2 nan\n",
                            "lumora-replay 1\n10 wheel 1 2 3 4\n"})
        EXPECT_FALSE(parseReplay(bad, &error)) << bad;
}

TEST(ReplayFormat, TypedTextKeepsEveryByte) {
    std::string error;
    // "Zoë 光" and a space: hex, so spaces and any byte survive the line.
    auto r = parseReplay("lumora-replay 1\n10 text 5a6fc3ab20e58589\n11 text 20\n", &error);
    ASSERT_TRUE(r) << error;
    ASSERT_EQ(r->events.size(), 2u);
    EXPECT_EQ(r->events[0].kind, ReplayEvent::Kind::Text);
    // The 16 hex digits are 8 bytes: 5a 6f are "Zo", c3 ab is one two-byte letter, 20 the space,
    // e5 85 89 one three-byte character. In this literal the space also ends the \xab escape,
    // which would otherwise swallow any hex digits after it.
    EXPECT_EQ(r->events[0].text, "Zo\xc3\xab \xe5\x85\x89");
    EXPECT_EQ(r->events[1].text, " ");
    EXPECT_EQ(formatEvent(r->events[0]), "10 text 5a6fc3ab20e58589");
    // Past the cap (the malformed ones are with the other refusals).
    EXPECT_FALSE(parseReplay("lumora-replay 1\n10 text " + std::string(2 * Replay::MAX_TEXT_BYTES + 2, 'a') + "\n", &error));
    // Two digits make a byte, so this is exactly MAX_TEXT_BYTES bytes and still accepted. The
    // refused text above is one whole byte longer; its digit count stays even, so it fails for its
    // length and not for half a byte.
    EXPECT_TRUE(parseReplay("lumora-replay 1\n10 text " + std::string(2 * Replay::MAX_TEXT_BYTES, 'a') + "\n", &error));
}

TEST(ReplayFormat, RefusesWhatItCannotPlay) {
    // After the first three entries, which fail on the version line itself, each text opens with a
    // valid version line, so the refusal comes from what follows. Several sit one step past a
    // limit: seed 18446744073709551616 is 2^64, level 160 follows the last accepted 159, and frame
    // 10000001 follows 10000000. The pair of "activate 6000000" lines is refused although a single
    // 10000000 is accepted, so the time away counts as a sum, here 12000000.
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
        // Numbers are read whole and within their bounds.
        "lumora-replay 1\nseed -1\n",
        "lumora-replay 1\nseed 18446744073709551616\n",
        "lumora-replay 1\nsize 800x600abc\n",
        "lumora-replay 1\nsize +800x600\n",
        "lumora-replay 1\nsize 800x 600\n",
        "lumora-replay 1\nlevel 160\n",
        "lumora-replay 1\nlevel 99999\n",
        "lumora-replay 1\nlevel 5x\n",
        "lumora-replay 1\nsolved yes\n",
        "lumora-replay 1\n18446744073709551615 end\n",
        "lumora-replay 1\n10000001 end\n",
        "lumora-replay 1\n10 down 1e30 2\n",
        "lumora-replay 1\n10 down 0x10 2\n",
        "lumora-replay 1\n10 down 1 inf\n",
        "lumora-replay 1\n10 down 1 2 -1\n",
        "lumora-replay 1\n10 keyup 8x\n",
        "lumora-replay 1\n10 check 0xdeadbeef\n",
        "lumora-replay 1\n10 check 10000000000000000f\n",
        "lumora-replay 1\n10 deactivate\n11 activate 18446744073709551615\n",
        "lumora-replay 1\n10 deactivate\n11 activate 6000000\n12 deactivate\n13 activate 6000000\n",
        "lumora-replay 1\n10 deactivate\n20 end\n",
        "lumora-replay 1\n10 activate\n11 deactivate\n",
        // The level folder stays inside the replay's folder.
        "lumora-replay 1\nlevels ../../../../etc\n",
        "lumora-replay 1\nlevels levels/../..\n",
        "lumora-replay 1\nlevels ..\n",
        "lumora-replay 1\nlevels /etc\n",
        // Moves: a known property, its count of numbers, finite values, a
        // step among the four.
        "lumora-replay 1\n10 part 1 colour 1 2\n",
        "lumora-replay 1\n10 part 1 angle 1\n",
        "lumora-replay 1\n10 part 1 position 1 2 3\n",
        "lumora-replay 1\n10 part 1 position 1 2 3 4 5 6\n",
        "lumora-replay 1\n10 part -1 angle 1 2\n",
        "lumora-replay 1\n10 part x angle 1 2\n",
        "lumora-replay 1\n10 part 1 angle nan 2\n",
        "lumora-replay 1\n10 part 1 size 1 inf\n",
        "lumora-replay 1\n10 part 1 size 1 1e300\n",
        "lumora-replay 1\n10 part 1 parameter 4 1 0 1\n",
        "lumora-replay 1\n10 part 1 parameter 0 1 -1 1\n",
        "lumora-replay 1\n10 part 1 parameter 0.5 1 1 1\n",
        "lumora-replay 1\n10 part 1 angle 1 2 -3\n",
        "lumora-replay 1\n10 undo 2\n",
        "lumora-replay 1\n10 text 5a6\n",     // half a byte
        "lumora-replay 1\n10 text zz\n",      // not hex
        "lumora-replay 1\n10 text\n",
        "lumora-replay 1\n10 text 41 42\n",
    };
    for (const char* t : bad) {
        // Declared inside the loop so that a message left by an earlier text cannot satisfy the
        // check that this refusal explains itself.
        std::string error;
        EXPECT_FALSE(parseReplay(t, &error)) << t;
        EXPECT_FALSE(error.empty());
    }
}

// Moves hold doubles, and the comparisons here are exact: a reader or writer that dropped even the
// last digit would fail.
TEST(ReplayFormat, MovesReadBackBitForBit) {
    const char* text =
        "lumora-replay 1\nlevel 2\n"
        "11 part 1 angle 4.1612285055881859 4.2944487652605563 3\n"
        "12 part 0 position 488.72298132211023 315.09104499793244 0.1 1e-7\n"
        "13 part 2 size 40 52.5\n"
        "14 part 3 parameter 0 16716049 2 1118719 9\n"
        "15 undo\n"
        "16 reset\n";
    std::string error;
    auto r = parseReplay(text, &error);
    ASSERT_TRUE(r) << error;
    ASSERT_EQ(r->events.size(), 6u);
    EXPECT_EQ(r->events[4].kind, ReplayEvent::Kind::Undo);
    EXPECT_EQ(r->events[5].kind, ReplayEvent::Kind::Reset);
    EXPECT_EQ(formatEvent(r->events[5]), "16 reset");
    const Move& turn = r->events[0].move;
    EXPECT_EQ(r->events[0].kind, ReplayEvent::Kind::Move);
    EXPECT_EQ(turn.part, 1);
    EXPECT_EQ(turn.property, MoveProperty::Angle);
    EXPECT_EQ(turn.from.x, 4.1612285055881859);
    // The move has its own copy of the frame, taken from the number that starts the line.
    EXPECT_EQ(turn.frame, 11u);
    // The gesture is the optional last number of a part line: 3 here, and 0 for the size line
    // below, which leaves it out.
    EXPECT_EQ(r->events[0].gesture, 3u);
    EXPECT_EQ(r->events[1].move.to.y, 1e-7);
    EXPECT_EQ(r->events[2].gesture, 0u);
    // For a parameter each end is a step followed by a value, so "0 16716049 2 1118719 9" reads as
    // step 0 with 16716049, step 2 with 1118719, gesture 9.
    EXPECT_EQ(r->events[3].move.from.step, 0);
    EXPECT_EQ(r->events[3].move.to.step, 2);
    EXPECT_EQ(r->events[3].move.to.x, 1118719);
    // Any double survives the text.
    std::mt19937_64 g(7);
    Replay made;
    for (int i = 0; i < 200; ++i) {
        ReplayEvent& e = made.events.emplace_back();
        e.frame = std::uint64_t(i);
        e.kind = ReplayEvent::Kind::Move;
        e.move.part = i % 5;
        e.move.property = MoveProperty(i % 4);
        // Must equal the event's frame, since the reader fills it from the line and whole moves
        // are compared at the end.
        e.move.frame = e.frame;
        std::uniform_real_distribution<double> d(-2000, 2000);
        // Only the fields that the property's line can carry are set: y for property 0, a step for
        // property 3, zero otherwise, or the comparison would fail on a value never written. With
        // i = 7 the property is 3, the part 2, and the step goes from 3 to 1.
        e.move.from = {d(g), i % 4 == 0 ? d(g) : 0, i % 4 == 3 ? i % 4 : 0};
        e.move.to = {d(g), i % 4 == 0 ? d(g) : 0, i % 4 == 3 ? 1 : 0};
    }
    auto back = parseReplay(formatReplay(made), &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->events.size(), made.events.size());
    for (std::size_t i = 0; i < made.events.size(); ++i) EXPECT_EQ(back->events[i].move, made.events[i].move) << i;
}

TEST(ReplayFormat, BoundsAndFoldersThatAreFine) {
    // The accepted side of the limits tested above. Two deactivates in a row are closed by one
    // activate, and "my..levels" passes because its dots are part of a name and not a parent
    // folder step.
    const char* good[] = {
        "lumora-replay 1\nlevel 159\n",
        "lumora-replay 1\nseed 18446744073709551615\n",
        "lumora-replay 1\n10000000 end\n",
        "lumora-replay 1\n10 deactivate\n11 deactivate\n12 activate 10000000\n",
        "lumora-replay 1\nlevels my..levels/v2\n",
        "lumora-replay 1\n10 down -12.5 1e3 0 mouse\n",
    };
    for (const char* t : good) {
        std::string error;
        EXPECT_TRUE(parseReplay(t, &error)) << t << error;
    }
}

TEST(ReplayFormat, TouchPositionsReadBackBitForBit) {
    // Across the screen's range and beyond, with fractions of every size.
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> screen(-64.0f, 4096.0f);
    std::uniform_int_distribution<std::uint32_t> bits(0, 0xFFFFFFFFu);
    Replay r;
    for (int i = 0; i < 20000; ++i) {
        // The kind is not set, so the test relies on a fresh event being a touch.
        ReplayEvent e;
        e.frame = std::uint64_t(i);
        e.touch.phase = TouchPhase::Moved;
        e.touch.id = 1;
        e.touch.x = screen(gen);
        // Any finite float within reach: raw bit patterns.
        float y = 0;
        // Draw again until the value is one the parser accepts: nan, infinities and anything
        // beyond MAX_POSITION are thrown away. Tiny subnormals and negative zero stay in, which an
        // even spread over a range would hardly ever produce.
        do {
            const std::uint32_t b = bits(gen);
            // Copying the bytes is the defined way to view an integer's bits as a float; a pointer
            // cast would break the aliasing rules.
            std::memcpy(&y, &b, sizeof y);
        } while (!std::isfinite(y) || std::fabs(y) > float(Replay::MAX_POSITION));
        e.touch.y = y;
        r.events.push_back(e);
    }
    std::string error;
    auto back = parseReplay(formatReplay(r), &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->events.size(), r.events.size());
    // Mismatches are counted and checked once, so a broken writer gives one failure with a number
    // instead of up to 20000.
    int differ = 0;
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        const float in[2] = {r.events[i].touch.x, r.events[i].touch.y};
        const float out[2] = {back->events[i].touch.x, back->events[i].touch.y};
        // Compares bytes because == treats 0 and -0 as equal and would miss a lost sign. The bool
        // adds 1 for each event that differs.
        differ += std::memcmp(in, out, sizeof in) != 0;
    }
    EXPECT_EQ(differ, 0);
}

TEST(ReplayFormat, ARunFromTheTitleScreenKeepsItsLevelLine) {
    std::string error;
    auto r = parseReplay("lumora-replay 1\nseed 3\nsize 1280x720\nlevel title\n10 expect title\n20 end\n", &error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->level, Replay::TITLE);
    // The newlines on both sides make this match a whole line, so the word itself must be written
    // and not a number standing for TITLE.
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
    // The period never drops below one frame, even where the rate alone would give 0.
    EXPECT_EQ(checkPeriod(0.1), 1u);
}

}  // namespace
}  // namespace lumora
