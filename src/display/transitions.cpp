/*
 * Maps a progress ratio from 0 to 1 onto an eased one, and finds such curves by name in one shared
 * table. The built-in curves start at 0 and end at 1, but the back and elastic ones leave that
 * range on the way. Mixed curves are joined from an in and an out curve by combined, and
 * registering a name that exists replaces its curve.
 */
#include "display/transitions.h"

#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

namespace lumora::Transitions {

namespace {

constexpr double BACK = 1.70158;

// First half runs `first` compressed, second half runs `second`.
double combined(double (*first)(double), double (*second)(double), double r) {
    // For easeInOut, r = 0.25 gives 0.5 * easeIn(0.5) = 0.0625 and r = 0.75 gives 0.5 *
    // easeOut(0.5) + 0.5 = 0.9375.
    return r < 0.5 ? 0.5 * first(r * 2) : 0.5 * second(r * 2 - 1) + 0.5;
}

std::map<std::string, Transition>& registry() {
    static std::map<std::string, Transition> r = {
        {LINEAR, linear},
        {EASE_IN, easeIn},
        {EASE_OUT, easeOut},
        {EASE_IN_OUT, easeInOut},
        {EASE_OUT_IN, easeOutIn},
        {EASE_IN_BACK, easeInBack},
        {EASE_OUT_BACK, easeOutBack},
        {EASE_IN_OUT_BACK, [](double r) { return combined(easeInBack, easeOutBack, r); }},
        {EASE_OUT_IN_BACK, [](double r) { return combined(easeOutBack, easeInBack, r); }},
        {EASE_IN_ELASTIC, easeInElastic},
        {EASE_OUT_ELASTIC, easeOutElastic},
        {EASE_IN_OUT_ELASTIC, [](double r) { return combined(easeInElastic, easeOutElastic, r); }},
        {EASE_OUT_IN_ELASTIC, [](double r) { return combined(easeOutElastic, easeInElastic, r); }},
        {EASE_IN_BOUNCE, easeInBounce},
        {EASE_OUT_BOUNCE, easeOutBounce},
        {EASE_IN_OUT_BOUNCE, [](double r) { return combined(easeInBounce, easeOutBounce, r); }},
        {EASE_OUT_IN_BOUNCE, [](double r) { return combined(easeOutBounce, easeInBounce, r); }},
    };
    return r;
}

}  // namespace

double linear(double r) { return r; }
double easeIn(double r) { return r * r * r; }
double easeOut(double r) {
    const double inv = r - 1;
    return inv * inv * inv + 1;
}
double easeInOut(double r) { return combined(easeIn, easeOut, r); }
double easeOutIn(double r) { return combined(easeOut, easeIn, r); }
// Dips below 0 first: r = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
double easeInBack(double r) { return r * r * ((BACK + 1) * r - BACK); }
double easeOutBack(double r) {
    const double inv = r - 1;
    return inv * inv * ((BACK + 1) * inv + BACK) + 1;
}
double easeInElastic(double r) {
    // At r = 0 the formula would give about -0.0005, so the ends are returned exactly.
    if (r == 0 || r == 1) return r;
    const double p = 0.3, s = p / 4, inv = r - 1;
    return -std::pow(2.0, 10 * inv) * std::sin((inv - s) * (2 * std::numbers::pi) / p);
}
double easeOutElastic(double r) {
    if (r == 0 || r == 1) return r;
    const double p = 0.3, s = p / 4;
    return std::pow(2.0, -10 * r) * std::sin((r - s) * (2 * std::numbers::pi) / p) + 1;
}
double easeInBounce(double r) { return 1 - easeOutBounce(1 - r); }
double easeOutBounce(double r) {
    const double s = 7.5625, p = 2.75;
    // Four parabolas of equal curvature that meet at 1. As s = p * p, the second, centred on 1.5 /
    // p with a half width of 0.5 / p, rises by 0.25 from its low point of 0.75.
    if (r < 1 / p) return s * r * r;
    if (r < 2 / p) {
        r -= 1.5 / p;
        return s * r * r + 0.75;
    }
    if (r < 2.5 / p) {
        r -= 2.25 / p;
        return s * r * r + 0.9375;
    }
    r -= 2.625 / p;
    return s * r * r + 0.984375;
}

const Transition& get(const std::string& name) {
    auto& r = registry();
    auto it = r.find(name);
    if (it == r.end()) throw std::invalid_argument("Invalid transition: " + name);
    // Map entries stay in place when others are added, so the reference remains valid, but
    // registering the same name again changes the function behind it.
    return it->second;
}

bool has(const std::string& name) { return registry().count(name) > 0; }

void registerTransition(const std::string& name, Transition fn) { registry()[name] = std::move(fn); }

}  // namespace lumora::Transitions
