#pragma once
// The headless game with the screen root on its stage, for the screen tests:
// the built art's frame sizes, a tap through the stage's real touch path.
#include <gtest/gtest.h>

#include <memory>

#include "../fixture.h"
#include "platform/input.h"
#include "ui/ui.h"

namespace lumora::test {

class ScreenTest : public ::testing::Test {
protected:
    // Puts a new screen root on the stage.
    void makeUi() {
        ASSERT_TRUE(art.ok) << "the art is not built";
        UiHost host;
        host.timers = &g.timers;
        host.random = &g.rng;
        ui = std::make_shared<UI>(host);
        g.stage->addChild(ui);
    }
    void TearDown() override {
        if (ui) ui->removeFromParent(true);
        ui.reset();
    }
    void touch(TouchPhase phase, double x, double y) {
        TouchPoint p;
        p.id = 1;
        p.phase = phase;
        p.x = float(x);
        p.y = float(y);
        g.stage->processTouch(p);
    }
    void tap(double x, double y) {
        touch(TouchPhase::Began, x, y);
        touch(TouchPhase::Ended, x, y);
    }

    HeadlessGame g;
    ArtWithoutTextures art;
    std::shared_ptr<UI> ui;
};

}  // namespace lumora::test
