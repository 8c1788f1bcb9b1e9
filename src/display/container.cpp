/*
 * Keeps an ordered list of shared child pointers and sets each child's raw parent pointer to
 * match. Drawing runs through the list from front to back, and hit testing runs the other way, so
 * the last child is on top for both. Adding links the child before events go out, while removing
 * sends events before the unlinking, so listeners see the child attached in both cases. Those
 * listeners may edit the tree, so the code checks the parent or position again afterwards.
 */
#include "display/container.h"

#include <algorithm>

#include "display/painter.h"

namespace lumora {

namespace {

// Adds a parent before its children. An object not owned by a shared_ptr cannot be locked and is
// left out, but its children are still collected. The shared pointers in out keep the objects
// alive until the broadcast ends.
void collectAll(DisplayObject* o, std::vector<DisplayObjectPtr>& out) {
    if (auto p = o->weak_from_this().lock()) out.push_back(std::move(p));
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(o))
        for (const auto& child : c->children()) collectAll(child.get(), out);
}

// Sends the event to the object and its descendants, collected first so that
// listeners may change the tree while it travels.
void broadcast(DisplayObject* o, Event& event) {
    std::vector<DisplayObjectPtr> all;
    collectAll(o, all);
    // One event object serves all of them: dispatching resets its stop flags, so a listener that
    // stops it does not silence the next object.
    for (auto& d : all) d->dispatchEvent(event);
}

}  // namespace

// A child may outlive the container through another shared_ptr, so its parent pointer must not be
// left dangling.
DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& c : children_) c->parent_ = nullptr;
}

DisplayObject* DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    return addChildAt(std::move(child), children_.size());
}

DisplayObject* DisplayObjectContainer::addChildAt(DisplayObjectPtr child, std::size_t index) {
    if (!child) return nullptr;
    DisplayObject* raw = child.get();
    if (raw == this || raw->contains(this)) return nullptr;  // no cycles
    // Already a child here: only its position changes, and no event is sent.
    if (raw->parent_ == this) {
        setChildIndex(raw, index);
        return raw;
    }
    if (raw->parent_) raw->parent_->removeChild(raw);
    // Clamped after the removal above, whose listeners may have changed this list.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
    raw->parent_ = this;
    Event added(Event::ADDED, true);
    raw->dispatchEvent(added);
    // An ADDED listener may have moved the child elsewhere, in which case this add must not
    // announce the stage.
    if (stage() && raw->parent_ == this) {
        Event onStage(Event::ADDED_TO_STAGE);
        broadcast(raw, onStage);
    }
    return raw;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
    const int i = getChildIndex(child);
    if (i < 0) return nullptr;
    return removeChildAt(static_cast<std::size_t>(i), dispose);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(std::size_t index, bool dispose) {
    if (index >= children_.size()) return nullptr;
    // This copy keeps the child alive through the listeners and the erase, and becomes the return
    // value.
    DisplayObjectPtr child = children_[index];
    Event removed(Event::REMOVED, true);
    child->dispatchEvent(removed);
    if (stage()) {
        Event offStage(Event::REMOVED_FROM_STAGE);
        broadcast(child.get(), offStage);
    }
    // Listeners may have moved things around; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
    }
    if (dispose) child->dispose();
    return child;
}

void DisplayObjectContainer::removeChildren(bool dispose) {
    while (!children_.empty()) removeChildAt(children_.size() - 1, dispose);
}

DisplayObject* DisplayObjectContainer::getChildAt(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

DisplayObjectPtr DisplayObjectContainer::childPtr(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

// The index counts positions after the child is taken out: in A, B, C, moving A to 2 gives B, C,
// A. Larger values mean the end.
void DisplayObjectContainer::setChildIndex(DisplayObject* child, std::size_t index) {
    const int old = getChildIndex(child);
    if (old < 0) return;
    DisplayObjectPtr keep = children_[static_cast<std::size_t>(old)];
    children_.erase(children_.begin() + old);
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(keep));
}

DisplayObject* DisplayObjectContainer::getChildByName(const std::string& n) const {
    for (const auto& c : children_)
        if (c->name == n) return c.get();
    return nullptr;
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    if (children_.empty()) {
        // An empty container is a point at its origin.
        const Point p = getTransformationMatrix(targetSpace).transform(0, 0);
        return {p.x, p.y, 0, 0};
    }
    // Starts from the first child so that the container's own origin does not enter the union.
    Rectangle r = children_[0]->getBounds(targetSpace);
    for (std::size_t i = 1; i < children_.size(); ++i) r = r.united(children_[i]->getBounds(targetSpace));
    return r;
}

DisplayObject* DisplayObjectContainer::hitTest(Point local) {
    if (!visible || !touchable) return nullptr;
    for (std::size_t i = children_.size(); i-- > 0;) {
        DisplayObject* child = children_[i].get();
        const Matrix m = child->transformationMatrix();
        if (m.determinant() == 0) continue;  // squashed flat: nothing to touch
        // The child's matrix maps its space to this one, so the inverse brings the point in: with
        // x 100 and scale 2, 140 becomes 20.
        const Point p = m.inverted().transform(local);
        if (DisplayObject* hit = child->hitTest(p)) return hit;
    }
    return nullptr;
}

void DisplayObjectContainer::render(Painter& painter) const {
    for (const auto& c : children_) painter.drawObject(*c);
}

void DisplayObjectContainer::dispose() {
    for (auto& c : children_) {
        c->dispose();
        c->parent_ = nullptr;
    }
    children_.clear();
    DisplayObject::dispose();
}

void DisplayObjectContainer::broadcastEvent(Event& event) { broadcast(this, event); }

}  // namespace lumora
