#pragma once
// A display object with ordered children: index 0 is drawn first (bottom).
#include <cstddef>
#include <vector>

#include "display/display_object.h"

namespace lumora {

class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;

    // Adds on top. A child of another container moves here; a child of this
    // container moves to the top (no added/removed events for that move).
    DisplayObject* addChild(DisplayObjectPtr child);
    // index is clamped to 0..numChildren.
    DisplayObject* addChildAt(DisplayObjectPtr child, std::size_t index);
    // Returns the removed child (null when it is not a child of this container).
    DisplayObjectPtr removeChild(DisplayObject* child, bool dispose = false);
    DisplayObjectPtr removeChildAt(std::size_t index, bool dispose = false);
    void removeChildren(bool dispose = false);

    std::size_t numChildren() const { return children_.size(); }
    DisplayObject* getChildAt(std::size_t index) const;
    DisplayObjectPtr childPtr(std::size_t index) const;
    // -1 when it is not a child of this container.
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(DisplayObject* child, std::size_t index);
    bool containsChild(const DisplayObject* child) const { return getChildIndex(child) >= 0; }
    DisplayObject* getChildByName(const std::string& name) const;
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point local) override;
    void render(Painter& painter) const override;
    void dispose() override;

    // Dispatches the event to this object and every descendant (no bubbling).
    void broadcastEvent(Event& event);

private:
    std::vector<DisplayObjectPtr> children_;
};

using ContainerPtr = std::shared_ptr<DisplayObjectContainer>;

// A plain container, for grouping (Starling's Sprite).
class Sprite : public DisplayObjectContainer {};

}  // namespace lumora
