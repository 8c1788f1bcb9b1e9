/*
 * Drives a Space one update() at a time and checks its photons, parts, cluster grid, events and
 * random table. Tests built on SpaceTest or MirrorBox get a fresh fixture each, while the
 * TwoSpaces and MathTable tests build their own spaces from seeded generators so that the draws
 * are known. Many tests lean on removal in two steps: destroy() only queues a photon, and a later
 * pass in update(), or clearRemovePhotonsList() called directly, takes it out. Expected cluster
 * indexes follow from a coordinate divided by 64 and rounded down, so x = 500 lies in column 7.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <set>
#include <stdexcept>

#include "fixture.h"

namespace lumora::test {
namespace {

using SpaceTest = SpaceFixture;

// Two worlds in one process share nothing: each has its own table, cursor,
// photons and listeners, and running one leaves the other where it was.
TEST(TwoSpaces, LiveSideBySideWithoutSharingState) {
    Xoshiro256 rngA(1), rngB(2);
    Space a(rngA), b(rngB);
    a.init(1024, 768);
    b.init(640, 480);
    // Index 1 is compared because pseudoRandom() reads that entry first; index 0 comes up only
    // after a full lap.
    EXPECT_NE(a.randomTable.randomValues[1], b.randomTable.randomValues[1]);
    int readyA = 0, readyB = 0;
    a.addEventListener(SpaceEvent::RECEIVERS_NOT_READY, [&](const SpaceEvent&) { ++readyA; });
    b.addEventListener(SpaceEvent::RECEIVERS_NOT_READY, [&](const SpaceEvent&) { ++readyB; });
    Emitter* ea = a.add(std::make_unique<Emitter>(500, 300, 10, 0, 0, 2, Space::RED, 3));
    b.add(std::make_unique<Emitter>(300, 200, 10, 0, 0, 2, Space::GREEN, 1));
    EXPECT_EQ(ea->space(), &a);
    // The emitter spans 490 to 510 by 290 to 310, which stays inside column 7 (448 to 511) and row
    // 4 (256 to 319).
    EXPECT_EQ(ea->clusters.front(), &a.clusters[7][4]);
    for (int i = 0; i < 5; ++i) a.update();
    b.update();
    // Five updates at flux 3 give 15 photons, and at speed 2 none has had time to leave. The other
    // world ran once at flux 1, so it holds one.
    EXPECT_EQ(a.photons.size(), 15u);
    EXPECT_EQ(b.photons.size(), 1u);
    EXPECT_EQ(a.randomTable.randomCount, 30);  // two staggers per photon
    EXPECT_EQ(b.randomTable.randomCount, 2);
    EXPECT_EQ(readyA, 5);
    EXPECT_EQ(readyB, 1);
    for (const Photon* p : b.photons) EXPECT_EQ(p->c, Space::GREEN);
}

// The same seed gives the same run whether the world runs alone or beside
// another one.
TEST(TwoSpaces, ARunDoesNotDependOnItsNeighbour) {
    // Returns the final photon positions of one seeded run. The neighbour has its own generator
    // and is built and updated in between, so any state the two worlds shared would shift the
    // draws or the photons of sp.
    auto run = [](bool withNeighbour) {
        Xoshiro256 rng(77), other(78);
        std::unique_ptr<Space> neighbour;
        if (withNeighbour) {
            neighbour = std::make_unique<Space>(other);
            neighbour->init(800, 600);
            neighbour->add(std::make_unique<Emitter>(400, 300, 20, 0.3, 0.5, 3, Space::WHITE, 2));
        }
        Space sp(rng);
        sp.init(1024, 768);
        sp.add(std::make_unique<Emitter>(500, 300, 20, 0.3, 0.5, 3, Space::WHITE, 2));
        sp.add(std::make_unique<Luminophore>(500, 400, 80, 0.1, Space::BLUE, 0.2));
        std::vector<double> xs;
        for (int i = 0; i < 40; ++i) {
            sp.update();
            if (neighbour) neighbour->update();
        }
        // Packs both coordinates into one number. The order of the photon list is kept, so the
        // comparison below also catches a changed count or order.
        for (const Photon* p : sp.photons) xs.push_back(p->x + p->y * 1e4);
        return xs;
    };
    // Exact equality of doubles is intended: the same seed must repeat the same arithmetic, not
    // merely come close.
    EXPECT_EQ(run(false), run(true));
}

// A part outside a space covers no clusters; adding it builds them from the
// grid of the space that takes it, removing it lets go of them.
TEST(TwoSpaces, APartCoversTheClustersOfItsOwnSpace) {
    Xoshiro256 rng(3);
    Space a(rng), b(rng);
    a.init(1024, 768);
    b.init(1024, 768);
    auto m = std::make_unique<Mirror>(100, 100, 10, 0.5);
    EXPECT_TRUE(m->clusters.empty());
    EXPECT_EQ(m->space(), nullptr);
    // The space takes ownership here. The raw pointer stays good through the removal and the
    // second add below, because the same object is handed over each time.
    Mirror* raw = b.add(std::move(m));
    ASSERT_FALSE(raw->clusters.empty());
    EXPECT_EQ(raw->clusters.front(), &b.clusters[1][1]);
    std::unique_ptr<AbstractOpt> back = b.removeOpticPart(raw);
    EXPECT_TRUE(back->clusters.empty());
    EXPECT_EQ(back->space(), nullptr);
    a.addOpticPart(std::move(back));
    EXPECT_EQ(raw->clusters.front(), &a.clusters[1][1]);
}

TEST_F(SpaceTest, InitSizesGridAndDiagonal) {
    struct Case {
        unsigned w, h, wc, hc, diag;
    };
    // The grid expects one column more than the whole 64-unit steps in the width: 1024 / 64 + 1 =
    // 17, but 1023 gives 15 + 1 = 16. Rows work the same way. The diagonal is cut to a whole
    // number: 1024 by 576 gives 1174.9, so 1174.
    for (Case c : {Case{1024, 768, 17, 13, 1280}, Case{1024, 576, 17, 10, 1174}, Case{1023, 767, 16, 12, 1278},
                   Case{1, 1, 1, 1, 1}}) {
        // The same space is initialised again for each case, so a smaller size must also shrink
        // the grid left by the larger one.
        space->init(c.w, c.h);
        EXPECT_EQ(space->wc, c.wc) << c.w;
        EXPECT_EQ(space->hc, c.hc) << c.h;
        EXPECT_EQ(space->diag, c.diag) << c.w << "x" << c.h;
        ASSERT_EQ(space->clusters.size(), c.wc);
        ASSERT_EQ(space->clusters[0].size(), c.hc);
        EXPECT_EQ(space->clusters[c.wc - 1][c.hc - 1].x, int(c.wc - 1));
        EXPECT_EQ(space->clusters[c.wc - 1][c.hc - 1].y, int(c.hc - 1));
    }
}

TEST_F(SpaceTest, PhotonOnRightEdgeLivesInLastColumn) {
    // One step of 4 ends exactly on the width, 1024, which still counts as inside. 1024 / 64 is
    // 16, so without the extra column this photon would index past the grid.
    Photon& p = shoot(1020, 100, 0, 4);
    space->update();
    EXPECT_DOUBLE_EQ(p.x, 1024);
    EXPECT_EQ(p.cx, 16);
    EXPECT_EQ(p.cluster, &space->clusters[16][1]);
    EXPECT_EQ(space->photons.size(), 1u);
}

// An empty receiver list must not pass as "all ready", which a plain loop looking for an unready
// receiver would report.
TEST_F(SpaceTest, NoReceiversMeansNotReadyEveryFrame) {
    space->update();
    space->update();
    EXPECT_EQ(events, (std::vector<std::string>{"receivers Not Ready", "receivers Not Ready"}));
}

TEST_F(SpaceTest, ReceiversTestNeedsAllReadyAndNoneBroken) {
    auto* a = add<Receiver>(100, 100, 10, Space::RED);
    auto* b = add<Receiver>(300, 100, 10, Space::RED);
    auto* c = add<Receiver>(500, 100, 10, Space::RED);
    // update() recomputes ready from value; pin value high so all stay ready.
    for (Receiver* r : {a, b, c}) r->value = 100;
    space->update();
    EXPECT_EQ(events.back(), "all receivers ready");

    struct Case {
        int brokenIndex;
    };
    for (Case k : {Case{0}, Case{1}, Case{2}}) {
        // Every case starts again from three ready, whole receivers, since update() has changed
        // the values and the last case left one broken. A failure then points at the one index
        // broken below.
        for (Receiver* r : {a, b, c}) {
            r->value = 100;
            r->broken = false;
        }
        Receiver* rs[] = {a, b, c};
        rs[k.brokenIndex]->broken = true;
        space->update();
        EXPECT_EQ(events.back(), "receivers Not Ready") << "broken receiver " << k.brokenIndex;
    }
}

TEST_F(SpaceTest, ExactlyOneEventPerUpdateAndListenersCanRemoveThemselves) {
    int calls = 0;
    ListenerId id = 0;
    // The listener captures id by reference because the id is known only once addEventListener()
    // returns; it is first read during update(). Removing itself in the middle of a dispatch must
    // not make the dispatch skip the listener that follows.
    id = space->addEventListener(SpaceEvent::RECEIVERS_NOT_READY, [&](const SpaceEvent& e) {
        ++calls;
        EXPECT_EQ(e.toString(), "[SpaceEvent type=\"receivers Not Ready\" bubbles=false cancelable=false eventPhase=2]");
        space->removeEventListener(id);
    });
    space->update();
    space->update();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(events.size(), 2u);  // the fixture's listener after it still ran both times
}

TEST_F(SpaceTest, DestroyedPhotonQueuedOnceAndRemovedOnce) {
    RecordingLayer layer;
    space->setPhotonLayer(&layer);
    // The photon moves 1 unit to about 501, well within both circles of radius 20, so both parts
    // try to destroy it before the removal pass runs.
    Photon& p = shoot(500, 500, 0, 1);
    // Two absorbers over the same photon in the same frame.
    add<RoundBlackBody>(500, 500, 20);
    add<RoundBlackBody>(501, 500, 20);
    space->update();
    EXPECT_TRUE(space->photons.empty());
    ASSERT_EQ(layer.removed.size(), 1u);
    // Only the address is compared, as the photon has already left the space.
    EXPECT_EQ(layer.removed[0], &p);
    EXPECT_EQ(space->clusters[7][7].size(), 0u);
}

// The absorber is added first and so comes before the receiver. Since destroy() only queues, the
// photon is still in its cluster when the receiver counts it; removing it at once would make the
// result depend on part order.
TEST_F(SpaceTest, AbsorbedPhotonStillCountedByLaterReceiver) {
    add<RoundBlackBody>(500, 500, 20);
    auto* r = add<Receiver>(500, 500, 20, Space::WHITE, 1, true);
    // The tiny speed keeps the photon inside both circles for the whole frame.
    shoot(500, 500, 0, 0.001);
    space->update();
    EXPECT_DOUBLE_EQ(r->photonsPerFrame, space->screenSizeCorrectionFactor);
    EXPECT_TRUE(space->photons.empty());
}

TEST_F(SpaceTest, RemovalKeepsCreationOrder) {
    std::vector<Photon*> ps;
    for (int i = 0; i < 6; ++i) ps.push_back(&shoot(100 + 100 * i, 300, 0, 1));
    // Photon 1 is destroyed twice but must be queued once, hence the expected queue of 2. Filling
    // gaps with the last photon would be quicker but would break the order checked below.
    ps[1]->destroy(*space);
    ps[4]->destroy(*space);
    ps[1]->destroy(*space);
    EXPECT_EQ(space->photonsToDestroy.size(), 2u);
    space->clearRemovePhotonsList();
    EXPECT_EQ(space->photons, (std::vector<Photon*>{ps[0], ps[2], ps[3], ps[5]}));
}

TEST_F(SpaceTest, ResetEmptiesPartsAtOnceAndPhotonsAtNextRemoval) {
    add<Mirror>(100, 100, 10, 0.3);
    auto* r = add<Receiver>(200, 200, 10, Space::RED);
    r->breakable = true;
    shoot(300, 300, 0, 1);
    space->reset();
    EXPECT_TRUE(space->optics.empty());
    EXPECT_TRUE(space->receivers.empty());
    EXPECT_EQ(space->photons.size(), 1u);
    space->update();
    EXPECT_TRUE(space->photons.empty());
}

TEST_F(SpaceTest, RemoveOpticPartHandsPartBackAndIgnoresStrangers) {
    auto* r = add<Receiver>(200, 200, 10, Space::RED);
    auto* m = add<Mirror>(100, 100, 10, 0.3);
    // The returned pointer keeps the receiver alive, so the second removal passes a valid object
    // that the space no longer holds. That call must return null and leave the mirror in place.
    auto back = space->removeOpticPart(r);
    EXPECT_EQ(back.get(), r);
    EXPECT_TRUE(space->receivers.empty());
    EXPECT_EQ(space->optics, (std::vector<AbstractOpt*>{m}));
    EXPECT_EQ(space->removeOpticPart(r), nullptr);
    EXPECT_EQ(space->optics.size(), 1u);
}

// At flux 2 each update with the emitter on adds two photons. The last count is 2 and not 4
// because the update after extinguish() cleared the first pair.
TEST_F(SpaceTest, ExtinguishStopsEmittersAndClearsPhotonsIgniteRestarts) {
    auto* e = add<Emitter>(500, 300, 0, 0, 0, 2, Space::RED, 2);
    space->update();
    EXPECT_EQ(space->photons.size(), 2u);
    space->extinguish();
    EXPECT_FALSE(e->enabled);
    space->update();
    EXPECT_TRUE(space->photons.empty());
    space->ignite();
    EXPECT_TRUE(e->enabled);
    space->update();
    EXPECT_EQ(space->photons.size(), 2u);
}

TEST_F(SpaceTest, SolveRestoresLockedValuesAndFocusesHandles) {
    struct Focus : ControllersFocus {
        int n = 0;
        void focus() override { ++n; }
    } focus;
    space->setControllersFocus(&focus);
    auto* m = add<Moderator>(400, 400, 40, 0.5, 2.0);
    m->positionLocked = m->rotationLocked = m->diameterLocked = m->parameterLocked = true;
    m->lockedPositionCenter = {400, 400};
    m->lockedPositionRadius = 0.2;
    m->lockedMinDiameter = 0.05;
    m->lockedMaxDiameter = 0.3;
    m->lockedMaxDeltaRotation = 1;
    m->lockedParameterType = ParamType::Force;
    m->lockedParameterValues = {1, 2, 3, 4};
    Xoshiro256 real(7);
    // The fixture's generator plays back queued values. Filling it from a seeded generator gives a
    // scramble that is varied yet the same on every run.
    for (int i = 0; i < 200; ++i) rng.values.push_back(real.uniform());
    space->applyRandomValues();
    EXPECT_NE(m->x, 400);
    EXPECT_NE(m->radius, 40);
    EXPECT_NE(m->angle, 0.5);
    EXPECT_NE(m->speed, 2.0);
    space->solve();
    // The values must match exactly, so solving has to put back saved numbers; undoing the
    // scramble by arithmetic could leave rounding errors.
    EXPECT_EQ(m->x, 400);
    EXPECT_EQ(m->y, 400);
    EXPECT_EQ(m->radius, 40);
    EXPECT_EQ(m->angle, 0.5);
    EXPECT_EQ(m->speed, 2.0);
    EXPECT_EQ(focus.n, 1);
}

// applyRandomValues() is never called here, so no original speed was saved. Solving must notice
// that and not write an unset value over 2.0.
TEST_F(SpaceTest, SolveLeavesAnUnscrambledParameterAlone) {
    auto* m = add<Moderator>(400, 400, 40, 0.5, 2.0);
    m->parameterLocked = true;
    m->lockedParameterType = ParamType::Force;
    space->solve();
    EXPECT_EQ(m->speed, 2.0);
}

// The cursor moves on before it reads: call 1 returns entry 1, call 512 wraps round to entry 0,
// and call 513 returns entry 1 again.
TEST(MathTable, PseudoRandomCyclesFromSecondValue) {
    Xoshiro256 rng(99);
    Space space(rng);
    const RandomTable& t = space.randomTable;
    std::vector<double> seen;
    for (int i = 0; i < RandomTable::maxRandom; ++i) seen.push_back(space.pseudoRandom());
    EXPECT_EQ(seen.front(), t.randomValues[1]);
    EXPECT_EQ(seen.back(), t.randomValues[0]);
    for (int i = 0; i < RandomTable::maxRandom; ++i) EXPECT_EQ(seen[i], t.randomValues[(i + 1) % 512]);
    EXPECT_EQ(space.pseudoRandom(), t.randomValues[1]);
}

TEST(MathTable, TableIsTheGeneratorsFirst512Draws) {
    Xoshiro256 rng(2024);
    Space space(rng);
    Xoshiro256 ref(2024);
    for (int i = 0; i < RandomTable::maxRandom; ++i) ASSERT_EQ(space.randomTable.randomValues[i], ref.uniform());
    // This is draw 513 on both sides, which shows that building a space takes exactly 512 draws
    // from the generator it is given.
    EXPECT_EQ(space.uniform(), ref.uniform());
}

// The conversion drops the fraction towards zero, maps NaN and infinity to 0 and wraps modulo
// 2^32, so 2^32 + 5 becomes 5 and 2^31 becomes the lowest int. A plain C++ cast is undefined for
// such values.
TEST(MathHelpers, AbsAndToInt32) {
    EXPECT_EQ(math::abs(-2.5), 2.5);
    EXPECT_EQ(math::abs(3), 3);
    EXPECT_EQ(math::toInt32(10.9), 10);
    EXPECT_EQ(math::toInt32(-10.9), -10);
    EXPECT_EQ(math::toInt32(std::nan("")), 0);
    EXPECT_EQ(math::toInt32(INFINITY), 0);
    EXPECT_EQ(math::toInt32(4294967296.0 + 5), 5);
    EXPECT_EQ(math::toInt32(2147483648.0), -2147483647 - 1);
    EXPECT_EQ(math::toUint32(-1), 4294967295u);
}

namespace lumora::test {
namespace {

TEST_F(SpaceTest, ResizingDropsPhotonsAndMovesPartsToTheNewGrid) {
    RecordingLayer layer;
    space->setPhotonLayer(&layer);
    auto* b = add<RoundBlackBody>(100, 100, 10);
    Photon& queued = shoot(300, 300, 0, 1);
    queued.destroy(*space);
    shoot(400, 300, 0, 1);
    // Made without being listed in the space's photons, yet queued for removal. Resizing must free
    // it too, but the layer hears only of the two listed photons.
    Photon& unlisted = space->createPhoton(500, 300, 0, 1, Space::RED);
    unlisted.destroy(*space);
    space->init(512, 384);
    EXPECT_TRUE(space->photons.empty());
    EXPECT_TRUE(space->photonsToDestroy.empty());
    EXPECT_EQ(layer.removed.size(), 2u);
    EXPECT_EQ(b->clusters.front(), &space->clusters[1][1]);
    // The pool hands out each freed photon once, also after its first chunk.
    std::set<Photon*> fresh;
    // A photon freed twice during the resize would be handed out twice, and the set would then
    // hold fewer than 4200 addresses.
    for (int i = 0; i < 4200; ++i) fresh.insert(&shoot(100 + i % 300, 100, 0, 0.01));
    EXPECT_EQ(fresh.size(), 4200u);
    for (int i = 0; i < 5; ++i) space->update();
}

}  // namespace
}  // namespace lumora::test

namespace lumora::test {
namespace {

TEST_F(SpaceTest, ClusterListKeepsArrivalOrderAndIgnoresStrangers) {
    Cluster& c = space->clusters[3][3];
    Photon& a = shoot(200, 200, 0, 1);
    Photon& b = shoot(201, 200, 0, 1);
    Photon& d = shoot(202, 200, 0, 1);
    Photon& other = shoot(500, 500, 0, 1);
    ASSERT_EQ(c.size(), 3u);
    c.removePhoton(&other);  // not in this list
    EXPECT_EQ(c.size(), 3u);
    c.removePhoton(&b);
    // The second removal must not lower the count again. size() is already right before compact(),
    // whereas the photons vector is compared only after compact() has closed the gap.
    c.removePhoton(&b);
    EXPECT_EQ(c.size(), 2u);
    c.compact();
    EXPECT_EQ(c.photons, (std::vector<Photon*>{&a, &d}));
    c.removePhoton(&other);
    EXPECT_EQ(c.size(), 2u);
}

TEST_F(SpaceTest, PrismSplitJoinsTheClusterOneStepOnAndIsNotBentTwice) {
    // A prism over two columns; the split photons are born in the next
    // column, which the prism walks after this one. Their first path starts
    // past the segment, so the prism leaves them alone there.
    auto* pr = add<Prism>(126, 300, 40, 1.5 + 0.1, 0.4, 65535);
    ASSERT_EQ(pr->clusters.size(), 4u);
    // The step from 124 to 127 crosses the prism while still in column 1. One more step of 3
    // reaches 130, past the column border at 128, so the split photons join column 2.
    stepped(124, 300, 127, 300, 0, 3, Space::WHITE);
    // Only the prism runs, not the whole space, so nothing moves after the split. A second bend
    // would leave red at -0.8 instead of -0.4.
    pr->update(*space);
    ASSERT_EQ(space->photons.size(), 3u);
    const Photon& red = *space->photons[1];
    EXPECT_EQ(red.c, Space::RED);
    EXPECT_EQ(red.cx, 2);
    // Born at 130 moving at -0.4 and one step back behind the line: no
    // crossing of its own, so only the split turned it.
    EXPECT_DOUBLE_EQ(red.a, -0.4);
}

}  // namespace
}  // namespace lumora::test

namespace lumora::test {
namespace {

TEST_F(SpaceTest, PoolWalksPastLivePhotonsAndBirthsFollowEachOther) {
    // Photons born one after another sit one after another in memory, so the
    // photon loops walk forwards.
    Photon& first = shoot(100, 100, 0, 0);
    Photon& second = shoot(100, 100, 0, 0);
    EXPECT_EQ(&second, &first + 1);
    // A stream of short-lived photons makes the pool's cursor lap the two
    // that stay; it must never hand out their slots.
    for (int frame = 0; frame < 40; ++frame) {
        // Each photon steps from 1020 to 1030, beyond the width of 1024. Over 40 frames that makes
        // 20,000 births, while the two photons of speed 0 stay where they are.
        for (int i = 0; i < 500; ++i) shoot(1020, 100 + i % 500, 0, 10);  // leaves at once
        space->update();
    }
    ASSERT_EQ(space->photons.size(), 2u);
    EXPECT_EQ(space->photons[0], &first);
    EXPECT_EQ(space->photons[1], &second);
    EXPECT_EQ(first.x, 100);
    EXPECT_EQ(second.cluster, &space->clusters[1][1]);
    EXPECT_EQ(space->clusters[1][1].size(), 2u);
}

}  // namespace
}  // namespace lumora::test

// Light shut in a box of mirrors never leaves: without a cap its photons
// grow every frame for as long as the level runs.
constexpr double PI = std::numbers::pi;

// Four mirrors of half length 160 meet at the corners of a square from (340, 200) to (660, 520).
// The six emitters sit inside it with flux 1 each, so at most six photons are emitted per frame.
struct MirrorBox : SeededSpaceFixture {
    void build(std::uint32_t emitterColour, bool prism) {
        add<Mirror>(500, 200, 160, 0);
        add<Mirror>(500, 520, 160, 0);
        add<Mirror>(340, 360, 160, PI / 2);
        add<Mirror>(660, 360, 160, PI / 2);
        if (prism) add<Prism>(500, 360, 60, PI / 2, 0.3, 1);
        for (int i = 0; i < 6; ++i)
            add<Emitter>(420 + 30 * i, 300 + 15 * i, 5, 0.3 * i, 0.2, 4, emitterColour, 1);
    }
};

// The cap grows with the summed flux of the emitters but never drops below a minimum: 1 + 2 + 3 =
// 6 still gives the minimum, while 7 + 7 counts as 14.
TEST_F(MirrorBox, LivePhotonCapFollowsTheFlux) {
    struct Case {
        std::vector<std::uint32_t> fluxes;
        std::size_t cap;
    } cases[] = {
        {{}, Space::PHOTON_CAP_MIN},
        {{1, 2, 3}, Space::PHOTON_CAP_MIN},
        {{7, 7}, 14 * Space::PHOTON_CAP_PER_FLUX},
        {{Emitter::MAX_FLUX}, Emitter::MAX_FLUX * Space::PHOTON_CAP_PER_FLUX},
    };
    for (const Case& c : cases) {
        // Clears the emitters of the last case, whose flux would otherwise add to this sum.
        space->reset();
        for (std::uint32_t f : c.fluxes) add<Emitter>(100, 100, 5, 0, 0, 4, Space::RED, f);
        EXPECT_EQ(space->livePhotonCap(), c.cap) << c.fluxes.size() << " emitters";
    }
}

TEST_F(MirrorBox, TrappedLightStopsAtTheCap) {
    for (bool prism : {false, true}) {
        space->reset();
        // reset() leaves photons until the next removal pass, so one update with no parts empties
        // the space before the new box is built.
        space->update();
        build(prism ? Space::WHITE : Space::RED, prism);
        const std::size_t cap = space->livePhotonCap();
        ASSERT_EQ(cap, Space::PHOTON_CAP_MIN);
        std::size_t peak = 0;
        int reachedAt = -1;
        // Runs until the cap is met and then for up to 300 frames more, to see that the count
        // holds. The limit of 6000 ends the loop if the cap is never reached.
        for (int f = 0; f < 6000 && (reachedAt < 0 || f < reachedAt + 300); ++f) {
            space->update();
            peak = std::max(peak, space->photons.size());
            // Within 6 of the cap counts as reached, because a full frame of six births might no
            // longer fit under it.
            if (reachedAt < 0 && space->photons.size() + 6 >= cap) reachedAt = f;
        }
        SCOPED_TRACE(prism ? "white light through a prism" : "red light");
        // The box keeps nearly every photon, so the cap is met ...
        EXPECT_GE(reachedAt, 0);
        // ... and held: a prism's split of one white photon may add two more.
        EXPECT_LE(peak, cap + 2);
        EXPECT_GE(space->photons.size() + 16, cap);
    }
}

}  // namespace
}  // namespace lumora::test
