/*
 * Scatters the levels of one pack over the screen as buttons and starts the one that is tapped.
 * showLevelPack() sets the title, shows the screen and has placeButtons() make new buttons from
 * the stored progress. A tapped LevelButton only dispatches an event; the screen answers it by
 * readying the play field, setting a timer for the load and hiding itself. hide() sends the
 * buttons flying outwards and takes the screen off its parent after a delay, which a new show()
 * cancels.
 */
#include "ui/level_select_menu.h"

#include <cmath>

#include "display/stage.h"
#include "display/touch.h"
#include "managers/cookies.h"
#include "managers/sound_man.h"
#include "ui/background.h"
#include "ui/level_man.h"
#include "ui/level_packs_list.h"
#include "ui/screen_kit.h"
#include "ui/session_slot.h"
#include "ui/strings.h"
#include "view/controllers.h"
#include "view/optics.h"
#include "view/render_root.h"
#include "view/ui_sizes.h"

namespace lumora {

namespace {

// With the pivot in the middle, x and y place the image's centre. Touch is off unless the caller
// turns it on.
std::shared_ptr<DisplayImage> centredImage(const char* frame, double scale = 1) {
    auto img = std::make_shared<DisplayImage>(RenderRoot::getTexture(frame));
    const Rectangle b = img->localBounds();
    img->pivotX = b.width / 2;
    img->pivotY = b.height / 2;
    img->setScale(scale);
    img->touchable = false;
    return img;
}

// Triples green, leaves red, blue and opacity.
ColorMatrix greenBoost() {
    ColorMatrix m;
    // Rows are five wide, so index 6 is the second entry of the second row: green's share of the
    // new green.
    m.m[6] = 3;
    return m;
}

// Letting go of the pointer is not enough, as the juggler would go on running the tween.
void drop(TweenPtr& t) {
    if (t && t->juggler()) t->juggler()->remove(t.get());
    t.reset();
}
}  // namespace

// ---- one level ----

LevelButton::LevelButton(GameSession& session, int number, int absId) : levelID(absId), id(number), session_(session) {
    glow = centredImage("buttonGlow0000");
    glow->alpha = 0.6;
    body = centredImage("buttonBG0000", 0.5);
    // The one piece that takes touches; hitTest() returns it for the whole button.
    body->touchable = true;
    lock = centredImage("lock0000");
    tick = centredImage("readyButton0000", 0.2);
    const double bodyW = body->width();
    // Down and to the right of the centre: on a body 100 wide the tick is centred at 45, 45.
    tick->x = tick->y = 0.45 * bodyW;
    label = std::make_shared<TextField>(100, 100, std::to_string(number), "gothic", 0, 0xFFFFFF);
    label->setHAlign(HAlign::Center);
    label->setVAlign(VAlign::Center);
    label->setAutoScale(true);
    label->batchable = true;
    label->touchable = false;
    // Two-digit numbers starting with 1 look off-centre by their narrow first digit.
    label->x = -50 - (number >= 10 && number <= 19 ? 2 : 0);
    label->y = -50 + 5;
    for (auto piece : {DisplayObjectPtr(glow), DisplayObjectPtr(body), DisplayObjectPtr(lock), DisplayObjectPtr(tick),
                       DisplayObjectPtr(label)})
        addChild(piece);
    blendMode = BlendMode::Add;
    tick->visible = false;
    lock->visible = false;
    addEventListener(Event::ADDED, [this](Event& e) {
        // Plays the arrival once, even if the button is added again.
        if (e.target() == this && !addedOnce_) {
            addedOnce_ = true;
            onAdded();
        }
    });
    addEventListener(TouchEvent::TOUCH, [this](Event& e) { onTouch(e); });
}

LevelButton::~LevelButton() { stopAnimations(); }

// Covers the two tweens the button keeps. Arrival and fade are not stored, so disposeButtons()
// removes those through the juggler.
void LevelButton::stopAnimations() {
    drop(hover_);
    drop(pulse_);
}

void LevelButton::setLocked(bool on) {
    locked_ = on;
    lock->visible = on;
    label->visible = !on;
    // Locking or unlocking clears the passed mark, so setPassed() has to be called after
    // setLocked(), as placeButtons() does.
    setPassed(false);
}

void LevelButton::setPassed(bool on) {
    passed_ = on;
    tick->visible = on;
    // The green glow is for levels that are open but not yet passed.
    if (on || locked_) glow->filter = nullptr;
    else glow->filter = std::make_shared<ColorMatrixFilter>(greenBoost());
}

void LevelButton::setHinted(bool on) {
    hinted_ = on;
    if (tick) tick->setTexture(RenderRoot::getTexture(on ? "readyButtonHint0000" : "readyButton0000"));
}

// Hover and pulse each change their own factor, so both can run at once. For example 0.4 * 1.1 *
// 1.25 gives a scale of 0.55.
void LevelButton::updateScale() { setScale(displayScale_ * scaleFactor * pulseFactor); }

DisplayObject* LevelButton::hitTest(Point local) {
    if (!visible || !touchable || !body || !body->touchable) return nullptr;
    const double bodyR = body->width() / 2;
    // In the button's own units, so that the circle is at least roundButtonHeight across on
    // screen. With a height of 60 and a scale of 0.25 this gives 120, which is 30 once scaled.
    const double minR = displayScale_ > 0 ? 0.5 * UiSizes::roundButtonHeight / displayScale_ : bodyR;
    const double r = std::max(bodyR, minR);
    return std::hypot(local.x, local.y) <= r ? body.get() : nullptr;
}

// Reads homeX and homeY, so they must be set before the button is added to a parent.
void LevelButton::onAdded() {
    const double w = glow->width() > 0 ? glow->width() : 200;
    displayScale_ = SIZE * UiSizes::roundButtonHeight / w;
    updateScale();
    const double dx = stageW(session_) / 2 - homeX, dy = stageH(session_) / 2 - homeY;
    // The start lies towards the centre by a share that grows with distance. A home 300 and 400
    // away from the centre is 500 off, so k is 0.5 and the button starts halfway in.
    const double k = std::hypot(dx, dy) * 0.001;
    x = homeX + k * dx;
    y = homeY + k * dy;
    if (Juggler* j = stageJuggler(session_)) {
        auto t = std::make_shared<Tween>(this, ARRIVAL_SECONDS, Transitions::EASE_OUT);
        t->moveTo(*this, homeX, homeY);
        j->add(t);
    } else {
        x = homeX;
        y = homeY;
    }
}

void LevelButton::startPulse() {
    drop(pulse_);
    pulse_ = std::make_shared<Tween>(this, 0.25, Transitions::LINEAR);
    pulse_->animate(pulseFactor, 1.25);
    pulse_->reverse = true;
    pulse_->repeatCount = 0;
    // The tween changes only pulseFactor; this call turns it into a visible scale.
    pulse_->onUpdate = [this] { updateScale(); };
    if (Juggler* j = stageJuggler(session_)) j->add(pulse_);
}

void LevelButton::onTouch(Event& e) {
    auto* te = e.as<TouchEvent>();
    if (!te) return;
    if (te->getTap(this)) {
        LevelButtonEvent launch(LevelButtonEvent::LAUNCH_LEVEL);
        dispatchEvent(launch);
        Event clicked(MenuTextButton::CLICKED, true);
        dispatchEvent(clicked);
    }
    // Any touch event without a hover on this button counts as leaving it, and the scale goes back
    // to normal.
    const bool hovering = te->getTouch(this, TouchPhase::Hover) != nullptr;
    // Two hover tweens at once would pull scaleFactor in different directions.
    drop(hover_);
    hover_ = std::make_shared<Tween>(this, HOVER_SECONDS, Transitions::LINEAR);
    hover_->animate(scaleFactor, hovering ? HOVER_SCALE : 1);
    hover_->onUpdate = [this] { updateScale(); };
    if (Juggler* j = stageJuggler(session_)) j->add(hover_);
}

// ---- the screen ----

LevelSelectMenu::LevelSelectMenu(GameSession& session, Random* random) : session_(session), random_(random) {
    claimSlot(session_.levelSelect, this, "LevelSelectMenu");
    // A generator passed in stays the caller's; otherwise the screen makes and owns one.
    if (!random_) {
        ownRandom_ = std::make_unique<Xoshiro256>(Xoshiro256::systemSeed());
        random_ = ownRandom_.get();
    }
    addEventListener(Event::ADDED, [this](Event& e) {
        if (e.target() == this && !built_) build();
    });
}

LevelSelectMenu::~LevelSelectMenu() {
    if (session_.timers) {
        for (TimerId t : timers_) uiTimers(session_).clearTimer(t);
        if (removal_) uiTimers(session_).clearTimer(removal_);
    }
    listenForBack(false);
    releaseSlot(session_.levelSelect, this);
}

// hide() leaves these timers alone, so a load or a return to the pack list set just before or
// after it still happens. Only the destructor clears them.
TimerId LevelSelectMenu::later(double ms, std::function<void()> fn) {
    const TimerId id = uiTimers(session_).setTimeout(ms, std::move(fn));
    timers_.push_back(id);
    return id;
}

// Works in shares of the screen and scales at the end. Of 5 levels, the second starts at x =
// 0.375, moved at random by up to 0.05. A count of zero or less gives an empty list.
std::vector<LevelSelectMenu::Coord> LevelSelectMenu::generateCoords(int n, Random& random, double w, double h) {
    std::vector<Coord> p(std::max(n, 0));
    for (int i = 0; i < n; ++i) {
        // A single level goes in the middle, which also avoids dividing by zero.
        const double spread = n > 1 ? double(i) / (n - 1) : 0.5;
        p[i].x = 0.25 + 0.5 * spread + (random.uniform() - 0.5) * 0.1;
        p[i].y = (random.uniform() - 0.5) * 0.45 + 0.5;
    }
    // Each point of a close pair moves away by 0.6 of the gap, so 0.05 becomes 0.11. Moving one
    // pair can crowd another, hence several passes. A point compared with itself has no gap and
    // stays put.
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                if (std::hypot(p[i].x - p[j].x, p[i].y - p[j].y) >= MIN_DISTANCE) continue;
                const double dx = (p[i].x - p[j].x) * 0.6, dy = (p[i].y - p[j].y) * 0.6;
                p[i].x += dx;
                p[j].x -= dx;
                p[i].y += dy;
                p[j].y -= dy;
            }
    for (auto& c : p) {
        c.x *= w;
        c.y *= 0.975 * h;
    }
    return p;
}

