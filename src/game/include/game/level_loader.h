#pragma once
// Builds the space from a level text: one part per entry of "optics", mapped
// from the 4:3 design frame into the current space, with its locks.
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lumora {

// Thrown for a level that parses but cannot be built (e.g. an unknown
// "partClassName"). JSON syntax errors arrive as nlohmann::json::parse_error.
class LevelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Static loader operations; the level catalogue's LevelMan derives from it,
// so LevelMan::loadFromString is this one.
class LevelLoader {
public:
    static constexpr double DEFAULT_EDITOR_SCREEN_RATIO = 4.0 / 3.0;
    static constexpr double DEFAULT_SCREEN_HEIGHT = 600;

    // Parses `source` (the parser's error is thrown to the caller), then
    // loadFromObject. `mode` has no effect.
    static void loadFromString(std::string_view source, const void* mode = nullptr);
    // Resets Space::INSTANCE and adds the level's parts. Throws LevelError
    // for a root that is not an object or an unknown kind (entries before it
    // stay in the space).
    static void loadFromObject(const nlohmann::json& level);
    // Where a level file's "x", "y" or "radius" lands in the current space
    // (the design frame centred in it); any other key's value is its own.
    static double toSpace(std::string_view key, double value);
};

}  // namespace lumora
