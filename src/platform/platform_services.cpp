/*
 * Creates the storage, audio, store and share objects for a run and lists them in `services` as
 * plain pointers. This object owns them, so `services` must not be used after it is gone. A run
 * with memory storage gets a store that opens no pages and no share object.
 */
#include "platform/platform_services.h"

#include "base/trace.h"
#include "platform/device.h"
#include "platform/file_read.h"
#include "platform/file_storage.h"
#include "platform/mixer_audio.h"
#include "platform/share.h"
#include "platform/store.h"

namespace lumora {

std::optional<std::string> readOutsideFile(const std::string& path, std::size_t maxBytes, std::string& why) {
    FileRead file = readBoundedFile(path, maxBytes);
    if (file.ok()) return std::move(file.text);
    // An empty reason means that the file does not exist; other failures carry a text. Callers can
    // tell the two apart by that.
    why = file.status == ReadStatus::Missing ? std::string() : file.reason(maxBytes);
    return std::nullopt;
}

PlatformServices::PlatformServices(const PlatformServiceOptions& o) {
    if (o.memoryStorage) storage = std::make_unique<MemoryStorage>();
    else storage = std::make_unique<FileStorage>(o.storageName, FileStorageOptions{.writer = o.storageWriter});
    services.device = queryDevice();
    if (o.sound) audio = std::make_unique<MixerAudio>(o.soundsDir);
    else audio = std::make_unique<SilentAudio>();

    // Runs that keep the player's progress out open no pages and write no
    // share text; sharing is off there, in recording and replay alike. A
    // desktop shares only when the build asks for it (LUMORA_DESKTOP_SHARE).
    if (o.memoryStorage) {
        store = std::make_unique<SystemStore>([](const std::string& address) {
            trace("store page not opened in this run: " + address);
            return false;
        });
    } else {
        store = std::make_unique<SystemStore>();
        services.savesFolder = FileStorage::dataHome();
        if (desktopShareFromBuild()) {
            DesktopShareOptions so;
            so.folder = FileStorage::dataHome();
            // A language tag that starts with "zh", such as zh-CN, is enough, wherever it stands
            // in the list.
            for (const std::string& l : services.device.languages)
                if (l.rfind("zh", 0) == 0) so.sinaWeibo = true;
            share = std::make_unique<DesktopShare>(so);
        }
    }
    services.storage = storage.get();
    services.audio = audio.get();
    services.store = store.get();
    // Null in a memory-storage run and in a build without desktop sharing, so users of `services`
    // must test it.
    services.share = share.get();
    services.storePages = storeAddressesFromBuild();
    services.facebookAppId = facebookAppIdFromBuild();
    services.sharePictures = o.picturesDir;
    services.readFile = readOutsideFile;
}

}  // namespace lumora
