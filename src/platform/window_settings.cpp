/*
 * Keeps the window's size and fullscreen choice in a small key-value file, checking stored values
 * again on load.
 */
#include "platform/window_settings.h"

#include <charconv>

#include "platform/file_storage.h"

namespace lumora {

namespace {
const char* STORE_NAME = "lumora_window";

// Returns 0 for a value that is missing, out of range or not wholly a number, so "800px" counts as
// absent.
int side(const std::optional<std::string>& v) {
    if (!v) return 0;
    int n = 0;
    auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
    if (ec != std::errc() || p != v->data() + v->size()) return 0;
    return n >= MIN_WINDOW_SIDE && n <= MAX_WINDOW_SIDE ? n : 0;
}
}  // namespace

WindowSettings loadWindowSettings(bool writer) {
    WindowSettings s;
    FileStorage f(STORE_NAME, FileStorageOptions{.maxBytes = MAX_WINDOW_FILE_BYTES, .writer = writer});
    if (!f.loaded()) return s;
    const auto full = f.get("fullscreen");
    s.fullscreen = full && *full == "true";
    s.width = side(f.get("width"));
    s.height = side(f.get("height"));
    // A size is usable only as a pair, so one bad side discards both.
    if (!s.width || !s.height) s.width = s.height = 0;
    s.known = full || s.width;
    return s;
}

bool saveWindowSettings(const WindowSettings& s) {
    FileStorage f(STORE_NAME, FileStorageOptions{.maxBytes = MAX_WINDOW_FILE_BYTES});
    if (f.path().empty()) return false;
    f.set("fullscreen", s.fullscreen ? "true" : "false");
    // Without a full size both keys are left alone, and only the fullscreen choice is set.
    if (s.width > 0 && s.height > 0) {
        f.set("width", std::to_string(s.width));
        f.set("height", std::to_string(s.height));
    }
    return f.flush();
}

}  // namespace lumora
