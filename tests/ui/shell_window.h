#pragma once
// A whole game's window, headless: the app on virtual time, its stage and the
// render root on it, and the platform's services, as start-up makes them
// (by default the progress in memory and no sound). A GameShell built on it
// must go before it does.
#include <cstdlib>
#include <memory>

#include "display/stage.h"
#include "managers/cookies.h"
#include "platform/app.h"
#include "platform/platform_services.h"
#include "view/render_root.h"

namespace lumora {

struct ShellWindow {
    explicit ShellWindow(int width, int height, PlatformServiceOptions with = inMemory())
        : app(options(width, height)),
          stage(app.stageWidth(), app.stageHeight(), &app.renderer()),
          platform(withData(with)),
          services(platform.services) {
        stage.addChild(root);
    }
    // No file, no sound device.
    static PlatformServiceOptions inMemory() {
        PlatformServiceOptions o;
        o.memoryStorage = true;
        o.sound = false;
        return o;
    }
    bool step() {
        return app.step([this](double dt) { stage.frame(dt); });
    }

    App app;
    Stage stage;
    std::shared_ptr<RenderRoot> root = std::make_shared<RenderRoot>();
    PlatformServices platform;
    const Services& services;

private:
    static PlatformServiceOptions withData(PlatformServiceOptions o) {
        o.storageName = Cookies::STORAGE_NAME;
        o.soundsDir = std::string(LUMORA_TEST_DATA_DIR) + "/sounds";
        o.picturesDir = std::string(LUMORA_TEST_DATA_DIR) + "/images";
        return o;
    }
    static AppOptions options(int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        AppOptions o;
        o.width = width;
        o.height = height;
        o.virtualTime = true;
        return o;
    }
};

}  // namespace lumora
