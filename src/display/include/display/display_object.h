#pragma once
// The base of everything in the display tree: a transform (pivot, position,
// rotation, independent x/y scale, skew), opacity, visibility, touchability,
// blend mode and an optional filter. Objects are shared: a container holds
// its children through shared pointers and anyone may hold more, so a
// detached object stays alive for as long as somebody needs it.
#include <memory>
#include <optional>
#include <string>

#include "display/event.h"
#include "display/geometry.h"
#include "platform/renderer.h"

namespace lumora {

class DisplayObjectContainer;
class FragmentFilter;
class Painter;
class Stage;

class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject() = default;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;
    ~DisplayObject() override;

    // Transform, applied as: move by -pivot, scale, skew, rotate, move to (x, y).
    double x = 0, y = 0;
    double pivotX = 0, pivotY = 0;
    double scaleX = 1, scaleY = 1;
    double rotation = 0;        // radians, clockwise on screen (y points down)
    double skewX = 0, skewY = 0;  // radians
    double alpha = 1;           // multiplies down the tree
    bool visible = true;
    bool touchable = true;      // false hides the object and its children from touches
    // The renderer's modes (Normal, Add, Copy = opaque); unset takes the
    // parent's mode, Normal at the top of a draw.
    std::optional<BlendMode> blendMode;
    std::shared_ptr<FragmentFilter> filter;
    std::string name;

    void setScale(double s) { scaleX = scaleY = s; }
    void setPosition(double px, double py) { x = px; y = py; }
    // Puts the pivot at the centre of the object's own bounds.
    void alignPivot();

    DisplayObjectContainer* parent() const { return parent_; }
    // The topmost ancestor (the object itself when it has no parent).
    DisplayObject* root();
    const DisplayObject* root() const;
    // The stage the object is on, or null.
    Stage* stage();
    const Stage* stage() const;
    // Whether `other` is this object or lies inside it.
    bool contains(const DisplayObject* other) const;
    void removeFromParent(bool dispose = false);

    // Maps this object's coordinates into its parent's.
    Matrix transformationMatrix() const;
    // Maps this object's coordinates into targetSpace's (null: the root's parent space,
    // i.e. stage coordinates for an object on the stage).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // Axis-aligned bounds in targetSpace (null as above).
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const;
    // The object's own rectangle in its local coordinates (before its transform).
    virtual Rectangle localBounds() const { return {}; }

    // Width and height in the parent's coordinates; setting them changes the scale.
    double width() const;
    double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // The topmost visible, touchable object under the local point, or null.
    virtual DisplayObject* hitTest(Point local);

    // Draws the object with the painter's current state (transform, alpha, blend
    // mode) already including this object's own.
    virtual void render(Painter& painter) const = 0;

    // Drops listeners (and children, in containers). The object stays usable.
    virtual void dispose();

    // Dispatches with the whole parent chain kept alive, so a listener may
    // remove or release objects of the chain while the event travels.
    void dispatchEvent(Event& event) override;
    using EventDispatcher::dispatchEventWith;

    // Whether anything of the object could show (visible, some alpha, non-zero scale).
    bool hasVisibleArea() const { return visible && alpha > 0 && scaleX != 0 && scaleY != 0; }

protected:
    void collectBubbleChain(std::vector<EventDispatcher*>& chain) const override;

private:
    friend class DisplayObjectContainer;
    DisplayObjectContainer* parent_ = nullptr;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace lumora
