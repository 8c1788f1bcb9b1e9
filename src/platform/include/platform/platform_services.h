#pragma once
// The platform's versions of the services a run of the game gets: the
// progress file (or memory), the mixer (or silence), the system's opener
// for store pages and, where the build asks for it, the desktop's share
// pages. The program makes one before the game shell and keeps it while
// the shell lives.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "base/services.h"

namespace lumora {

struct PlatformServiceOptions {
    // The storage object's name: <name>.json in the data home.
    std::string storageName;
    // Where <name>.wav and <name>.ogg are.
    std::string soundsDir;
    std::string picturesDir;
    // Replays and screenshots keep the player's progress and the speakers
    // out of it: progress in memory, no store page, no sharing.
    bool memoryStorage = false;
    // False when another copy of the game holds the data folder: the file is
    // read and never written.
    bool storageWriter = true;
    bool sound = true;
};

// Services::readFile on this platform (readBoundedFile).
std::optional<std::string> readOutsideFile(const std::string& path, std::size_t maxBytes, std::string& why);

struct PlatformServices {
    explicit PlatformServices(const PlatformServiceOptions& options);
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    std::unique_ptr<Storage> storage;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<Store> store;
    std::unique_ptr<ShareService> share;
    // Points into the above.
    Services services;
};

}  // namespace lumora