void LevelSelectMenu::build() {
    built_ = true;
    // Kept because hideImmidiately() below removes the screen from its parent, and show() needs
    // somewhere to put it back.
    layer_ = parent();
    const double H = stageH(session_);
    const double tbh = UiSizes::textButtonHeight;
    titleTF = std::make_shared<MenuTextButton>(session_, "LEVELPACK_0", 0, tbh);
    addChild(titleTF);
    titleTF->touchable = false;
    buttonsContainer = std::make_shared<Sprite>();
    addChild(buttonsContainer);
    backButton = std::make_shared<MenuTextButton>(session_, "BACK", 0, tbh);
    addChild(backButton);
    backButton->y = H - 1.2 * backButton->height();
    backButton->addEventListener(TouchEvent::TOUCH, [this](Event& e) {
        auto* te = e.as<TouchEvent>();
        if (te && te->getTap(backButton.get())) goBack();
    });
    hideImmidiately();
}

void LevelSelectMenu::showLevelPack(int levelCount, int firstLevelAbs, const std::string& title) {
    shownCount = levelCount;
    shownFirst = firstLevelAbs;
    shownName = title;
    if (!built_) return;
    titleTF->titleID = title;
    titleTF->setText(stringByID(session_, title));
    titleTF->y = titleTF->targetScale * titleTF->tf->boxHeight();
    // Comes before placeButtons() so that the screen is back under its parent when the new buttons
    // are added.
    show();
    placeButtons(levelCount, firstLevelAbs);
}

