/*
 * Keeps one list of entries to undo, one to redo and the locked state taken at begin. Pushing a
 * new entry drops the redo list; takeUndo and takeRedo shift the newest entry to the other list
 * and return the moves for the caller to apply, since no Space is changed here.
 */
#include "game/undo_stack.h"

#include "game/optics/abstract_opt.h"
#include "game/space.h"

namespace lumora {

void UndoStack::begin(const Space& sp) {
    entries_.clear();
    redo_.clear();
    start_ = lockedState(sp);
}

void UndoStack::clear() {
    entries_.clear();
    redo_.clear();
    start_.clear();
}

void UndoStack::push(Entry e) {
    redo_.clear();
    entries_.push_back(std::move(e));
    // The oldest entry goes first.
    if (entries_.size() > MAX_ENTRIES) entries_.erase(entries_.begin());
}

void UndoStack::record(const Move& m, std::uint64_t gesture) {
    if (gesture != NO_GESTURE && !entries_.empty()) {
        Entry& top = entries_.back();
        // One gesture on one property folds into one entry that keeps the first from and takes the
        // latest to: 1 to 2, then 2 to 5, is stored as 1 to 5. Coming back to 1 removes the entry.
        if (top.gesture == gesture && top.moves.size() == 1 && top.moves[0].part == m.part &&
            top.moves[0].property == m.property) {
            top.moves[0].to = m.to;
            top.moves[0].frame = m.frame;
            if (top.moves[0].from == top.moves[0].to) entries_.pop_back();
            return;
        }
    }
    if (m.from == m.to) return;
    push({{m}, gesture});
}

void UndoStack::recordGroup(const std::vector<Move>& moves) {
    Entry e;
    for (const Move& m : moves)
        if (m.from != m.to) e.moves.push_back(m);
    if (e.moves.empty()) return;
    push(std::move(e));
}

std::vector<Move> UndoStack::takeUndo() {
    std::vector<Move> out;
    if (entries_.empty()) return out;
    // A reference into entries_, so it must be read before the entry is moved out below.
    const Entry& top = entries_.back();
    // Newest first, so a part moved twice in one entry ends where it began.
    for (auto it = top.moves.rbegin(); it != top.moves.rend(); ++it) out.push_back(inverse(*it));
    redo_.push_back(std::move(entries_.back()));
    redo_.back().gesture = NO_GESTURE;  // a redone entry folds with nothing
    entries_.pop_back();
    return out;
}

std::vector<Move> UndoStack::takeRedo() {
    if (redo_.empty()) return {};
    std::vector<Move> out = redo_.back().moves;
    entries_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    return out;
}

std::vector<Move> UndoStack::resetMoves(const Space& sp) const {
    std::vector<Move> out;
    for (const Move& s : start_) {
        // An index outside this space's parts is skipped.
        if (s.part < 0 || std::size_t(s.part) >= sp.optics.size()) continue;
        Move m = moveTo(sp, s.part, s.property, s.to);
        if (m.from != m.to) out.push_back(m);
    }
    return out;
}

bool UndoStack::awayFromStart(const Space& sp) const {
    for (const Move& s : start_)
        if (s.part >= 0 && std::size_t(s.part) < sp.optics.size() &&
            !(readProperty(*sp.optics[s.part], s.property) == s.to))
            return true;
    return false;
}

}  // namespace lumora
