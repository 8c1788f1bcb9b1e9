#pragma once
// The level being edited, kept in the level format itself: the editor's
// parts are entries of "optics" as a level file holds them, so what is saved
// is exactly what was edited. Every change goes through here and can be
// undone and redone. The play field shows a copy in which every part is free
// to move, turn and resize (editable()); the real locks stay in the document.
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumora {

class Space;

enum class EditorLock { Position, Rotation, Size, Parameter };

class LevelDoc {
public:
    // Undo keeps this many steps; older ones are dropped.
    static constexpr std::size_t MAX_HISTORY = 200;
    // Levels are designed on a 768-unit-high frame.
    static constexpr double SCREEN_HEIGHT = 768;
    // Grid spacing as a fraction of the design frame's height, and the angle step.
    static constexpr double GRID_STEP = 1.0 / 32;
    static constexpr double ANGLE_STEP_DEGREES = 15;

    LevelDoc();
    // Starts from a loaded level text (already parsed); history cleared.
    explicit LevelDoc(nlohmann::json level);

    const nlohmann::json& level() const { return level_; }
    const nlohmann::json& part(std::size_t i) const { return level_["optics"][i]; }
    std::size_t size() const { return level_["optics"].size(); }
    std::string kind(std::size_t i) const;
    bool isSegment(std::size_t i) const { return part(i).contains("angle"); }

    std::string name() const;
    std::string author() const;
    void setName(const std::string& name);
    void setAuthor(const std::string& author);

    // Adds an entry (as a level file holds it); returns its index.
    std::size_t add(nlohmann::json entry);
    void remove(std::size_t i);
    // Sets one key of a part; false (no step recorded) when it already held it.
    bool set(std::size_t i, const std::string& key, const nlohmann::json& value);
    // Several keys at once, one step.
    bool update(std::size_t i, const nlohmann::json& values);
    // Takes position, size and angle from the part the play field shows for
    // entry i (after a handle moved it); one undo step for all four.
    bool takeGeometry(std::size_t i, const Space& space, std::size_t partIndex);

    // The part's own values (not x, y, radius, angle or locks), in file order.
    std::vector<std::string> fields(std::size_t i) const;
    // Steps a field: numbers by a step that suits the key, colours through
    // the four, booleans over; dir is +1 or -1.
    bool stepField(std::size_t i, const std::string& key, int dir);

    bool locked(std::size_t i, EditorLock lock) const;
    // Switches a lock on with ranges around the part's solved values (as
    // the space shows them), or off, dropping its keys.
    bool setLocked(std::size_t i, EditorLock lock, bool on, const Space& space);
    // The lock's range keys for the panel ("positionRadius", ...).
    std::vector<std::string> lockFields(std::size_t i, EditorLock lock) const;
    bool stepLockField(std::size_t i, const std::string& key, int dir);
    // The parameter types the kind takes (the loader refuses the others).
    static std::vector<std::string> parameterTypes(const std::string& kind);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    bool undo();
    bool redo();
    std::size_t undoDepth() const { return undo_.size(); }

    // The level with every part free: any place, any angle, any size, no
    // parameter lock. What the editor's play field is built from.
    nlohmann::json editable() const;
    // The text saved to a file: the level, indented.
    std::string text() const;

    static double snapToGrid(double v, double step = GRID_STEP);
    // The grid is square in the design frame (its x is a fraction of the
    // width) and runs through the frame's middle.
    static constexpr double GRID_X_STEP = GRID_STEP * 3 / 4;
    static double snapX(double x) { return 0.5 + snapToGrid(x - 0.5, GRID_X_STEP); }
    static double snapY(double y) { return snapToGrid(y, GRID_STEP); }
    // Nearest multiple of the step, in [0, 2π).
    static double snapAngle(double radians, double stepDegrees = ANGLE_STEP_DEGREES);

private:
    void record();
    nlohmann::json level_;
    std::vector<nlohmann::json> undo_, redo_;
};

// Lock values are texts with five decimals in level files.
std::string lockText(double v);

}  // namespace lumora
