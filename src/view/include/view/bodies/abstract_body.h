#pragma once
// The drawing of one optical part (its "body"). A body keeps itself at its
// part's centre and, once a frame, compares a few cached values of the part
// with the part and changes only the pieces whose value differs. Caches start
// unset, so the first redraw draws everything. Bodies never change their
// part and never take touches.
#include <limits>
#include <memory>
#include <string>

#include "display/container.h"

namespace lumora {

class AbstractOpt;

class AbstractBody : public Sprite {
public:
    // The body of the part's kind from the view table (view/part_views.h). Throws
    // std::invalid_argument for a kind without one (the loader knows no such
    // kind, so this is a programming error).
    static std::shared_ptr<AbstractBody> GET_BODY(AbstractOpt& part);

    explicit AbstractBody(AbstractOpt& part);

    AbstractOpt* part;
    double cachedX = std::numeric_limits<double>::quiet_NaN();
    double cachedY = std::numeric_limits<double>::quiet_NaN();

    // Once a frame, from the part-drawing layer.
    void update() { redraw(); }
    // Moves the body when the part moved. Each kind adds what it watches.
    virtual void redraw();
    // Stops the body's animations, leaves the layer and disposes the pieces.
    virtual void destroy();

    // Shorthands for the sizes everything is drawn in.
    static double t();  // UI textButtonHeight
};

using AbstractBodyPtr = std::shared_ptr<AbstractBody>;

// Changed since last time? NaN (unset) always counts as changed.
inline bool differs(double cached, double now) { return !(cached == now); }

}  // namespace lumora
