#pragma once
// The window's state belongs to the machine, not to a player's profile: a
// small file of its own beside the progress, lumora_window.json in the data
// home (FileStorage), restored at the next start.
#include <cstddef>
#include <string>

namespace lumora {

struct WindowSettings {
    bool known = false;  // a file with usable values was read
    bool fullscreen = false;
    int width = 0, height = 0;  // the window's size when not full screen; 0 = none kept
};

// Sizes outside this range are not restored (a hand-edited or foreign file).
constexpr int MIN_WINDOW_SIDE = 200;
constexpr int MAX_WINDOW_SIDE = 16384;

// The file is a few dozen bytes; anything past this is not ours.
constexpr std::size_t MAX_WINDOW_FILE_BYTES = 64 * 1024;

// writer: this copy holds the data folder (see DataFolderLock); only then
// may a damaged file be moved aside.
WindowSettings loadWindowSettings(bool writer = true);
// False when there is no data home or the write failed.
bool saveWindowSettings(const WindowSettings& s);

}  // namespace lumora
