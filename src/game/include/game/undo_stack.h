#pragma once
// The undo history of one attempt at a level: entries of moves, newest
// last. A gesture (one drag of a handle, one held key) folds into one entry,
// so one undo takes back the whole gesture; a reset is one entry of many
// moves. Undoing pushes nothing: the moves it returns are applied without
// being recorded again. What was undone can be redone until a new move is
// recorded.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/move.h"

namespace lumora {

class UndoStack {
public:
    // Beyond this many entries the oldest goes (a long session of taps).
    static constexpr std::size_t MAX_ENTRIES = 500;
    // The gesture of a move that folds with nothing.
    static constexpr std::uint64_t NO_GESTURE = 0;

    // A new attempt: forgets every entry and keeps the locked properties as
    // they are now as the start that reset goes back to.
    void begin(const Space& sp);
    void clear();

    // Records a move that was applied. A move of the same gesture (not
    // NO_GESTURE), part and property as the newest entry folds into it; an
    // entry that ends where it began is dropped.
    void record(const Move& m, std::uint64_t gesture = NO_GESTURE);
    // Records moves applied together as one entry (a reset).
    void recordGroup(const std::vector<Move>& moves);

    bool canUndo() const { return !entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    // The moves that take back the newest entry, in the order to apply them;
    // the entry is gone. Empty when there is nothing to undo.
    std::vector<Move> takeUndo();
    // The moves that make the newest undone entry again, in order; it goes
    // back on the undo side. Empty when nothing was undone since the last
    // recorded move.
    bool canRedo() const { return !redo_.empty(); }
    std::vector<Move> takeRedo();

    // Moves from the parts' current values back to the attempt's start, one
    // per locked property that differs; empty when nothing does.
    std::vector<Move> resetMoves(const Space& sp) const;
    // Whether resetMoves would give any (without building them: asked
    // every frame).
    bool awayFromStart(const Space& sp) const;

private:
    struct Entry {
        std::vector<Move> moves;
        std::uint64_t gesture = NO_GESTURE;
    };
    void push(Entry e);
    std::vector<Entry> entries_, redo_;
    std::vector<Move> start_;
};

}  // namespace lumora