void LevelSelectMenu::show() {
    if (!built_) return;
    // A removal still waiting from the last hide() would otherwise take the screen away while it
    // is in use.
    if (removal_ && session_.timers) uiTimers(session_).clearTimer(removal_);
    removal_ = 0;
    shown_ = true;
    if (layer_)
        if (auto self = weak_from_this().lock()) layer_->addChild(self);
    touchable = true;
    visible = true;
    titleTF->show();
    titleTF->touchable = false;
    backButton->show();
    listenForBack(true);
}

void LevelSelectMenu::hide() {
    shown_ = false;
    touchable = false;
    disposeButtons();
    titleTF->hide();
    backButton->hide();
    listenForBack(false);
    if (removal_) uiTimers(session_).clearTimer(removal_);
    removal_ = uiTimers(session_).setTimeout(REMOVE_DELAY_MS, [this] {
        // Zero means that no removal is pending, which show(), hide() and the destructor test for.
        removal_ = 0;
        removeFromParent();
    });
}

void LevelSelectMenu::hideImmidiately() {
    shown_ = false;
    visible = false;
    touchable = false;
    if (titleTF) titleTF->hideImmidiately();
    if (backButton) backButton->hideImmidiately();
    listenForBack(false);
    removeFromParent();
}

LevelButton* LevelSelectMenu::buttonFor(int levelID) const {
    for (auto& b : buttons)
        if (b->levelID == levelID) return b.get();
    return nullptr;
}

