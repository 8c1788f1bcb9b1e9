#pragma once
// Colour-vision simulation: how a picture looks to a player with one of the
// three common deficiencies, at full severity (the matrices of Machado,
// Oliveira and Fernandes, 2009, applied in linear RGB). Used to check that
// every two colours of a level stay apart by shape with the symbols on.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumora::cvd {

enum class Deficiency { Protan, Deutan, Tritan };
constexpr std::array<Deficiency, 3> ALL = {Deficiency::Protan, Deficiency::Deutan, Deficiency::Tritan};
std::string name(Deficiency d);  // "protan", "deutan", "tritan"

// One 0xRRGGBB colour as seen with the deficiency.
std::uint32_t simulate(std::uint32_t rgb, Deficiency d);
// Every pixel of an RGBA8 buffer (alpha kept).
void simulate(std::vector<std::uint8_t>& rgba, Deficiency d);
// Distance between two colours in sRGB units (0 .. 441).
double distance(std::uint32_t a, std::uint32_t b);

}  // namespace lumora::cvd
