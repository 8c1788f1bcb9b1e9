#pragma once
// A small LZ77 packer for texts carried in links: level JSON repeats its
// keys in every part, so back-references shrink it to about a third with no
// library behind it. Tokens, one control byte each:
//   0x00..0x7F  a run of (c + 1) literal bytes follows;
//   0x80..0xFF  copy (c - 0x80 + 3) bytes from `offset` back (two bytes
//               after it, little-endian, 1..65535), overlapping allowed.
// A shared prefix (a dictionary both sides know) may be referenced as if it
// came just before the text; it is not part of the output. Unpacking is
// bounded: it refuses a reference before the prefix, a stream cut short,
// and any output longer than maxOut.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

std::string packBytes(std::string_view in, std::string_view prefix = {});
std::optional<std::string> unpackBytes(std::string_view packed, std::size_t maxOut, std::string_view prefix = {});

}  // namespace lumora
