#pragma once
// Axis-aligned rectangles and the double-precision 2D affine matrices of the
// display tree (the renderer takes them as float Affine). A matrix maps
// (x, y) to (a·x + c·y + tx, b·x + d·y + ty), as in Flash.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/affine.h"

namespace lumora {

struct Rectangle {
    double x = 0, y = 0, width = 0, height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Edges count as inside, so a point on the border of an image hits it.
    bool contains(double px, double py) const {
        return px >= x && py >= y && px <= x + width && py <= y + height;
    }
    Rectangle united(const Rectangle& o) const {
        const double l = std::min(x, o.x), t = std::min(y, o.y);
        const double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
};

struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix identity() { return {}; }

    Point transform(double x, double y) const {
        return {float(a * x + c * y + tx), float(b * x + d * y + ty)};
    }
    Point transform(Point p) const { return transform(p.x, p.y); }
    Affine toAffine() const { return {float(a), float(b), float(c), float(d), float(tx), float(ty)}; }
    static Matrix fromAffine(const Affine& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

    // this followed by m (m applied after this), like Flash's concat.
    Matrix then(const Matrix& m) const {
        return {a * m.a + b * m.c,        a * m.b + b * m.d,        c * m.a + d * m.c,
                c * m.b + d * m.d,        tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
    }

    double determinant() const { return a * d - b * c; }

    // A singular matrix (an object scaled to zero) inverts to all zeros, which
    // maps every point onto the origin instead of producing NaN.
    Matrix inverted() const {
        const double det = determinant();
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    // Axis-aligned bounds of the rectangle r after this transform.
    Rectangle transformRect(const Rectangle& r) const {
        double minX = std::numeric_limits<double>::max(), minY = minX;
        double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
        const double cx[4] = {r.x, r.right(), r.x, r.right()};
        const double cy[4] = {r.y, r.y, r.bottom(), r.bottom()};
        for (int i = 0; i < 4; ++i) {
            const double px = a * cx[i] + c * cy[i] + tx, py = b * cx[i] + d * cy[i] + ty;
            minX = std::min(minX, px);
            maxX = std::max(maxX, px);
            minY = std::min(minY, py);
            maxY = std::max(maxY, py);
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

}  // namespace lumora
