#pragma once
// The light scrambling of the saved progress text: the UTF-16 code unit at
// position i is stored as its value plus (i mod period), and lowered by the
// same amount on reading. It only keeps the file from being read or edited
// at a glance; it is no protection.
#include <optional>
#include <string>

namespace lumora {

// text is UTF-8. Each scrambled code unit is written as the code point of
// that value (so the result stays plain text for ASCII input, which is all
// the progress store ever writes: its JSON escapes everything else).
std::string scrambleText(const std::string& text, int period);

// The inverse; nullopt when stored is not UTF-8, or the lowered units are
// not valid UTF-16 (a damaged or foreign file).
std::optional<std::string> unscrambleText(const std::string& stored, int period);

}  // namespace lumora
