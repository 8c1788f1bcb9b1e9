#pragma once
// A level carried in a link: "l=" followed by a version letter, the level
// text (minified, then packed: game/byte_pack.h) in URL-safe base64 without
// padding, "." and a check of 16 hex digits (64-bit FNV-1a of the text), so
// a link cut short or mistyped is refused before the level loader sees it.
// Version 1 links (the text unpacked) still open. Decoding is bounded: a
// link longer than MAX_LINK_CHARS is not read at all, it unpacks to at most
// MAX_TEXT_BYTES, and what it holds must then pass the loader's own rules
// (the caller loads it).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

struct LevelLink {
    static constexpr char VERSION = '2';
    static constexpr char PLAIN_VERSION = '1';
    static constexpr std::string_view PREFIX = "l=";
    // Far above any level a person builds (a 22-part level is about 3 KB).
    static constexpr std::size_t MAX_LINK_CHARS = 64 * 1024;
    // A level file's own cap.
    static constexpr std::size_t MAX_TEXT_BYTES = 2 * 1024 * 1024;

    // The "l=..." part of a link for a level text (minified on the way).
    static std::string encode(std::string_view levelText);
    // The level text, or nothing with *why set: too long, another version,
    // not base64, a check that does not match, not JSON. Accepts the value
    // with or without "l=" and a leading "#".
    static std::optional<std::string> decode(std::string_view link, std::string* why = nullptr);
};

}  // namespace lumora
