#include "game/det_math.h"

#include <cmath>
#include <limits>

namespace lumora::dmath {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// pi/2 in three parts of 33, 33 and 53 bits: k * part is exact for the
// first two while |k| < 2^20, so the reduction loses nothing there.
constexpr double PIO2_1 = 1.5707963267341256;
constexpr double PIO2_2 = 6.077100506303966e-11;
constexpr double PIO2_3 = 2.0222662487959506e-21;
constexpr double TWO_OVER_PI = 0.6366197723675814;
constexpr double PIO2 = 1.5707963267948966, PIO2_LO = 6.123233995736766e-17;
constexpr double PI = 3.141592653589793, PI_LO = 1.2246467991473532e-16;
constexpr double PI6 = 0.5235987755982989, PI6_LO = -5.360408832255455e-17;
constexpr double SQRT3 = 1.7320508075688772;
constexpr double TAN_PI12 = 0.2679491924311227;
// ln 2 in a 32-bit and a 53-bit part.
constexpr double LN2_1 = 0.6931471803691238, LN2_2 = 1.9082149292705877e-10;
constexpr double INV_LN2 = 1.4426950408889634;

// Taylor series on |r| <= pi/4, Horner in r^2; the first left-out term is
// below 1e-19 of the result.
double sinPoly(double r) {
    const double z = r * r;
    double p = 1.0 / 355687428096000.0;  // 1/17!
    p = p * z - 1.0 / 1307674368000.0;   // 1/15!
    p = p * z + 1.0 / 6227020800.0;      // 1/13!
    p = p * z - 1.0 / 39916800.0;        // 1/11!
    p = p * z + 1.0 / 362880.0;          // 1/9!
    p = p * z - 1.0 / 5040.0;            // 1/7!
    p = p * z + 1.0 / 120.0;             // 1/5!
    p = p * z - 1.0 / 6.0;               // 1/3!
    return r + r * z * p;
}

double cosPoly(double r) {
    const double z = r * r;
    double p = -1.0 / 6402373705728000.0;  // 1/18!
    p = p * z + 1.0 / 20922789888000.0;    // 1/16!
    p = p * z - 1.0 / 87178291200.0;       // 1/14!
    p = p * z + 1.0 / 479001600.0;         // 1/12!
    p = p * z - 1.0 / 3628800.0;           // 1/10!
    p = p * z + 1.0 / 40320.0;             // 1/8!
    p = p * z - 1.0 / 720.0;               // 1/6!
    p = p * z + 1.0 / 24.0;                // 1/4!
    return 1.0 - 0.5 * z + z * z * p;
}

// x = k * pi/2 + r with |r| <= pi/4 (about); returns k mod 4.
int reduce(double x, double& r) {
    const double k = std::nearbyint(x * TWO_OVER_PI);
    r = ((x - k * PIO2_1) - k * PIO2_2) - k * PIO2_3;
    return int(std::fmod(k, 4.0) + 4.0) & 3;
}

// atan on [0, 1]: pi/6 + atan of a smaller value above tan(pi/12), then
// the series, whose terms fall by u^2 < 0.072 each.
double atanUnit(double t) {
    double base = 0, base_lo = 0;
    if (t > TAN_PI12) {
        t = (t * SQRT3 - 1.0) / (SQRT3 + t);
        base = PI6;
        base_lo = PI6_LO;
    }
    const double z = t * t;
    double p = 0;
    for (int n = 31; n >= 3; n -= 2) p = (n % 4 == 1 ? 1.0 : -1.0) / double(n) + p * z;
    return base + (t + (t * z * p + base_lo));
}

// log of x > 0, finite: x = m 2^e with m in [sqrt(1/2), sqrt(2)), and
// log m = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.172.
double logPositive(double x) {
    int e = 0;
    double m = std::frexp(x, &e);  // [0.5, 1)
    if (m < 0.7071067811865476) {
        m *= 2;
        --e;
    }
    const double s = (m - 1.0) / (m + 1.0);
    const double z = s * s;
    double p = 0;
    for (int n = 29; n >= 3; n -= 2) p = 1.0 / double(n) + p * z;
    const double logm = 2.0 * s + 2.0 * s * z * p;
    return double(e) * LN2_1 + (double(e) * LN2_2 + logm);
}

// e^x: x = k ln2 + r, |r| <= ln2/2, the series to r^17, times 2^k.
double expFinite(double x) {
    if (x > 709.8) return INF;
    if (x < -745.2) return 0.0;
    const double k = std::nearbyint(x * INV_LN2);
    const double r = (x - k * LN2_1) - k * LN2_2;
    double p = 1.0 / 355687428096000.0;  // 1/17!
    const double inv[] = {1.0 / 20922789888000.0, 1.0 / 1307674368000.0, 1.0 / 87178291200.0, 1.0 / 6227020800.0,
                          1.0 / 479001600.0,      1.0 / 39916800.0,      1.0 / 3628800.0,     1.0 / 362880.0,
                          1.0 / 40320.0,          1.0 / 5040.0,          1.0 / 720.0,         1.0 / 120.0,
                          1.0 / 24.0,             1.0 / 6.0,             0.5};
    for (double c : inv) p = p * r + c;  // 1/16! down to 1/2!
    return std::ldexp(1.0 + (r + r * r * p), int(k));
}

}  // namespace

