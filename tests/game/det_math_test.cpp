// The core's own maths against the C library: within a few units in the
// last place where the game uses them, and the C library's special cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/det_math.h"

namespace lumora {
namespace {

// Distance in representable doubles.
double ulps(double a, double b) {
    // Equal values leave early, which also covers two equal infinities, whose difference would be
    // NaN.
    if (a == b) return 0;
    // The gap is measured at b, the reference value, towards the next larger double. Near 1 that
    // is 2^-52, so a result one double above 1 counts as 1.
    return std::fabs(a - b) / std::fabs(std::nextafter(b, std::numeric_limits<double>::infinity()) - b);
}

std::vector<double> sweep(double from, double to, int n) {
    std::vector<double> v;
    for (int i = 0; i <= n; ++i) v.push_back(from + (to - from) * i / n);
    return v;
}

TEST(DetMath, SineAndCosineStayWithinFewUlpsOverTheGamesAngles) {
    double worst = 0;
    for (double x : sweep(-200, 200, 40001)) {
        // The comparison works as a factor of 0 or 1 and drops points where the reference is
        // within 1e-3 of zero. Doubles lie so close together there that a harmless error would
        // count as many units.
        worst = std::max(worst, ulps(dmath::sin(x), std::sin(x)) * (std::fabs(std::sin(x)) > 1e-3));
        worst = std::max(worst, ulps(dmath::cos(x), std::cos(x)) * (std::fabs(std::cos(x)) > 1e-3));
        // Near the zeros the absolute error is what counts.
        EXPECT_NEAR(dmath::sin(x), std::sin(x), 1e-15) << x;
        EXPECT_NEAR(dmath::cos(x), std::cos(x), 1e-15) << x;
    }
    EXPECT_LE(worst, 4) << "ulps";
    EXPECT_EQ(dmath::sin(0.0), 0.0);
    // Checked by its sign bit because -0.0 and 0.0 compare equal.
    EXPECT_TRUE(std::signbit(dmath::sin(-0.0)));
    EXPECT_EQ(dmath::cos(0.0), 1.0);
    EXPECT_TRUE(std::isnan(dmath::sin(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(dmath::cos(std::numeric_limits<double>::quiet_NaN())));
}

TEST(DetMath, ArcTangentCoversEveryQuadrantAndEdge) {
    double worst = 0;
    for (double a : sweep(-3.14159, 3.14159, 20001))
        for (double r : {1e-3, 1.0, 37.5, 1e6}) {
            // The angle depends only on the ratio of y to x, so the same direction is tried at
            // lengths from 1e-3 to 1e6.
            const double y = r * std::sin(a), x = r * std::cos(a);
            worst = std::max(worst, ulps(dmath::atan2(y, x), std::atan2(y, x)));
        }
    EXPECT_LE(worst, 4) << "ulps";
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double y, x;
    };
    for (const Case c : {Case{0.0, 1.0}, {-0.0, 1.0}, {0.0, -1.0}, {-0.0, -1.0}, {0.0, -0.0}, {-0.0, -0.0},
                         {1.0, 0.0}, {-1.0, 0.0}, {inf, 1.0}, {1.0, inf}, {1.0, -inf}, {inf, inf}, {-inf, -inf},
                         {-2.0, -2.0}, {3.0, 1e-300}}) {
        EXPECT_DOUBLE_EQ(dmath::atan2(c.y, c.x), std::atan2(c.y, c.x)) << c.y << " " << c.x;
        // Needed beside the value check, which takes both zeros as equal. With y = -0.0 the sign
        // decides between -0.0 and 0.0 for positive x, and between -pi and pi for negative x.
        EXPECT_EQ(std::signbit(dmath::atan2(c.y, c.x)), std::signbit(std::atan2(c.y, c.x))) << c.y << " " << c.x;
    }
    EXPECT_TRUE(std::isnan(dmath::atan2(std::nan(""), 1.0)));
}

TEST(DetMath, PowerOfTheUnitIntervalAndHypotenuse) {
    // exp(y log x): the error grows with |y log x|, in units of the last place.
    double worst = 0;
    auto note = [&](double x, double e) {
        // Dividing by 1 + |y log x| makes the limit of 8 fit all exponents. For x = 0.0001 and
        // exponent 3.7 the divisor is about 35, so some 280 units are allowed there, but only 8 at
        // x = 1.
        worst = std::max(worst, ulps(dmath::pow(x, e), std::pow(x, e)) / (1 + std::fabs(e * std::log(x))));
    };
    for (double x : sweep(0.0001, 1.0, 5000))
        for (double e : {0.6, 0.25, 1.0, 2.0, 3.7, 0.05}) note(x, e);
    for (double x : sweep(0.5, 1000.0, 2000)) note(x, 1.5);
    EXPECT_LE(worst, 8);
    EXPECT_EQ(dmath::pow(0.0, 0.6), 0.0);
    EXPECT_EQ(dmath::pow(0.3, 0.0), 1.0);
    EXPECT_EQ(dmath::pow(1.0, 123.0), 1.0);
    EXPECT_TRUE(std::isnan(dmath::pow(-0.5, 0.6)));
    EXPECT_EQ(dmath::pow(0.0, -1.0), std::numeric_limits<double>::infinity());

    for (double x : sweep(-500, 500, 1001))
        EXPECT_LE(ulps(dmath::hypot(x, 0.37 * x + 3), std::hypot(x, 0.37 * x + 3)), 1) << x;
    EXPECT_EQ(dmath::hypot(3, -4), 5);
    EXPECT_EQ(dmath::hypot(0, -0.0), 0);
    // Squaring 3e200 would overflow and squaring 3e-200 would vanish to 0, so these pass only if
    // the arguments are scaled first.
    EXPECT_DOUBLE_EQ(dmath::hypot(3e200, 4e200), 5e200);
    EXPECT_DOUBLE_EQ(dmath::hypot(3e-200, 4e-200), 5e-200);
    // An infinite side makes the length infinite even when the other is NaN, as in the C library.
    EXPECT_EQ(dmath::hypot(std::numeric_limits<double>::infinity(), std::nan("")),
              std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace lumora
