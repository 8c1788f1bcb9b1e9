#pragma once
// The headless game with the screen root on its stage, for the screen tests:
// the built art's frame sizes, a tap through the stage's real touch path.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../fixture.h"
#include "managers/metrics.h"
#include "base/input.h"
#include "base/store.h"
#include "ui/back_event.h"
#include "ui/ui.h"

namespace lumora::test {

// Usage events the screens log, by name.
struct RecordingSink : MetricsSink {
    std::vector<std::string>* events;
    void log(const std::string& name, std::optional<std::int64_t>) override { events->push_back(name); }
};

// An app store that remembers the pages it was asked to open.
struct FakeStore : Store {
    std::vector<std::string> opened;
    bool result = true;
    bool openPage(const std::string& a) override {
        opened.push_back(a);
        return result;
    }
};

class ScreenTest : public ::testing::Test {
protected:
    // Puts a new screen root on the stage.
    void makeUi() {
        UiHost host;
        host.timers = &g.timers;
        host.random = &g.rng;
        ui = std::make_shared<UI>(g.session, host);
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
    // Taps the object's origin.
    void tap(DisplayObject& b) {
        const Point p = b.localToGlobal({0, 0});
        tap(p.x, p.y);
    }
    void back() {
        BackEvent e;
        ui->dispatchEvent(e);
    }

    HeadlessGame g;
    ArtWithoutTextures art;
    std::shared_ptr<UI> ui;
};

}  // namespace lumora::test