double sin(double x) {
    if (!std::isfinite(x)) return NaN;
    if (std::fabs(x) < 1e-9) return x;  // keeps -0 and tiny values exact
    double r = 0;
    switch (reduce(x, r)) {
        case 0: return sinPoly(r);
        case 1: return cosPoly(r);
        case 2: return -sinPoly(r);
        default: return -cosPoly(r);
    }
}

double cos(double x) {
    if (!std::isfinite(x)) return NaN;
    double r = 0;
    switch (reduce(x, r)) {
        case 0: return cosPoly(r);
        case 1: return -sinPoly(r);
        case 2: return -cosPoly(r);
        default: return sinPoly(r);
    }
}

double atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return NaN;
    const bool neg = std::signbit(y);
    const double ay = std::fabs(y), ax = std::fabs(x);
    double a;
    if (ay == 0) {
        a = std::signbit(x) ? PI : 0.0;
    } else if (ax == 0) {
        a = PIO2;
    } else if (std::isinf(ax) || std::isinf(ay)) {
        a = std::isinf(ax) && std::isinf(ay) ? PI / 4 : std::isinf(ay) ? PIO2 : 0.0;
        if (std::signbit(x)) a = std::isinf(ay) && !std::isinf(ax) ? PIO2 : PI - a;
    } else {
        // atan(ay / ax) in the first quadrant, then into x's half.
        a = ay <= ax ? atanUnit(ay / ax) : PIO2 - (atanUnit(ax / ay) - PIO2_LO);
        if (std::signbit(x)) a = PI - (a - PI_LO);
    }
    return neg ? -a : a;
}

double pow(double x, double y) {
    if (y == 0) return 1.0;
    if (std::isnan(x) || std::isnan(y)) return NaN;
    if (x < 0) return NaN;
    if (x == 1) return 1.0;
    if (x == 0) return y > 0 ? 0.0 : INF;
    if (std::isinf(x)) return y > 0 ? INF : 0.0;
    if (std::isinf(y)) return (x > 1) == (y > 0) ? INF : 0.0;
    return expFinite(y * logPositive(x));
}

double hypot(double x, double y) {
    const double ax = std::fabs(x), ay = std::fabs(y);
    if (std::isinf(ax) || std::isinf(ay)) return INF;
    if (std::isnan(ax) || std::isnan(ay)) return NaN;
    const double big = ax > ay ? ax : ay, small = ax > ay ? ay : ax;
    if (big == 0) return 0.0;
    // Squares that could overflow or vanish are scaled by a power of two.
    if (big > 1e150 || big < 1e-150) {
        int e = 0;
        std::frexp(big, &e);
        const double sb = std::ldexp(big, -e), ss = std::ldexp(small, -e);
        return std::ldexp(std::sqrt(sb * sb + ss * ss), e);
    }
    return std::sqrt(ax * ax + ay * ay);
}

}  // namespace lumora::dmath
