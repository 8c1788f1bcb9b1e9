#pragma once
// Easing curves by name: a curve maps the progress 0..1 of an animation to
// the share of the way its values have gone (0 at the start, 1 at the end;
// back and elastic curves overshoot in between).
#include <functional>
#include <string>

namespace lumora {

using Transition = std::function<double(double)>;

namespace Transitions {

inline constexpr const char* LINEAR = "linear";
inline constexpr const char* EASE_IN = "easeIn";
inline constexpr const char* EASE_OUT = "easeOut";
inline constexpr const char* EASE_IN_OUT = "easeInOut";
inline constexpr const char* EASE_OUT_IN = "easeOutIn";
inline constexpr const char* EASE_IN_BACK = "easeInBack";
inline constexpr const char* EASE_OUT_BACK = "easeOutBack";
inline constexpr const char* EASE_IN_OUT_BACK = "easeInOutBack";
inline constexpr const char* EASE_OUT_IN_BACK = "easeOutInBack";
inline constexpr const char* EASE_IN_ELASTIC = "easeInElastic";
inline constexpr const char* EASE_OUT_ELASTIC = "easeOutElastic";
inline constexpr const char* EASE_IN_OUT_ELASTIC = "easeInOutElastic";
inline constexpr const char* EASE_OUT_IN_ELASTIC = "easeOutInElastic";
inline constexpr const char* EASE_IN_BOUNCE = "easeInBounce";
inline constexpr const char* EASE_OUT_BOUNCE = "easeOutBounce";
inline constexpr const char* EASE_IN_OUT_BOUNCE = "easeInOutBounce";
inline constexpr const char* EASE_OUT_IN_BOUNCE = "easeOutInBounce";

// The curve of that name; throws std::invalid_argument("Invalid transition: " + name)
// for a name nobody registered.
const Transition& get(const std::string& name);
bool has(const std::string& name);
// Adds a curve or replaces the one of that name (the game adds "easeInOutCubic").
void registerTransition(const std::string& name, Transition fn);

// The built-in curves, for direct use.
double linear(double r);
double easeIn(double r);
double easeOut(double r);
double easeInOut(double r);
double easeOutIn(double r);
double easeInBack(double r);
double easeOutBack(double r);
double easeInElastic(double r);
double easeOutElastic(double r);
double easeInBounce(double r);
double easeOutBounce(double r);

}  // namespace Transitions
}  // namespace lumora
