#pragma once
// The handle layer: one handle set per optical part, in the order of the
// space's parts, above the dragging-area circle that is always its first
// child. The handle sets themselves (OpticController) and the circle
// (DraggingArea) are made through the factories below, so this layer does not
// depend on how they look or behave.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "display/container.h"
#include "display/tween.h"
#include "game/hooks.h"
#include "game/move.h"
#include "game/reach.h"
#include "game/undo_stack.h"

namespace lumora {

class AbstractOpt;
class Space;

// One part's handles. It sits at the part's centre in space units; update()
// runs every frame before the simulation step.
class HandleSet : public Sprite {
public:
    // Follows the part (a set without handles has nothing to move).
    virtual void update() {}
    // Its handles in the order they were made, for the layer to settle.
    virtual std::vector<DisplayObject*> handleObjects() { return {}; }
    // The same, appended to `out` (the layer's per-frame storage).
    virtual void appendHandleObjects(std::vector<DisplayObject*>& out) {
        for (DisplayObject* h : handleObjects()) out.push_back(h);
    }
    // Removes its handles and then itself.
    virtual void destroy() { removeFromParent(true); }
    // A move changed the part: the handles that show its state catch up.
    virtual void moved(const Move&) {}
};
using HandleSetPtr = std::shared_ptr<HandleSet>;

class Controllers : public Sprite, public ControllersFocus {
public:
    static constexpr double SHOW_SECONDS = 0.5;
    static constexpr double HIDE_SECONDS = 0.4;

    // Builds the handle set of one part; every part gets one (a part without
    // locks one without handles). Unset: an empty HandleSet per part.
    // Each layer has its own (its screen root installs the game's).
    using HandleFactory = std::function<HandleSetPtr(AbstractOpt& part, Controllers& layer)>;
    HandleFactory handleFactory;
    // Gives the dragging area when the layer is first attached, unless one was
    // set with setDraggingArea before. Unset: an empty placeholder.
    std::function<DisplayObjectPtr()> draggingAreaFactory;

    // Colour pickers show the colour's symbol (the screen root's choice for
    // its session, set before each update).
    bool colourSymbols = false;

    // `space`: the world whose parts get handles (null: none).
    explicit Controllers(Space* space);
    ~Controllers() override;

    std::vector<HandleSetPtr> controllers;
    DisplayObjectContainer* _parent = nullptr;
    // The tutorial overlay: show() puts it on top of its parent first, so the
    // handles end up above it. Set by the screen root; may stay empty.
    std::weak_ptr<DisplayObject> tutorialOverlay;

    Space* space() const { return space_; }
    // The dragging area, kept as the first child.
    const DisplayObjectPtr& draggingArea() const { return draggingArea_; }
    void setDraggingArea(DisplayObjectPtr area);

    // Moves every handle set after its part, then settles the handles of
    // all parts together (none off the space, none hiding another).
    void update();
    // Rebuilds the handle sets from the space's parts (reset, show, one each).
    // Also the space's request after solve().
    void focus() override;
    // Tutorial overlay to the top, then this layer above it, fading in over 0.5 s.
    void show();
    // Leaves its parent at once while its opacity fades to 0 over 0.4 s.
    void hide();
    // Stops the layer's fades and destroys every handle set, last first. The
    // dragging area stays.
    void reset();

    const TweenPtr& fade() const { return fade_; }

    // The one way handles, keys, the pad, hints, undo and reset change a
    // part: applies the move (stamped with updates()), lets the part's
    // handles catch up, records it in the attempt's history unless it is an
    // undo's own, and tells moveObserver. Moves of one gesture (newGesture())
    // fold into one undo. False, with nothing changed, for a move the space
    // cannot take.
    bool perform(Move m, std::uint64_t gesture = UndoStack::NO_GESTURE, bool undoable = true);
    // A move of the part `part` (one of the space's) to `to`.
    bool performOn(const AbstractOpt& part, MoveProperty property, const PropertyValue& to,
                   std::uint64_t gesture = UndoStack::NO_GESTURE);
    std::uint64_t newGesture() { return ++gestures_; }
    // Takes back the newest entry of the history. False when there is none.
    bool undo();
    // Puts every locked property back where this attempt started, as one
    // entry that undo takes back. False when nothing differs.
    bool resetAttempt();
    bool canUndo() const { return history_.canUndo(); }
    bool canReset() const;
    // The attempt's history; focus() begins a new one.
    const UndoStack& history() const { return history_; }
    // Told of every move performed but an undo's or a reset's, and of every
    // undo and reset that did something (replays record them).
    std::function<void(const Move&, std::uint64_t gesture)> moveObserver;
    enum class HistoryStep { Undo, Reset };
    std::function<void(HistoryStep)> historyObserver;
    // How many times update() has run: moves made before this frame's
    // update reach this frame's simulation step, later ones the next.
    std::uint64_t updates() const { return updates_; }
    // The index of a part in the space (-1: not there).
    int indexOf(const AbstractOpt& part) const;

private:
    void attachFirstTime();
    void stopFade();
    Space* space_;
    TweenPtr fade_;
    DisplayObjectPtr draggingArea_;
    bool attached_ = false;
    UndoStack history_;
    std::uint64_t gestures_ = 0, updates_ = 0;
    // Storage of update's handle settling, kept from frame to frame.
    std::vector<reach::HandleSpot> spots_, settled_;
    std::vector<std::pair<HandleSet*, DisplayObject*>> refs_;
    std::vector<DisplayObject*> handles_;
};

}  // namespace lumora
