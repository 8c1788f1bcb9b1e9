#pragma once
// The core's own sine, cosine, arc tangent, power and hypotenuse. The C
// libraries differ in the last bit of these (glibc against the browser's
// musl), and one bit grows into another game over a few hundred frames; these
// use only + - * / and sqrt, which IEEE 754 rounds the same everywhere, so
// every platform gets the same photons. Accurate to a few units in the last
// place over the angles and values the game uses.
namespace lumora::dmath {

double sin(double x);
double cos(double x);
// Quadrants, signed zeros and infinities as the C library's.
double atan2(double y, double x);
// x^y for x >= 0 (NaN for x < 0 unless y is 0).
double pow(double x, double y);
double hypot(double x, double y);

}  // namespace lumora::dmath
