#pragma once
// A whole game's window, headless: the app on virtual time, its stage and the
// render root on it, as start-up makes them. A GameShell built on it must go
// before it does.
#include <cstdlib>
#include <memory>

#include "display/stage.h"
#include "platform/app.h"
#include "view/render_root.h"

namespace lumora {

struct ShellWindow {
    ShellWindow(int width, int height)
        : app(options(width, height)), stage(app.stageWidth(), app.stageHeight(), &app.renderer()) {
        stage.addChild(root);
    }
    bool step() {
        return app.step([this](double dt) { stage.frame(dt); });
    }

    App app;
    Stage stage;
    std::shared_ptr<RenderRoot> root = std::make_shared<RenderRoot>();

private:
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
