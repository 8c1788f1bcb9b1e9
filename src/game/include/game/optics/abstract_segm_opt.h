#pragma once
// The base of every straight-segment part: angle, end points and the test
// whether a photon's last step crossed the segment, and from which side.
#include <numbers>

#include "game/optics/abstract_opt.h"

namespace lumora {

class AbstractSegmOpt : public AbstractOpt {
public:
    static constexpr double PI = std::numbers::pi;
    static constexpr double PI2 = std::numbers::pi / 2;
    // setAngle keeps a segment this far off the vertical (radians).
    static constexpr double VERTICAL_MARGIN = 0.001;
    static constexpr int INTERSECTS_RIGHTTOLEFT = -1;
    static constexpr int INTERSECTS_NONE = 0;
    static constexpr int INTERSECTS_LEFTTORIGHT = 1;

    AbstractSegmOpt(double x, double y, double radius, double angle);

    // Read freely; write through setAngle.
    double angle;
    double anglePI;  // direction of the normal (-sin angle, cos angle)
    PartPoint A, B;      // A = centre + (cos, sin) * radius, B = centre - the same

    void setX(double value) override;
    void setY(double value) override;
    void setRadius(double value) override;
    void updateBounds() override;
    virtual void setAngle(double value);

    // 1 when the photon's last step crossed from the front (the side the
    // normal points to), -1 from the back, 0 when it did not cross.
    int photonIntersects(const Photon& p) const {
        const double px = p.x, py = p.y, ox = p.oldx, oy = p.oldy;
        const bool sideP = (A.x - px) * (B.y - py) - (B.x - px) * (A.y - py) > 0;
        const bool sideO = (A.x - ox) * (B.y - oy) - (B.x - ox) * (A.y - oy) > 0;
        if (sideP == sideO) return INTERSECTS_NONE;
        const double k = 1 / ((B.y - A.y) * (ox - px) - (B.x - A.x) * (oy - py));
        const double t = ((B.x - A.x) * (py - A.y) - (B.y - A.y) * (px - A.x)) * k;
        const double ix = px + t * (ox - px);
        const double iy = py + t * (oy - py);
        if (!(left <= ix && ix <= right && top <= iy && iy <= bottom)) return INTERSECTS_NONE;
        return sideP ? INTERSECTS_LEFTTORIGHT : INTERSECTS_RIGHTTOLEFT;
    }

    AbstractSegmOpt* asSegment() override { return this; }

protected:
    void updateEnds();
};

}  // namespace lumora
