#pragma once
// What a run of the game gets from the device, as the interfaces above the
// platform know them. The program fills it with the platform's versions
// (files, the mixer, the system's opener, the share pages) and tests with
// fakes; the game shell builds none of them itself. Owned by the filler,
// which keeps them alive while the shell lives.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "base/audio.h"
#include "base/device.h"
#include "base/share.h"
#include "base/storage.h"
#include "base/store.h"

namespace lumora {

// Reads a whole file that anyone could have put there, at most maxBytes:
// its text, or nothing. `why` stays empty when the file is simply not there
// and says what was wrong otherwise (not a regular file, too large, ...).
using ReadFile = std::function<std::optional<std::string>(const std::string& path, std::size_t maxBytes,
                                                          std::string& why)>;

struct Services {
    Storage* storage = nullptr;     // the progress object (required)
    Audio* audio = nullptr;         // required: a silent one without a device
    Store* store = nullptr;         // null: no store page is ever opened
    ShareService* share = nullptr;  // null: the device has no sharing service
    DeviceInfo device;
    // How level files are read (required where levels are played).
    ReadFile readFile;
    // Settings of the build the rating prompt and sharing use.
    StoreAddresses storePages;
    std::string facebookAppId;  // "": the Facebook channel stays off
    // Where share_0.png and share_1.png are.
    std::string sharePictures;
    // Where the progress is kept, for the messages about it ("": in memory).
    std::string savesFolder;
};

}  // namespace lumora
