#include "display/display_object.h"

#include <cmath>

#include "display/container.h"
#include "display/juggler.h"
#include "display/stage.h"

namespace lumora {

DisplayObject::~DisplayObject() {
    // A tween that still drives a field of this object would write into freed memory.
    Juggler::forgetTargetEverywhere(this);
}

void DisplayObject::alignPivot() {
    const Rectangle b = getBounds(this);
    pivotX = b.x + b.width / 2;
    pivotY = b.y + b.height / 2;
}

DisplayObject* DisplayObject::root() {
    DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

const DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

Stage* DisplayObject::stage() { return dynamic_cast<Stage*>(root()); }
const Stage* DisplayObject::stage() const { return dynamic_cast<const Stage*>(root()); }

bool DisplayObject::contains(const DisplayObject* other) const {
    for (const DisplayObject* o = other; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

void DisplayObject::removeFromParent(bool dispose) {
    if (parent_) {
        parent_->removeChild(this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

Matrix DisplayObject::transformationMatrix() const {
    Matrix m;
    // scale, then skew (skewY tilts the x axis, skewX the y axis); most
    // objects have no skew, and thousands of photons a frame skip the trigonometry
    double a1 = scaleX, b1 = 0, c1 = 0, d1 = scaleY;
    if (skewX != 0 || skewY != 0) {
        a1 = scaleX * std::cos(skewY);
        b1 = scaleX * std::sin(skewY);
        c1 = -scaleY * std::sin(skewX);
        d1 = scaleY * std::cos(skewX);
    }
    if (rotation == 0) {
        m.a = a1; m.b = b1; m.c = c1; m.d = d1;
    } else {
        const double cr = std::cos(rotation), sr = std::sin(rotation);
        m.a = a1 * cr - b1 * sr;
        m.b = a1 * sr + b1 * cr;
        m.c = c1 * cr - d1 * sr;
        m.d = c1 * sr + d1 * cr;
    }
    m.tx = x - m.a * pivotX - m.c * pivotY;
    m.ty = y - m.b * pivotX - m.d * pivotY;
    return m;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return {};
    // Walk up until the target (an ancestor) or the top is reached.
    Matrix m;
    const DisplayObject* o = this;
    for (; o && o != targetSpace; o = o->parent_) m = m.then(o->transformationMatrix());
    if (o == targetSpace) return m;  // targetSpace was null or an ancestor
    // Not an ancestor: go up to the top, then down into the target.
    return m.then(targetSpace->getTransformationMatrix(nullptr).inverted());
}

Point DisplayObject::localToGlobal(Point local) const {
    return getTransformationMatrix(nullptr).transform(local);
}

Point DisplayObject::globalToLocal(Point global) const {
    return getTransformationMatrix(nullptr).inverted().transform(global);
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformRect(localBounds());
}

double DisplayObject::width() const { return getBounds(parent_).width; }
double DisplayObject::height() const { return getBounds(parent_).height; }

void DisplayObject::setWidth(double w) {
    // Measure the unscaled width, then scale to the wanted one.
    const double old = scaleX;
    if (std::abs(scaleX) < 1e-12) scaleX = 1;
    const double actual = std::abs(width() / scaleX);
    scaleX = actual > 0 ? w / actual : old;
}

void DisplayObject::setHeight(double h) {
    const double old = scaleY;
    if (std::abs(scaleY) < 1e-12) scaleY = 1;
    const double actual = std::abs(height() / scaleY);
    scaleY = actual > 0 ? h / actual : old;
}

DisplayObject* DisplayObject::hitTest(Point local) {
    if (!visible || !touchable) return nullptr;
    return localBounds().contains(local.x, local.y) ? this : nullptr;
}

void DisplayObject::dispose() { removeEventListeners(); }

void DisplayObject::collectBubbleChain(std::vector<EventDispatcher*>& chain) const {
    for (DisplayObject* o = parent_; o; o = o->parent_) chain.push_back(o);
}

void DisplayObject::dispatchEvent(Event& event) {
    // Hold the target and its ancestors for the duration of the dispatch, on
    // one stack shared by nested dispatches (no allocation once it has grown).
    static std::vector<std::shared_ptr<DisplayObject>> keep;
    // One by one, even when a listener throws: dropping the last hold may
    // destroy an object, which may dispatch again onto this stack.
    struct Release {
        std::size_t base;
        ~Release() {
            while (keep.size() > base) {
                std::shared_ptr<DisplayObject> last = std::move(keep.back());
                keep.pop_back();
            }
        }
    } release{keep.size()};
    for (DisplayObject* o = this; o; o = o->parent_)
        if (auto p = o->weak_from_this().lock()) keep.push_back(std::move(p));
    EventDispatcher::dispatchEvent(event);
}

}  // namespace lumora