void LevelSelectMenu::placeButtons(int n, int firstID) {
    disposeButtons();
    const double W = stageW(session_), H = stageH(session_);
    const auto coords = generateCoords(n, *random_, W, H);
    const int pack = session_.levels ? session_.levels->currentLevelPackID : LevelMan::packOfLevel(firstID);
    const Cookies* c = session_.cookies;
    int open = 0;
    for (int i = 0; i < n; ++i) {
        // The number shown counts from 1 and the index within the pack from 0. With firstID 20 and
        // i = 3 the button reads 4, has level ID 23 and is looked up at index 3.
        auto b = std::make_shared<LevelButton>(session_, i + 1, firstID + i);
        b->homeX = std::trunc(coords[i].x);
        b->homeY = std::trunc(coords[i].y);
        b->x = b->homeX;
        b->y = b->homeY;
        // Without cookies every level counts as locked.
        b->setLocked(!(c && c->isUnlocked(pack, i)));
        b->setPassed(c && c->isPassed(pack, i));
        b->setHinted(c && c->isPassed(pack, i) && c->isHinted(pack, i));
        if (!b->locked()) ++open;
        buttonsContainer->addChild(b);
        // The fade starts from full opacity, so open buttons stay as they are and locked ones dim
        // to 0.4.
        b->alpha = 1;
        if (Juggler* j = stageJuggler(session_)) {
            auto fade = std::make_shared<Tween>(b.get(), 0.9 + random_->uniform() * 0.4, Transitions::EASE_OUT);
            fade->fadeTo(*b, b->locked() ? 0.4 : 1);
            j->add(fade);
        } else {
            b->alpha = b->locked() ? 0.4 : 1;
        }
        // A raw pointer, since a shared one held by the button's own listener would keep the
        // button alive for good.
        LevelButton* raw = b.get();
        b->addEventListener(LevelButtonEvent::LAUNCH_LEVEL, [this, raw](Event&) { onLevelLaunchRequest(*raw); });
        buttons.push_back(b);
    }
    if (open == 1 && !buttons.empty()) buttons.front()->startPulse();
}

// The list is emptied at once, but buttons with a leaving tween stay in the container until it
// ends, so new buttons can be placed meanwhile.
void LevelSelectMenu::disposeButtons() {
    const double W = stageW(session_), H = stageH(session_);
    for (auto& b : buttons) {
        b->touchable = false;
        b->stopAnimations();
        // Arrival and fade tweens still running would fight the leaving tween over position and
        // opacity.
        if (session_.stage) session_.stage->juggler.removeTweens(b.get());
        const Point at = b->localToGlobal({0, 0});
        // The direction from the screen's centre to the button. One straight to the right on a
        // stage 1000 wide leaves by moving 30 further right.
        const double a = std::atan2(at.y - H / 2, at.x - W / 2);
        const double t = 0.3 + random_->uniform() * 0.4;
        std::weak_ptr<DisplayObject> weak = b;
        if (Juggler* j = stageJuggler(session_)) {
            auto leave = std::make_shared<Tween>(b.get(), t, Transitions::EASE_IN_BACK);
            leave->moveTo(*b, b->x + std::cos(a) * 0.03 * W, b->y + std::sin(a) * 0.03 * H);
            leave->fadeTo(*b, 0);
            // Not from inside the tween's own callback: removing the button ends the tween.
            leave->onComplete = [weak, s = &session_] {
                if (!s->timers) return;
                uiTimers(*s).setTimeout(0, [weak] {
                    if (auto gone = weak.lock()) gone->removeFromParent(true);
                });
            };
            j->add(leave);
        } else {
            b->removeFromParent(true);
        }
    }
    buttons.clear();
}

void LevelSelectMenu::onLevelLaunchRequest(LevelButton& b) {
    if (b.locked()) return;
    // Copied out because the timer fires after hide() has disposed of the button.
    const int id = b.levelID;
    if (session_.background) session_.background->hide();
    if (session_.optics) {
        session_.optics->show();
        session_.optics->reset();
    }
    if (session_.controllers) {
        session_.controllers->show();
        session_.controllers->reset();
    }
    later(LOAD_DELAY_MS, [id, s = &session_] {
        if (s->levels) s->levels->playLevel(id);
    });
    hide();
}

void LevelSelectMenu::goBack() {
    hide();
    later(PACK_LIST_DELAY_MS, [s = &session_] {
        if (s->levelPacksList) s->levelPacksList->show();
    });
}

// On from show(), off from both hides and the destructor, so the back key acts here only while the
// screen is shown.
void LevelSelectMenu::listenForBack(bool on) {
    if (on) addBackListener(session_, backListener_, [this] { goBack(); });
    else removeBackListener(session_, backListener_);
}

}  // namespace lumora
