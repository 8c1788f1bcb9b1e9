/*
 * Checks moves, the recorded changes of one property of one part, and the undo history built from
 * them. A Move names its part by the index in space->optics and holds the old and the new value;
 * apply() writes the new one, revert() the old one, and stateHash() shows whether the space came
 * back to where it was. UndoStack is told of moves that have already been applied, and hands back
 * lists that the caller applies itself. Its begin() fixes the start that resetMoves() and
 * awayFromStart() measure against.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "fixture.h"
#include "game/move.h"
#include "game/part_kind.h"
#include "game/undo_stack.h"

namespace lumora::test {
namespace {

using MoveTest = SpaceFixture;
using P = MoveProperty;

// Position uses x and y, angle and size use x alone, and a locked parameter uses x for its value
// and step for which of the four values, 0 to 3, it stands on.
PropertyValue at(double x, double y = 0, int step = 0) { return {x, y, step}; }

// A part of each shape with every property of a handle locked.
struct Parts {
    Mirror* mirror;
    Magnet* magnet;
};
Parts lockedParts(SpaceFixture& f) {
    // The order of the two adds matters: the mirror becomes part 0 and the magnet part 1, the
    // indexes the moves below use.
    auto* m = f.add<Mirror>(500, 300, 40, 0.5);
    auto* g = f.add<Magnet>(200, 200, 30, 0.2);
    for (AbstractOpt* p : {static_cast<AbstractOpt*>(m), static_cast<AbstractOpt*>(g)})
        p->positionLocked = p->diameterLocked = p->rotationLocked = true;
    m->parameterLocked = true;
    m->lockedParameterType = ParamType::OnewayBlackBack;
    g->parameterLocked = true;
    g->lockedParameterType = ParamType::Force;
    return {m, g};
}

TEST_F(MoveTest, ApplyWritesTheNewValueAndRevertTheOldOneThroughTheSetters) {
    auto [mirror, magnet] = lockedParts(*this);
    struct Case {
        int part;
        P property;
        PropertyValue to;
    } cases[] = {
        {0, P::Position, at(612, 344)}, {0, P::Angle, at(2.25)},          {0, P::Size, at(55)},
        {0, P::Parameter, at(3, 0, 2)}, {1, P::Position, at(150, 420)},   {1, P::Size, at(12)},
        {1, P::Parameter, at(-0.4, 0, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(propertyName(c.property)) + " of part " + std::to_string(c.part));
        const std::uint64_t before = space->stateHash();
        const Move m = moveTo(*space, c.part, c.property, c.to, 7);
        EXPECT_EQ(m.frame, 7u);
        ASSERT_TRUE(apply(*space, m));
        EXPECT_EQ(readProperty(*space->optics[c.part], c.property), c.to);
        // This shows that the hash reacts to the change; otherwise its equality after revert()
        // would prove nothing.
        EXPECT_NE(space->stateHash(), before);
        ASSERT_TRUE(revert(*space, m));
        EXPECT_EQ(readProperty(*space->optics[c.part], c.property), m.from);
        EXPECT_EQ(space->stateHash(), before);
    }
    // What depends on the geometry follows it.
    ASSERT_TRUE(apply(*space, moveTo(*space, 0, P::Position, at(700, 100))));
    // The reverts above left radius 40 and angle 0.5, so the segment's end follows the moved
    // centre: 700 + 40 * cos(0.5), about 735.1.
    EXPECT_DOUBLE_EQ(mirror->A.x, 700 + 40 * std::cos(0.5));
    EXPECT_EQ(mirror->cx, 700);
    ASSERT_TRUE(apply(*space, moveTo(*space, 1, P::Parameter, at(0.3, 0, 1))));
    EXPECT_DOUBLE_EQ(magnet->force, 0.3);
    EXPECT_EQ(magnet->currentValueID, 1);
    ASSERT_TRUE(apply(*space, moveTo(*space, 0, P::Parameter, at(3, 0, 2))));
    EXPECT_EQ(mirror->backState, 3);
}

TEST_F(MoveTest, EveryParameterTypeReadsBackWhatItWrote) {
    // A switch or a back state is as much a move as a number or a colour.
    struct Case {
        std::function<AbstractOpt*(SpaceFixture&)> make;
        ParamType type;
        PropertyValue to;
        // Reads the member itself, so that a mistake made alike in writing and in readProperty()
        // would still show.
        std::function<double(const AbstractOpt&)> field;
    } cases[] = {
        {[](SpaceFixture& f) { return f.add<Emitter>(100, 100, 20, 0, 0.1, 2, Space::RED); }, ParamType::ColorPicker4,
         at(Space::WHITE, 0, 3), [](const AbstractOpt& p) { return double(dynamic_cast<const Emitter&>(p).color); }},
        {[](SpaceFixture& f) { return f.add<Lens>(100, 100, 20, 0, 1.2); }, ParamType::IOR, at(1.6, 0, 2),
         [](const AbstractOpt& p) { return dynamic_cast<const Lens&>(p).ior; }},
        {[](SpaceFixture& f) { return f.add<LensMirror>(100, 100, 20, 0, 1.2, 1); }, ParamType::OnewayBlackBack,
         at(2, 0, 1), [](const AbstractOpt& p) { return double(dynamic_cast<const LensMirror&>(p).backState); }},
        {[](SpaceFixture& f) { return f.add<SegmentBlackBody>(100, 100, 20, 0, false); }, ParamType::BackBlack, at(1),
         [](const AbstractOpt& p) { return double(dynamic_cast<const SegmentBlackBody&>(p).oneway); }},
        {[](SpaceFixture& f) { return f.add<Director>(100, 100, 20, 0, 0.5, false); }, ParamType::Concentrator, at(1),
         [](const AbstractOpt& p) { return double(dynamic_cast<const Director&>(p).isConcentrator); }},
        {[](SpaceFixture& f) { return f.add<Receiver>(100, 100, 20, Space::RED); }, ParamType::Transparent, at(1),
         [](const AbstractOpt& p) { return double(dynamic_cast<const Receiver&>(p).transparent); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(paramTypeName(c.type)));
        // A new space for each row keeps the part under test at index 0.
        make(1024, 768);
        AbstractOpt* p = c.make(*this);
        p->parameterLocked = true;
        p->lockedParameterType = c.type;
        const PropertyValue was = readProperty(*p, P::Parameter);
        const Move m = moveTo(*space, 0, P::Parameter, c.to);
        ASSERT_TRUE(apply(*space, m));
        // Flags, back states and colours travel in x as a double. Whole numbers of this size are
        // held exactly, and true reads as 1, so plain equality works.
        EXPECT_EQ(c.field(*p), c.to.x);
        EXPECT_EQ(p->currentValueID, c.to.step);
        EXPECT_EQ(readProperty(*p, P::Parameter), c.to);
        ASSERT_TRUE(revert(*space, m));
        EXPECT_EQ(readProperty(*p, P::Parameter), was);
    }
}

TEST_F(MoveTest, AMoveThePartCannotTakeChangesNothing) {
    lockedParts(*this);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* why;
        int part;
        P property;
        PropertyValue to;
    } cases[] = {
        {"no such part", 2, P::Position, at(10, 10)},
        {"negative part", -1, P::Size, at(10)},
        {"a round part has no angle", 1, P::Angle, at(1)},
        {"not a number", 0, P::Position, at(nan, 3)},
        {"infinite", 0, P::Size, at(std::numeric_limits<double>::infinity())},
        {"step past the four values", 1, P::Parameter, at(0.1, 0, 4)},
        {"no such back state", 0, P::Parameter, at(4, 0, 1)},
        {"half a back state", 0, P::Parameter, at(1.5, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::uint64_t before = space->stateHash();
        // Filled in by hand, without moveTo(), as there is no part at 2 or -1 whose present value
        // could be read into from.
        Move m;
        m.part = c.part;
        m.property = c.property;
        m.to = c.to;
        EXPECT_FALSE(apply(*space, m));
        // A refused move must not be half written: in the case (NaN, 3) the y is a good number and
        // still must not reach the part.
        EXPECT_EQ(space->stateHash(), before);
    }
    // A parameter type the part has no property for.
    space->optics[0]->lockedParameterType = ParamType::Flux;
    // The value is finite and the parameter is locked, but a mirror has no flux, so the kind of
    // part decides.
    EXPECT_FALSE(apply(*space, moveTo(*space, 0, P::Parameter, at(1, 0, 1))));
}

TEST_F(MoveTest, NamesReadBack) {
    for (P p : {P::Position, P::Angle, P::Size, P::Parameter}) EXPECT_EQ(propertyNamed(propertyName(p)), p);
    // An unknown name gives an empty result and does not fall back to some property.
    EXPECT_FALSE(propertyNamed("colour"));
    EXPECT_FALSE(propertyNamed(""));
}

TEST_F(MoveTest, TheLockedStateListsOnlyWhatIsLocked) {
    auto* m = add<Mirror>(500, 300, 40, 0.5);
    add<Magnet>(200, 200, 30, 0.2)->rotationLocked = true;  // no angle to turn
    m->rotationLocked = true;
    m->diameterLocked = true;
    const auto state = lockedState(*space);
    ASSERT_EQ(state.size(), 2u);
    EXPECT_EQ(state[0].property, P::Angle);
    EXPECT_EQ(state[1].property, P::Size);
    // An entry of the state is a move that goes nowhere, with the current value at both ends.
    EXPECT_EQ(state[0].from, state[0].to);
}

// One step of a drag, as a handle makes it.
Move dragTo(Space& sp, double x, double y) {
    // The move is made before it is applied. The other way round, from would already hold the new
    // place and the history would see no change.
    Move m = moveTo(sp, 0, P::Position, at(x, y));
    apply(sp, m);
    return m;
}

TEST_F(MoveTest, OneGestureIsOneUndo) {
    lockedParts(*this);
    UndoStack undo;
    undo.begin(*space);
    const std::uint64_t start = space->stateHash();
    // Ten steps sharing gesture 1 fold into one entry from 500 to 550; gesture 2 then opens a
    // second.
    for (int i = 1; i <= 10; ++i) undo.record(dragTo(*space, 500 + 5 * i, 300), 1);
    undo.record(dragTo(*space, 560, 310), 2);  // a second drag
    ASSERT_EQ(undo.size(), 2u);
    // takeUndo() removes the newest entry and returns its moves already turned round, so they are
    // applied, not reverted.
    for (const Move& m : undo.takeUndo()) apply(*space, m);
    EXPECT_EQ(readProperty(*space->optics[0], P::Position), at(550, 300));
    for (const Move& m : undo.takeUndo()) apply(*space, m);
    EXPECT_EQ(space->stateHash(), start);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_TRUE(undo.takeUndo().empty());
}

TEST_F(MoveTest, AGestureThatEndsWhereItBeganLeavesNothingToUndo) {
    lockedParts(*this);
    UndoStack undo;
    undo.begin(*space);
    undo.record(dragTo(*space, 520, 300), 4);
    // Folded, the gesture runs from 500 to 500, so its entry disappears altogether.
    undo.record(dragTo(*space, 500, 300), 4);
    EXPECT_FALSE(undo.canUndo());
    // Moves without a gesture never fold, and a move to where it is records nothing.
    undo.record(dragTo(*space, 520, 300));
    undo.record(dragTo(*space, 530, 300));
    undo.record(dragTo(*space, 530, 300));
    // The two entries are 500 to 520 and 520 to 530; the last drag stayed at 530.
    EXPECT_EQ(undo.size(), 2u);
}

TEST_F(MoveTest, ResetGoesBackToTheStartAndIsUndoneInOneStep) {
    lockedParts(*this);
    UndoStack undo;
    undo.begin(*space);
    const std::uint64_t start = space->stateHash();
    EXPECT_TRUE(undo.resetMoves(*space).empty());
    EXPECT_FALSE(undo.awayFromStart(*space));
    undo.record(dragTo(*space, 520, 330), 1);
    Move turn = moveTo(*space, 0, P::Angle, at(1.5));
    apply(*space, turn);
    undo.record(turn);
    Move grow = moveTo(*space, 1, P::Size, at(44));
    apply(*space, grow);
    undo.record(grow);
    const std::uint64_t played = space->stateHash();

    const auto reset = undo.resetMoves(*space);
    // One move for each property that has left its start: the mirror's position and angle, and the
    // magnet's size.
    EXPECT_EQ(reset.size(), 3u);
    // resetMoves() only lists the moves, so the space is still away from its start until the loop
    // below applies them.
    EXPECT_TRUE(undo.awayFromStart(*space));
    for (const Move& m : reset) apply(*space, m);
    undo.recordGroup(reset);
    EXPECT_EQ(space->stateHash(), start);
    // The three earlier entries stay, and the reset adds its three moves as a single fourth one.
    EXPECT_EQ(undo.size(), 4u);

    for (const Move& m : undo.takeUndo()) apply(*space, m);
    EXPECT_EQ(space->stateHash(), played);
    // A new attempt starts from what is there now, with nothing to undo.
    undo.begin(*space);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_TRUE(undo.resetMoves(*space).empty());
    EXPECT_FALSE(undo.awayFromStart(*space));
}

TEST_F(MoveTest, AnEntryOfOnePartMovedTwiceUndoesToWhereItBegan) {
    lockedParts(*this);
    UndoStack undo;
    undo.begin(*space);
    const PropertyValue was = readProperty(*space->optics[0], P::Position);
    // A braced list is evaluated from left to right, so the moves run from 500 to 510 and from 510
    // to 520. Undone in the order they were recorded, the part would end at 510.
    undo.recordGroup({dragTo(*space, 510, 300), dragTo(*space, 520, 300)});
    for (const Move& m : undo.takeUndo()) apply(*space, m);
    EXPECT_EQ(readProperty(*space->optics[0], P::Position), was);
}

TEST_F(MoveTest, TheHistoryKeepsItsNewestEntries) {
    lockedParts(*this);
    UndoStack undo;
    undo.begin(*space);
    // The target alternates between 500 and 501 and no gesture is given, so nothing folds. The
    // first drag goes to 500, where the mirror already is, and records nothing, which leaves
    // MAX_ENTRIES + 19 entries and pushes the oldest out.
    for (std::size_t i = 0; i < UndoStack::MAX_ENTRIES + 20; ++i) undo.record(dragTo(*space, 500 + double(i % 2), 300));
    EXPECT_EQ(undo.size(), UndoStack::MAX_ENTRIES);
    // The newest is still first to go.
    const auto back = undo.takeUndo();
    ASSERT_EQ(back.size(), 1u);
    // The list has not been applied, so a from equal to the mirror's present place shows that it
    // undoes the latest move.
    EXPECT_EQ(back[0].from, readProperty(*space->optics[0], P::Position));
}

}  // namespace
}  // namespace lumora::test

namespace lumora::test {
namespace {

TEST_F(MoveTest, RedoMakesUndoneEntriesAgainUntilANewMove) {
    lockedParts(*this);
    UndoStack undo;
    undo.begin(*space);
    const std::uint64_t start = space->stateHash();
    undo.record(dragTo(*space, 510, 300), 1);
    undo.record(dragTo(*space, 520, 300), 1);
    Move turn = moveTo(*space, 0, P::Angle, at(1.5));
    apply(*space, turn);
    undo.record(turn);
    const std::uint64_t played = space->stateHash();
    EXPECT_FALSE(undo.canRedo());
    for (int i = 0; i < 2; ++i)
        for (const Move& m : undo.takeUndo()) apply(*space, m);
    EXPECT_EQ(space->stateHash(), start);
    ASSERT_TRUE(undo.canRedo());
    for (int i = 0; i < 2; ++i)
        for (const Move& m : undo.takeRedo()) apply(*space, m);
    EXPECT_EQ(space->stateHash(), played);
    EXPECT_FALSE(undo.canRedo());
    EXPECT_EQ(undo.size(), 2u);
    // A redone drag is whole: a later step of its old gesture starts anew.
    for (const Move& m : undo.takeUndo()) apply(*space, m);
    for (const Move& m : undo.takeUndo()) apply(*space, m);
    // Only the drag is redone. The turn stays undone, so there is something left for the new move
    // to forget.
    for (const Move& m : undo.takeRedo()) apply(*space, m);
    undo.record(dragTo(*space, 530, 300), 1);  // a new move forgets what was undone
    EXPECT_FALSE(undo.canRedo());
    // The redone drag and the new step make two entries although both carry gesture 1; folding
    // them would leave one.
    EXPECT_EQ(undo.size(), 2u);
    EXPECT_TRUE(undo.takeRedo().empty());
}

}  // namespace
}  // namespace lumora::test
