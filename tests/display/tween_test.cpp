// Easing curves, tweens (delay, repeat, reverse, callbacks), delayed calls and the juggler.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/display_image.h"
#include "display/juggler.h"
#include "display/stage.h"

namespace lumora {
namespace {

// Expected curve heights at progress 0.25, 0.5 and 0.75. The name is both the key for the registry
// and the suffix of the generated test, so it must be unique and made of characters that are valid
// in a test name.
struct CurveCase {
    const char* name;
    double quarter, half, threeQuarters;
};

class Easing : public ::testing::TestWithParam<CurveCase> {};

// Both ends are held to 1e-12 so that a tween starts and lands on its values, while inner points
// get 1e-6. For instance easeIn at 0.25 is 0.25 cubed = 0.015625, and easeInOut there is half of
// easeIn at 0.5, 0.125 / 2 = 0.0625.
TEST_P(Easing, EndsAndInnerPoints) {
    const CurveCase& c = GetParam();
    const Transition& f = Transitions::get(c.name);
    EXPECT_NEAR(f(0), 0, 1e-12);
    EXPECT_NEAR(f(1), 1, 1e-12);
    EXPECT_NEAR(f(0.25), c.quarter, 1e-6);
    EXPECT_NEAR(f(0.5), c.half, 1e-6);
    EXPECT_NEAR(f(0.75), c.threeQuarters, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, Easing,
    ::testing::Values(CurveCase{"linear", 0.25, 0.5, 0.75},
                      CurveCase{"easeIn", 0.015625, 0.125, 0.421875},
                      CurveCase{"easeOut", 0.578125, 0.875, 0.984375},
                      CurveCase{"easeInOut", 0.0625, 0.5, 0.9375},
                      CurveCase{"easeOutIn", 0.4375, 0.5, 0.5625},
                      // back: dips below 0 before it goes
                      CurveCase{"easeInBack", -0.0641365625, -0.0876975, 0.1825903125},
                      // elastic: overshoots 1 and settles
                      CurveCase{"easeOutElastic", 0.9116116524, 1.015625, 1.0055242717}),
    [](const auto& info) { return std::string(info.param.name); });

// The quarter points miss the extremes: they reach only -0.0877 and 1.0156. The curves are
// therefore scanned in 101 steps, with start values that the first real samples are sure to
// replace.
TEST(Easing, BackAndElasticLeaveTheRange) {
    double minBack = 1, maxElastic = 0;
    for (int i = 0; i <= 100; ++i) {
        minBack = std::min(minBack, Transitions::easeInBack(i / 100.0));
        maxElastic = std::max(maxElastic, Transitions::easeOutElastic(i / 100.0));
    }
    EXPECT_LT(minBack, -0.09);
    EXPECT_GT(maxElastic, 1.3);
}

// The order matters: the name has to be unknown for the first check and is registered further
// down. After that a tween can ask for it by name like a built-in curve.
TEST(Easing, RegistryTakesTheGamesOwnAndRejectsUnknownNames) {
    EXPECT_THROW(Transitions::get("easeInOutCubic"), std::invalid_argument);
    try {
        Transitions::get("wobble");
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid transition: wobble");
    }
    Transitions::registerTransition("easeInOutCubic", [](double r) {
        return r < 0.5 ? 4 * r * r * r : 1 - std::pow(-2 * r + 2, 3) / 2;
    });
    EXPECT_TRUE(Transitions::has("easeInOutCubic"));
    EXPECT_NEAR(Transitions::get("easeInOutCubic")(0.25), 0.0625, 1e-12);
    Juggler j;
    double v = 0;
    auto t = j.tween(&v, 1, "easeInOutCubic");
    // At a quarter of the time the curve gives 4 * 0.25^3 = 0.0625, and 0.0625 of the way from 0
    // to 8 is 0.5.
    t->animate(v, 8);
    j.advanceTime(0.25);
    EXPECT_NEAR(v, 0.5, 1e-9);
}

// Logs a tween's callbacks in the order they come. The callbacks hold a pointer to this object, so
// it must stay in place for as long as the tween can still advance.
struct Recorder {
    std::vector<std::string> log;
    void wire(Tween& t) {
        t.onStart = [this] { log.push_back("start"); };
        t.onRepeat = [this] { log.push_back("repeat"); };
        t.onComplete = [this] { log.push_back("complete"); };
    }
};

TEST(TweenRun, GoesFromTheValueAtFirstAdvanceToTheEnd) {
    Juggler j;
    double x = 0;
    auto t = j.tween(&x, 1.0);
    t->animate(x, 10);
    Recorder r;
    r.wire(*t);
    x = 2;  // changed after the tween was made: the tween starts from here
    // Halfway from 2 to 10 is 6. A start value read when animate was called would have given 5.
    j.advanceTime(0.5);
    EXPECT_NEAR(x, 6, 1e-9);
    EXPECT_EQ(r.log, (std::vector<std::string>{"start"}));
    j.advanceTime(0.75);  // overshoot lands on the end value exactly
    EXPECT_EQ(x, 10);
    EXPECT_EQ(r.log, (std::vector<std::string>{"start", "complete"}));
    EXPECT_TRUE(t->isComplete());
    // A finished tween leaves the juggler by itself although the test still holds a pointer to it,
    // so the later advance has no effect on x.
    EXPECT_FALSE(j.contains(t.get()));
    j.advanceTime(1);
    EXPECT_EQ(x, 10);
}

TEST(TweenRun, DelayHoldsStartAndValues) {
    Juggler j;
    double x = 1;
    auto t = j.tween(&x, 1.0);
    t->animate(x, 3);
    t->delay = 0.5;
    Recorder r;
    r.wire(*t);
    j.advanceTime(0.3);
    EXPECT_EQ(x, 1);
    EXPECT_TRUE(r.log.empty());
    x = 2;  // still counts: the start is read when the delay is over
    j.advanceTime(0.45);  // 0.25 s into the motion
    EXPECT_EQ(r.log, (std::vector<std::string>{"start"}));
    // A quarter of the way from 2 to 3. Had the start been read before the delay was over, it
    // would be 1.5.
    EXPECT_NEAR(x, 2.25, 1e-9);
}

TEST(TweenRun, RepeatsWithReverseEveryOtherCycle) {
    Juggler j;
    double x = 0;
    auto t = j.tween(&x, 1.0);
    t->animate(x, 10);
    // The count is the total number of cycles, not the extra ones: three cycles give two repeat
    // callbacks, and the end of the last gives complete instead.
    t->repeatCount = 3;
    t->reverse = true;
    Recorder r;
    r.wire(*t);
    j.advanceTime(0.25);
    EXPECT_NEAR(x, 2.5, 1e-9);
    j.advanceTime(1.0);  // second cycle runs backwards
    EXPECT_NEAR(x, 7.5, 1e-9);
    j.advanceTime(1.0);  // third forwards again
    EXPECT_NEAR(x, 2.5, 1e-9);
    // Cycles are numbered from 0, so the third one is 2.
    EXPECT_EQ(t->currentCycle(), 2);
    j.advanceTime(0.75);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(r.log, (std::vector<std::string>{"start", "repeat", "repeat", "complete"}));
}

TEST(TweenRun, OneBigStepCarriesOverIntoLaterCycles) {
    Juggler j;
    double x = 0;
    auto t = j.tween(&x, 1.0);
    t->animate(x, 10);
    t->repeatCount = 2;
    t->reverse = true;
    Recorder r;
    r.wire(*t);
    // The first cycle uses 1.0 s and the other 0.5 s goes to the reversed one, halfway down from
    // 10. The repeat callback still comes although no frame ended on the boundary.
    j.advanceTime(1.5);
    EXPECT_NEAR(x, 5, 1e-9);
    EXPECT_EQ(r.log, (std::vector<std::string>{"start", "repeat"}));
    j.advanceTime(5);
    EXPECT_EQ(x, 0);  // a reversed last cycle ends at the start value
    EXPECT_EQ(r.log.back(), "complete");
}

TEST(TweenRun, FramesThatDoNotAddUpExactlyStillEndCycles) {
    // 0.1 s cycles advanced by frames of 1/60 s and by one long step whose
    // leftovers are not exact in binary: every cycle must still end.
    for (double frame : {1.0 / 60, 1.0 / 3, 1.0}) {
        Juggler j;
        double x = 0;
        int repeats = 0;
        auto t = j.tween(&x, 0.1);
        t->animate(x, 1);
        t->delay = 0.3;
        // Endless, so the tween is still there at the end of the 3 s for each frame length.
        t->repeatCount = 0;
        t->onRepeat = [&] { ++repeats; };
        double total = 0;
        // The small margin keeps a sum that falls just short of 3.0 from adding one more frame.
        while (total < 3.0 - 1e-9) {
            j.advanceTime(frame);
            total += frame;
        }
        // 3.0 s less the 0.3 s delay leaves 2.7 s, which is 27 cycles of 0.1 s. One either way is
        // allowed because rounding decides on which side of the last step the final end falls.
        EXPECT_NEAR(repeats, 27, 1) << frame;
    }
}

TEST(TweenRun, RepeatDelayPausesBetweenCycles) {
    Juggler j;
    double x = 0;
    auto t = j.tween(&x, 1.0);
    t->animate(x, 10);
    t->repeatCount = 2;
    t->repeatDelay = 0.5;
    // Landing right on the end of a cycle must show the end value, not jump to the start value of
    // the next cycle.
    j.advanceTime(1.0);
    EXPECT_EQ(x, 10);
    j.advanceTime(0.4);  // pausing: the value stays at the end
    EXPECT_EQ(x, 10);
    j.advanceTime(0.35);  // 0.25 into the second cycle, from the start again
    EXPECT_NEAR(x, 2.5, 1e-9);
}

TEST(TweenRun, ZeroRepeatCountRunsForever) {
    Juggler j;
    double x = 0;
    int repeats = 0;
    auto t = j.tween(&x, 0.2);
    t->animate(x, 1);
    t->repeatCount = 0;
    t->reverse = true;
    t->onRepeat = [&] { ++repeats; };
    // 500 frames of 0.1 s are 50 s, or 250 cycles of 0.2 s, each ending in a repeat because there
    // is no last cycle.
    for (int i = 0; i < 500; ++i) j.advanceTime(0.1);
    EXPECT_TRUE(j.contains(t.get()));
    EXPECT_EQ(repeats, 250);
    EXPECT_NEAR(x, 0, 1e-9);  // after an even number of cycles
}

TEST(TweenRun, AccessorsFloatsRoundingAndUpdates) {
    Juggler j;
    float f = 0;
    double stored = 0;
    int updates = 0;
    // A tween may have no target. It can drive several values at once, here a float by reference
    // and a double through a getter and setter, and still reports one update per advance.
    auto t = j.tween(nullptr, 1.0);
    t->animate(f, 1);
    t->animate([&] { return stored; }, [&](double v) { stored = v; }, 100);
    t->onUpdate = [&] { ++updates; };
    j.advanceTime(0.5);
    EXPECT_FLOAT_EQ(f, 0.5f);
    EXPECT_DOUBLE_EQ(stored, 50);
    EXPECT_EQ(updates, 1);
    double px = 0;
    auto r = j.tween(&px, 1.0);
    r->animate(px, 10);
    // 0.33 of the way to 10 is 3.3, which is written as 3. The comparison can be exact because the
    // value is a whole number.
    r->roundToInt = true;
    j.advanceTime(0.33);
    EXPECT_EQ(px, 3);
}

TEST(TweenRun, NextTweenFollowsInTheSameJuggler) {
    Juggler j;
    double x = 0;
    auto first = j.tween(&x, 1.0);
    first->animate(x, 1);
    auto second = std::make_shared<Tween>(&x, 1.0);
    second->animate(x, 0);
    // The second tween is not added by hand: the juggler takes it in when the first completes. It
    // was made while x was 0, its own end value, so x can only run from 1 down to 0.5 if its start
    // is read after the first has ended.
    first->nextTween = second;
    j.advanceTime(1.0);
    EXPECT_TRUE(j.contains(second.get()));
    j.advanceTime(0.5);
    EXPECT_NEAR(x, 0.5, 1e-9);
}

TEST(JugglerRun, RemoveTweensCancelsOnlyThatTargetsTweens) {
    Juggler j;
    double a = 0, b = 0;
    int calls = 0;
    auto ta1 = j.tween(&a, 1);
    ta1->animate(a, 1);
    auto ta2 = j.tween(&a, 1);
    ta2->animate(a, 5);
    auto tb = j.tween(&b, 1);
    tb->animate(b, 1);
    j.delayCall([&] { ++calls; }, 0.5);
    // Two tweens share the target a, and both must go. The tween of b and the delayed call, which
    // has no such target, carry on and are both seen working at 0.5 s.
    EXPECT_TRUE(j.containsTweens(&a));
    j.removeTweens(&a);
    EXPECT_FALSE(j.containsTweens(&a));
    j.advanceTime(0.5);
    EXPECT_EQ(a, 0);
    EXPECT_NEAR(b, 0.5, 1e-9);
    EXPECT_EQ(calls, 1);
}

TEST(JugglerRun, ADeadDisplayObjectTakesItsTweensWithIt) {
    Juggler j;
    auto q = std::make_shared<DisplayQuad>(10, 10);
    auto t = j.tween(q.get(), 1);
    t->fadeTo(*q, 0);
    j.advanceTime(0.1);
    q.reset();  // the tween writes q->alpha: it must go first
    // The test still holds the tween, so the juggler is empty because it dropped the tween when
    // the quad died, not because the tween itself was gone.
    EXPECT_EQ(j.size(), 0u);
    j.advanceTime(0.5);  // and nothing writes into freed memory
}

// A screen class with another base first: its `this` is not the address of
// its DisplayObject part, and its tweens must still die with it.
struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
struct Screen : Listener, Sprite {
    double fade = 1;
    // The tween keeps writing to fade, a member of this very object, so it must not outlive it.
    void hide(Juggler& j) { j.tween(this, 1)->animate(fade, 0); }
};

TEST(JugglerRun, TweensOfASubclassDieWithItWhateverItsBases) {
    Juggler j;
    auto s = std::make_shared<Screen>();
    s->hide(j);
    // The lookup gets the same Screen pointer that hide passed as the target, so both calls have
    // to arrive at the same identity for the object.
    EXPECT_TRUE(j.containsTweens(s.get()));
    j.advanceTime(0.5);
    EXPECT_NEAR(s->fade, 0.5, 1e-9);
    s.reset();
    EXPECT_EQ(j.size(), 0u);
    j.advanceTime(0.5);
}

TEST(JugglerRun, ATargetKilledByItsOwnTweensCallbackIsNotWrittenAgain) {
    Juggler j;
    auto q = std::make_shared<DisplayQuad>(10, 10);
    auto t = j.tween(q.get(), 0.1);
    t->fadeTo(*q, 0);
    t->repeatCount = 0;
    int repeats = 0;
    // The quad dies while its tween is in the middle of an advance. The tween has to notice this
    // as soon as the callback returns, since the time left in the frame would otherwise carry it
    // into the next cycle and write alpha again.
    t->onRepeat = [&] {
        ++repeats;
        q.reset();  // e.g. a screen destroying itself at the end of a pulse
    };
    j.advanceTime(1.0);  // ten cycles' worth in one frame: must stop at the first repeat
    EXPECT_EQ(repeats, 1);
    EXPECT_EQ(j.size(), 0u);
}

TEST(DelayedCalls, ACallThatCancelsItselfStopsRepeating) {
    Juggler j;
    int n = 0;
    // Declared ahead of the lambda, which captures it by reference and so reads the pointer at the
    // time of the call, after the assignment. One second would otherwise hold about ten calls.
    DelayedCallPtr c;
    c = j.repeatCall([&] {
        ++n;
        j.remove(c.get());
    }, 0.1);
    j.advanceTime(1.0);
    EXPECT_EQ(n, 1);
}

TEST(JugglerRun, ObjectsAddedWhileAdvancingStartNextTime) {
    Juggler j;
    std::vector<std::string> log;
    j.delayCall([&] {
        log.push_back("outer");
        // Even with no delay the inner call waits for the next advance, however much of the
        // current frame is left.
        j.delayCall([&] { log.push_back("inner"); }, 0);
    }, 0.1);
    j.advanceTime(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
    j.advanceTime(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
}

TEST(JugglerRun, AnimatableRemovedByAnotherDuringAdvanceDoesNotRun) {
    Juggler j;
    int later = 0;
    DelayedCallPtr second;
    // Both calls are due in the same frame, and the one added first runs first. Removal must
    // therefore take effect at once, not after the pass over all objects.
    j.delayCall([&] { j.remove(second.get()); }, 0.1);
    second = j.delayCall([&] { ++later; }, 0.1);
    j.advanceTime(0.2);
    EXPECT_EQ(later, 0);
}

TEST(DelayedCalls, FireAfterTheirDelayAndRepeat) {
    Juggler j;
    int once = 0, thrice = 0, forever = 0;
    j.delayCall([&] { ++once; }, 0.5);
    auto r3 = j.repeatCall([&] { ++thrice; }, 0.25, 3);
    auto rf = j.repeatCall([&] { ++forever; }, 0.125);
    j.advanceTime(0.4);
    EXPECT_EQ(once, 0);
    EXPECT_EQ(thrice, 1);
    j.advanceTime(0.1);
    EXPECT_EQ(once, 1);
    // The time is now 2.5 s. The endless call has come due 2.5 / 0.125 = 20 times and catches up
    // on all of them, while the other stops at its count of 3 and leaves the juggler.
    j.advanceTime(2.0);  // one long frame fires the missed repeats
    EXPECT_EQ(once, 1);
    EXPECT_EQ(thrice, 3);
    EXPECT_EQ(forever, 20);
    EXPECT_FALSE(j.contains(r3.get()));
    j.remove(rf.get());
    j.advanceTime(1);
    EXPECT_EQ(forever, 20);
}

// Catching up on missed repeats would never finish with a zero interval, because a call would use
// up none of the frame's time.
TEST(DelayedCalls, ZeroDelayFiresOnTheNextAdvance) {
    Juggler j;
    int n = 0;
    j.repeatCall([&] { ++n; }, 0, 0);  // endless with no interval: once per frame, never a hang
    j.advanceTime(0.016);
    j.advanceTime(0.016);
    EXPECT_EQ(n, 2);
}

TEST(DelayedCalls, TimeScaleAndNestedJugglers) {
    Juggler outer;
    auto inner = std::make_shared<Juggler>();
    outer.add(inner);
    int n = 0;
    inner->delayCall([&] { ++n; }, 1);
    // A juggler can be run by another one, and its own scale applies to the time it is handed: 0.5
    // s becomes 1 s, just enough for the call.
    inner->timeScale = 2;
    outer.advanceTime(0.5);
    EXPECT_EQ(n, 1);
}

TEST(StageClock, AdvanceTimeDrivesTheJugglerAndEnterFrame) {
    Stage stage(10, 10);
    auto q = std::make_shared<DisplayQuad>(1, 1);
    stage.addChild(q);
    double passed = 0;
    q->addEventListener(Event::ENTER_FRAME, [&](Event& e) { passed += e.as<EnterFrameEvent>()->passedTime; });
    auto t = stage.juggler.tween(q.get(), 1);
    t->moveTo(*q, 10, 20);
    // One call moves the tween halfway and sends the frame event. The listener adds up the times
    // it hears, so a sum of 0.5 also shows that the quad heard the frame once.
    stage.advanceTime(0.5);
    EXPECT_NEAR(q->x, 5, 1e-9);
    EXPECT_NEAR(q->y, 10, 1e-9);
    EXPECT_NEAR(passed, 0.5, 1e-12);
    EXPECT_EQ(Stage::INSTANCE, &stage);
}

}  // namespace
}  // namespace lumora
