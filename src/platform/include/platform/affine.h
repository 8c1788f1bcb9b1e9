#pragma once
// A 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
#include <cmath>

namespace lumora {

struct Point {
    float x = 0, y = 0;
};

struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(float x, float y) const { return Point{a * x + c * y + tx, b * x + d * y + ty}; }
    Point apply(Point p) const { return apply(p.x, p.y); }

    // (this * o) applies o first, then this.
    Affine operator*(const Affine& o) const {
        return Affine{a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                      b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    float determinant() const { return a * d - b * c; }

    // The inverse; a singular transform gives all zeros, so points map to the
    // origin instead of to infinities.
    Affine inverted() const {
        const float det = determinant();
        if (det == 0) return Affine{0, 0, 0, 0, 0, 0};
        const float id = 1.0f / det;
        return Affine{d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }

    static Affine translation(float x, float y) { return Affine{1, 0, 0, 1, x, y}; }
    static Affine scaling(float sx, float sy) { return Affine{sx, 0, 0, sy, 0, 0}; }
    static Affine rotation(float radians) {
        const float cs = std::cos(radians), sn = std::sin(radians);
        return Affine{cs, sn, -sn, cs, 0, 0};
    }
};

}  // namespace lumora
