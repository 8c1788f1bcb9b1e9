// The event dispatcher and the tree's added/removed events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/container.h"
#include "display/display_image.h"
#include "display/stage.h"

namespace lumora {
namespace {

// Listeners are kept per event type and told apart by the id that adding returns, so one can go
// while its neighbours stay.
TEST(EventDispatcher, ListenersRunInOrderAndCanBeRemovedById) {
    EventDispatcher d;
    std::vector<int> calls;
    const ListenerId a = d.addEventListener("ping", [&](Event&) { calls.push_back(1); });
    d.addEventListener("ping", [&](Event&) { calls.push_back(2); });
    d.addEventListener("other", [&](Event&) { calls.push_back(9); });
    d.dispatchEventWith("ping");
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(d.hasEventListener("ping", a));
    d.removeEventListener("ping", a);
    d.removeEventListener("ping", a);     // twice is harmless
    d.removeEventListener("nothing", 42);  // so is nonsense
    EXPECT_FALSE(d.hasEventListener("ping", a));
    calls.clear();
    d.dispatchEventWith("ping");
    EXPECT_EQ(calls, (std::vector<int>{2}));
    // Called without a type, it clears the listeners of all types, hence the check on both names.
    d.removeEventListeners();
    EXPECT_FALSE(d.hasEventListener("ping"));
    EXPECT_FALSE(d.hasEventListener("other"));
}

TEST(EventDispatcher, ChangesDuringDispatch) {
    EventDispatcher d;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference and reads it only at
    // dispatch, when the real id has been filled in below.
    ListenerId second = 0;
    // The first listener removes itself (the back-key pattern) and the second,
    // and adds a third: the removed one must not run, the new one waits.
    ListenerId first = 0;
    // The id is assigned after addEventListener returns. Capturing by reference lets the listener
    // see it when it runs.
    first = d.addEventListener("e", [&](Event&) {
        calls.push_back("first");
        d.removeEventListener("e", first);
        d.removeEventListener("e", second);
        d.addEventListener("e", [&](Event&) { calls.push_back("third"); });
    });
    second = d.addEventListener("e", [&](Event&) { calls.push_back("second"); });
    d.dispatchEventWith("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    // The first listener removed itself during the earlier dispatch, so it adds no second "third"
    // here.
    d.dispatchEventWith("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"third"}));
}

TEST(EventDispatcher, CarriesDataAndTarget) {
    EventDispatcher d;
    int got = 0;
    EventDispatcher* target = nullptr;
    d.addEventListener("n", [&](Event& e) {
        // any_cast demands the exact type: the data has to be sent as an int, as the 7 below is,
        // or it throws.
        got = std::any_cast<int>(e.data);
        target = e.target();
    });
    d.dispatchEventWith("n", false, 7);
    EXPECT_EQ(got, 7);
    EXPECT_EQ(target, &d);
}

TEST(DisplayEvents, BubblingStopsWhereAsked) {
    auto top = std::make_shared<Sprite>(), mid = std::make_shared<Sprite>();
    auto leaf = std::make_shared<DisplayQuad>(1, 1);
    top->addChild(mid);
    mid->addChild(leaf);
    std::vector<std::string> seen;
    top->addEventListener("b", [&](Event& e) {
        seen.push_back("top");
        // While the event climbs, target stays the object that sent it and currentTarget is the
        // one whose listeners are running.
        EXPECT_EQ(e.target(), leaf.get());
        EXPECT_EQ(e.currentTarget(), top.get());
    });
    mid->addEventListener("b", [&](Event&) { seen.push_back("mid"); });
    leaf->addEventListener("b", [&](Event&) { seen.push_back("leaf"); });
    leaf->dispatchEventWith("b", true);
    EXPECT_EQ(seen, (std::vector<std::string>{"leaf", "mid", "top"}));

    seen.clear();
    // With bubbling off, the parents hear nothing.
    leaf->dispatchEventWith("b", false);
    EXPECT_EQ(seen, (std::vector<std::string>{"leaf"}));

    seen.clear();
    // stopPropagation keeps the event from climbing to top, but the listeners still to come on mid
    // itself run.
    mid->addEventListener("b", [&](Event& e) { e.stopPropagation(); });
    mid->addEventListener("b", [&](Event&) { seen.push_back("mid again"); });
    leaf->dispatchEventWith("b", true);
    EXPECT_EQ(seen, (std::vector<std::string>{"leaf", "mid", "mid again"}));

    seen.clear();
    // The stronger form also cuts off the later listeners of the same object, so neither "never"
    // nor mid is heard.
    leaf->addEventListener("b", [&](Event& e) { e.stopImmediatePropagation(); });
    leaf->addEventListener("b", [&](Event&) { seen.push_back("never"); });
    leaf->dispatchEventWith("b", true);
    EXPECT_EQ(seen, (std::vector<std::string>{"leaf"}));
}

// The path of a bubbling event is fixed and kept alive when the dispatch starts. So top still
// hears it after leaf has left the tree and the last outside owner is gone, and it is freed once
// the dispatch is over.
TEST(DisplayEvents, ListenerMayReleaseTheParentChain) {
    auto top = std::make_shared<Sprite>();
    auto leaf = std::make_shared<DisplayQuad>(1, 1);
    top->addChild(leaf);
    std::weak_ptr<Sprite> watch = top;
    bool topHeard = false;
    top->addEventListener("b", [&](Event&) { topHeard = true; });
    leaf->addEventListener("b", [&](Event&) {
        leaf->removeFromParent();
        top.reset();  // the last owner lets go while the event is on its way
    });
    leaf->dispatchEventWith("b", true);
    EXPECT_TRUE(topHeard);
    EXPECT_TRUE(watch.expired());
}

TEST(Container, AddRemoveAndReAddOnTop) {
    auto c = std::make_shared<Sprite>();
    auto a = std::make_shared<DisplayQuad>(1, 1), b = std::make_shared<DisplayQuad>(1, 1);
    auto d = std::make_shared<DisplayQuad>(1, 1);
    c->addChild(a);
    c->addChild(b);
    // Index 0 is the bottom, so the order is now d, a, b.
    c->addChildAt(d, 0);
    ASSERT_EQ(c->numChildren(), 3u);
    EXPECT_EQ(c->getChildAt(0), d.get());
    EXPECT_EQ(c->getChildAt(2), b.get());
    // The child is moved, not added twice: the order becomes a, b, d and the count stays 3.
    c->addChild(d);  // re-adding puts it on top
    EXPECT_EQ(c->getChildAt(2), d.get());
    EXPECT_EQ(c->numChildren(), 3u);
    // An index past the end means the top, which gives b, d, a.
    c->addChildAt(a, 99);  // clamped
    EXPECT_EQ(c->getChildIndex(a.get()), 2);
    // Adding to another container moves the child.
    auto other = std::make_shared<Sprite>();
    other->addChild(a);
    EXPECT_EQ(a->parent(), other.get());
    EXPECT_EQ(c->numChildren(), 2u);
    EXPECT_EQ(c->removeChild(a.get()), nullptr);  // not a child any more
    a->removeFromParent();
    EXPECT_EQ(a->parent(), nullptr);
    // No cycles.
    auto inner = std::make_shared<Sprite>();
    c->addChild(inner);
    // inner already hangs in c, so c inside inner would close a loop. The call is refused with
    // null and c stays without a parent.
    EXPECT_EQ(inner->addChild(c), nullptr);
    EXPECT_EQ(c->parent(), nullptr);
    // A child outlives its container when someone else holds it.
    std::weak_ptr<Sprite> wc = c;
    c.reset();
    EXPECT_TRUE(wc.expired());
    // The container must clear the parent link of children it leaves behind, or b would point at a
    // destroyed object.
    EXPECT_EQ(b->parent(), nullptr);
}

// Arriving on a stage is told to the whole subtree, while ADDED goes to the object added and
// bubbles from there.
TEST(Container, StageEventsReachDescendantsOnce) {
    Stage stage(10, 10);
    auto group = std::make_shared<Sprite>();
    auto leaf = std::make_shared<DisplayQuad>(1, 1);
    group->addChild(leaf);
    int groupAdded = 0, leafOnStage = 0, leafOffStage = 0, bubbledAdded = 0;
    group->addEventListener(Event::ADDED, [&](Event& e) {
        // ADDED bubbles, so the target is compared to count only the group's own arrival.
        if (e.target() == group.get()) ++groupAdded;
    });
    leaf->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++leafOnStage; });
    leaf->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { ++leafOffStage; });
    stage.addEventListener(Event::ADDED, [&](Event&) { ++bubbledAdded; });
    stage.addChild(group);
    EXPECT_EQ(groupAdded, 1);
    EXPECT_EQ(leafOnStage, 1);
    // The stage hears one event, the group's. leaf was added to the group earlier and sends no
    // ADDED of its own now.
    EXPECT_EQ(bubbledAdded, 1);
    stage.addChild(group);  // a move to the top is no new arrival
    EXPECT_EQ(leafOnStage, 1);
    group->removeFromParent();
    EXPECT_EQ(leafOffStage, 1);
    // leaf is still a child of the group, yet loses its stage, since that is found through the
    // parents.
    EXPECT_EQ(leaf->stage(), nullptr);
}

}  // namespace
}  // namespace lumora
