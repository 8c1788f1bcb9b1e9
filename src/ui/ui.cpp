#include "ui/ui.h"

#include <stdexcept>

#include "display/stage.h"
#include "managers/cookies.h"
#include "managers/sound_man.h"
#include "ui/back_event.h"
#include "ui/background.h"
#include "ui/editor/level_editor.h"
#include "ui/editor/my_levels.h"
#include "ui/key_control.h"
#include "ui/level_man.h"
#include "ui/menu_text_button.h"
#include "ui/screens.h"
#include "ui/top_menu_gameplay.h"
#include "view/controllers.h"
#include "view/controllers/dragging_area.h"
#include "view/controllers/optic_controller.h"
#include "view/game_parts.h"
#include "view/optics.h"
#include "view/play_field.h"
#include "view/space_renderer.h"
#include "view/ui_sizes.h"

namespace lumora {

// Both checks come before the first write to the session, so a constructor that throws leaves the
// session as it was. The timers and the random source are required here because later code uses
// them without testing.
UI::UI(GameSession& session, UiHost host) : session_(session), host_(std::move(host)) {
    if (session_.ui) throw std::logic_error("Call UI.INSTANCE instead of creating a new instance!");
    if (!host_.timers || !host_.random) throw std::invalid_argument("UI needs timers and a random source");
    session_.ui = this;
    // The screens schedule their delays on the root's timers.
    session_.timers = host_.timers;
    // The target test ignores the same event arriving from a child, and the flag stops a second
    // arrival on the stage from building the layers again.
    addEventListener(Event::ADDED_TO_STAGE, [this](Event& e) {
        if (e.target() == this && !initialised_) init();
    });
    // Frames before init() must be skipped, since update() dereferences the layers without null
    // checks.
    addEventListener(Event::ENTER_FRAME, [this](Event&) {
        if (initialised_) update();
    });
    addEventListener(MenuTextButton::CLICKED, [this](Event&) {
        if (session_.sound) session_.sound->playSound("click");
    });
}

// The pending activation captures this, so its timer has to go first. The delayed calls of
// resumeLevel() hold weak pointers to the layers and may stay.
UI::~UI() {
    if (host_.timers && activation_) host_.timers->clearTimer(activation_);
    removeChildren(true);
    // The layers may outlive the root in a test's hands; the session forgets them now.
    if (session_.spaceRenderer == spaceRenderer.get()) session_.spaceRenderer = nullptr;
    // Each session pointer is cleared only while it still points at this root's own object, so a
    // value set by someone else survives.
    if (session_.optics == optics.get()) session_.optics = nullptr;
    if (session_.controllers == controllers.get()) session_.controllers = nullptr;
    if (controllers && session_.draggingArea == controllers->draggingArea().get()) session_.draggingArea = nullptr;
    if (session_.ui == this) session_.ui = nullptr;
}

void UI::init() {
    initialised_ = true;
    Stage* stage = session_.stage;
    const int W = stage ? stage->stageWidth : 0, H = stage ? stage->stageHeight : 0;
    frameRate = screenFrameRate(W, H);
    if (host_.setFrameRate) host_.setFrameRate(frameRate);
    // One step a frame: the simulation's timers count steps of this length.
    if (session_.space) session_.space->setStepRate(frameRate);
    UiSizes::compute(W, H, host_.dpi);
    textButtonHeight = UiSizes::textButtonHeight;
    roundButtonHeight = UiSizes::roundButtonHeight;

    keys = std::make_unique<KeyControl>(session_, *this);
    background = std::make_shared<Background>(session_, host_.visualRandom ? *host_.visualRandom : *host_.random);
    spaceRenderer = std::make_shared<SpaceRenderer>(session_.space, session_.stage);
    spaceRenderer->adaptiveTrails = host_.adaptiveQuality;
    optics = std::make_shared<Optics>(session_.space);
    controllers = std::make_shared<Controllers>(session_.space);
    OpticController::installFactories(*controllers);
    session_.spaceRenderer = spaceRenderer.get();
    session_.optics = optics.get();
    session_.controllers = controllers.get();
    tutorial = std::make_shared<Tutorial>(session_);
    topMenu = std::make_shared<TopMenuGameplay>(session_, *host_.timers);
    titleMenu = std::make_shared<TitleMenu>(session_);
    // The scattering only changes looks: it draws from the looks source.
    levelSelect = std::make_shared<LevelSelectMenu>(session_, host_.visualRandom ? host_.visualRandom : host_.random);
    levelPacksList = std::make_shared<LevelPacksList>(session_);
    credits = std::make_shared<Credits>(session_);
    options = std::make_shared<Options>(session_);
    profiles = std::make_shared<Profiles>(session_);
    social = std::make_shared<Social>(session_);
    rateGame = std::make_shared<RateGame>(session_);
    editor = std::make_shared<LevelEditor>(session_);
    myLevels = std::make_shared<MyLevels>(session_);
    // Where the device shares, the title's SHARE starts the generic share;
    // elsewhere it opens the profiles screen.
    if (social->isSupported())
        titleMenu->share = [this] {
            if (session_.social) session_.social->shareGeneric();
        };
    titleMenu->toggleFullscreen = host_.toggleFullscreen;
    controllers->tutorialOverlay = tutorial;
    for (DisplayObjectPtr layer : std::initializer_list<DisplayObjectPtr>{
             background, spaceRenderer, optics, controllers, tutorial, topMenu, titleMenu, levelSelect,
             levelPacksList, credits, options, profiles, social, rateGame, editor, myLevels})
        addChild(layer);
    session_.draggingArea = dynamic_cast<DraggingArea*>(controllers->draggingArea().get());
    if (Space* sp = session_.space) {
        sp->setPhotonLayer(spaceRenderer.get());
        sp->setControllersFocus(controllers.get());
    }
}

void UI::update() {
    const bool symbols = colourSymbols();
    controllers->colourSymbols = symbols;
    optics->colourSymbols = symbols;
    spaceRenderer->colourSymbols = symbols;
    // The layers are this root's own; the space is the one it was given.
    PlayField{controllers.get(), optics.get(), session_.space, spaceRenderer.get()}.step();
    if (keys) keys->update();
}

bool UI::colourSymbols() const {
    return host_.colourSymbols || (session_.cookies && session_.cookies->symbols);
}

// Each member is tested because the call may come before init() has made them.
void UI::focus() {
    if (keys) keys->levelFocused();
    if (optics) optics->focus();
    if (controllers) controllers->focus();
    if (topMenu) topMenu->show();
}

void UI::onKey(const KeyEvent& key) {
    // While a text box takes typing, every key is the box's.
    if (session_.stage && session_.stage->textFocus() && session_.stage->processTextKey(key)) return;
    // The editor takes its own keys; what it leaves goes on as usual.
    if (editor && editor->isOpen() && editor->onKey(key.keyCode, key.down)) return;
    if (keys) {
        if (key.down) keys->keyDown(key.keyCode);
        else keys->keyUp(key.keyCode);
    }
    // Every control that means back (the back key, Backspace, Escape, or one
    // the platform marks) becomes the one BackEvent, on release.
    if (key.down) return;
    // During play Escape opens the in-game menu; the hardware back key,
    // Backspace and B keep doing nothing there.
    if (key.keyCode == KEY_ESCAPE && keys && keys->escapeInPlay()) return;
    if (key.back || isBackKey(key.keyCode)) {
        BackEvent e;
        dispatchEvent(e);
    }
}

void UI::deactivate() {
    active_ = false;
    if (keys) keys->releaseAll();
    if (activation_) host_.timers->clearTimer(activation_);
    activation_ = 0;
    alpha = DEACTIVATED_ALPHA;
    if (host_.stopFrames) host_.stopFrames();
    if (session_.sound) session_.sound->pause();
}

// Full opacity, frames and sound return only after the delay. A second call within it restarts the
// wait, and a deactivate() cancels it, so quick switching back and forth gives at most one
// restart.
void UI::activate() {
    if (host_.requestImmersive) host_.requestImmersive();
    if (activation_) host_.timers->clearTimer(activation_);
    activation_ = host_.timers->setTimeout(ACTIVATION_DELAY_MS, [this] {
        // The timer has fired, so its id is forgotten and later calls do not try to clear it.
        activation_ = 0;
        active_ = true;
        alpha = 1;
        if (host_.startFrames) host_.startFrames();
        if (session_.sound) session_.sound->unPause();
    });
}

void UI::resumeLevel() {
    // Weak: a screen root torn down meanwhile leaves the timers nothing to do.
    host_.timers->setTimeout(500, [top = std::weak_ptr<TopMenuGameplay>(topMenu)] {
        if (auto t = top.lock()) t->show();
    });
    if (background) background->hide();
    host_.timers->setTimeout(600, [o = std::weak_ptr<Optics>(optics), c = std::weak_ptr<Controllers>(controllers)] {
        if (auto p = o.lock()) p->show();
        if (auto p = c.lock()) p->show();
    });
    LevelMan* lm = session_.levels;
    if (lm && lm->loadedLevel()) {
        // A level from outside has no tutorial: its light comes back.
        host_.timers->setTimeout(600, [sp = session_.space] {
            if (sp) sp->ignite();
        });
        return;
    }
    const int level = lm ? lm->currentLevelIDAbs : -1;
    Cookies* c = session_.cookies;
    // Back on the first tutorial level, its help comes again.
    if (level == 0 && c) c->skipTutorial = false;
    if (lm && lm->currentLevelPackID == 0 && !(c && c->skipTutorial)) {
        host_.timers->setTimeout(600, [level, t = std::weak_ptr<Tutorial>(tutorial)] {
            if (auto p = t.lock()) p->showHelp(level);
        });
    }
    // Level 0's light comes on with its tutorial.
    if (level > 0) {
        host_.timers->setTimeout(600, [sp = session_.space] {
            if (sp) sp->ignite();
        });
    }
}

}  // namespace lumora
