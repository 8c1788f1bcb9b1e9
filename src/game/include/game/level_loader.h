#pragma once
// Builds the space from a level text: one part per entry of "optics", mapped
// from the 4:3 design frame into the current space, with its locks.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lumora {

class Space;

// Where the 4:3 design frame lies in a space. At 4:3 and wider the frame is
// as high as the space and centred across it (lock centres and ranges then
// stay fractions of the whole space); on a narrower, upright space the frame
// is as wide as the space and centred top to bottom, and the locks are
// fractions of the frame, so every part of a level stays on the screen.
struct DesignFrame {
    double left = 0, top = 0;  // the frame's top-left corner in units
    double w = 0, h = 0, diag = 0;  // truncated to whole units
    bool narrow = false;      // the space is narrower than 4:3
    // Lock values: centre = lockLeft + fx * lockW, radius = f * lockDiag.
    double lockLeft = 0, lockTop = 0, lockW = 0, lockH = 0, lockDiag = 0;
};

// Thrown for a level that parses but cannot be built (e.g. an unknown
// "partClassName", a number too large for a double). JSON syntax errors
// arrive as nlohmann::json::parse_error.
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

    // What a level may ask for. The shipped levels hold 2 to 22 parts, their
    // centres within -0.04..1.02 of the design frame and radii up to 0.76 of
    // its diagonal; beyond these bounds a text is hostile, not a level. The
    // text and the part count are refused, positions and radii are clamped.
    static constexpr std::size_t MAX_TEXT_BYTES = 2u << 20;
    static constexpr std::size_t MAX_PARTS = 200;
    static constexpr double MIN_POSITION = -0.5, MAX_POSITION = 1.5;  // fractions of the frame
    static constexpr double MAX_RADIUS = 1;  // of the frame's diagonal
    static constexpr double MIN_LOCK_POSITION = -1, MAX_LOCK_POSITION = 2;  // of the space
    static constexpr double MAX_LOCK_RADIUS = 1;  // of the space's diagonal
    static constexpr double MAX_LOCK_DIAMETER = 4;  // a radius of the whole diagonal
    // Photons all emitters together may send per frame, counting a locked
    // flux at its highest (the shipped levels send under 40); more would
    // fill the memory within seconds.
    static constexpr double MAX_TOTAL_FLUX = 1000;

    // Parses `source` (the parser's error is thrown to the caller), then
    // loadFromObject. A text over MAX_TEXT_BYTES, or a number past what a
    // double holds, is refused with LevelError.
    static void loadFromString(Space& sp, std::string_view source);
    // Resets sp and adds the level's parts, all or nothing: throws
    // LevelError for a root that is not an object, more than MAX_PARTS
    // parts or MAX_TOTAL_FLUX photons a frame, an unknown kind or a locked
    // parameter the kind does not have, and then leaves sp exactly as it was.
    static void loadFromObject(Space& sp, const nlohmann::json& level);
    // Where a level file's "x", "y" or "radius" lands in sp (the design frame
    // centred in it); any other key's value is its own.
    static double toSpace(const Space& sp, std::string_view key, double value);
    // The frame for a space of that size.
    static DesignFrame frameFor(std::uint32_t w, std::uint32_t h);
    static DesignFrame frameOf(const Space& sp);
};

}  // namespace lumora
