/*
 * Turns key and pad codes into commands and carries them out on whatever the session is showing. A
 * press goes through keyDown to run, which sends it to the focused part or the play bar while a
 * level is in play, and to the focused menu button otherwise. What stays held is remembered with
 * its gesture number; update runs the repeats and the sticks, looks after the menu focus and draws
 * the ring around it. Both modes share run, so playing() decides at each command what a key means.
 * A keyDown needs its keyUp, or a releaseAll, or the code goes on counting as held.
 */
#include "ui/key_control.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "display/stage.h"
#include "display/text_entry.h"
#include "base/input.h"
#include "ui/editor/level_editor.h"
#include "ui/level_select_menu.h"
#include "ui/menu_text_button.h"
#include "ui/options.h"
#include "ui/top_menu_gameplay.h"
#include "ui/tutorial.h"
#include "view/controllers.h"
#include "game/space.h"
#include "view/controllers/optic_controller.h"
#include "view/game_parts.h"

namespace lumora {

namespace {

// The buttons a tap could reach now: shown, touchable all the way up, and
// the topmost object at their centre.
bool tappable(DisplayObject& o, Stage* stage) {
    // Each ancestor's alpha is tested by itself, not multiplied up: two nested objects at 0.1 both
    // pass, though together they are fainter than 0.05.
    for (const DisplayObject* p = &o; p; p = p->parent())
        if (!p->visible || !p->touchable || p->alpha < 0.05) return false;
    if (!stage) return false;
    const Rectangle b = o.getBounds(stage);
    // Only the centre is probed. The hit may be something inside the button, such as its label, so
    // the loop below climbs from the hit until it meets the button; a hit that never leads there
    // means something else lies on top.
    DisplayObject* hit = stage->hitTest({float(b.x + b.width / 2), float(b.y + b.height / 2)});
    for (const DisplayObject* p = hit; p; p = p->parent())
        if (p == &o) return true;
    return false;
}

// Walks the tree depth first and appends the buttons in display order. A hidden or untouchable
// container is dropped with everything below it.
void collect(DisplayObjectContainer& c, Stage* stage, std::vector<std::shared_ptr<DisplayObject>>& out) {
    if (!c.visible || !c.touchable) return;
    // The flags choose their language like buttons.
    const bool flags = dynamic_cast<LanguageSelector*>(&c) != nullptr;
    for (const auto& child : c.children()) {
        // A locked level would do nothing: the focus passes it by.
        if (auto* level = dynamic_cast<LevelButton*>(child.get()); level && level->locked()) continue;
        const bool button = dynamic_cast<MenuTextButton*>(child.get()) || dynamic_cast<LevelButton*>(child.get()) ||
                            dynamic_cast<UIButton*>(child.get()) || dynamic_cast<EditorButton*>(child.get()) ||
                            dynamic_cast<TextEntry*>(child.get()) ||
                            (flags && dynamic_cast<DisplayImage*>(child.get()));
        // A button is never searched for further buttons inside it, even when it is covered and so
        // left out of the list.
        if (button) {
            if (tappable(*child, stage)) out.push_back(child);
        } else if (auto* cc = dynamic_cast<DisplayObjectContainer*>(child.get())) {
            collect(*cc, stage, out);
        }
    }
}

// 0 stands for no gesture, the same value gestureFor gives for a code that has none.
std::uint64_t newGestureOf(GameSession& s) { return s.controllers ? s.controllers->newGesture() : 0; }

// The point tappable probes is also the one menuTap touches, so a tap lands where the test was
// made.
Point centreOf(const DisplayObject& o, Stage* stage) {
    const Rectangle b = o.getBounds(stage);
    return {float(b.x + b.width / 2), float(b.y + b.height / 2)};
}

}  // namespace

// Ctrl is looked at first and swallows every other key: Ctrl+H gives no hint and Ctrl+Left moves
// nothing. The A button, the sticks and the triggers are not in this table because keyDown deals
// with them before asking it.
KeyCommand KeyControl::commandOf(int code, bool shift, bool ctrl) {
    // Ctrl+Q quits; Q with Ctrl held never turns a part.
    if (ctrl) return code == 'Q' ? KeyCommand::Quit : code == 'Z' ? KeyCommand::Undo : KeyCommand::None;
    switch (code) {
        // Tab is the one key whose command depends on Shift; for the others Shift only changes the
        // step size that keyDown hands to run.
        case KEY_TAB: return shift ? KeyCommand::PreviousPart : KeyCommand::NextPart;
        case KEY_LEFT: return KeyCommand::Left;
        case KEY_RIGHT: return KeyCommand::Right;
        case KEY_UP: return KeyCommand::Up;
        case KEY_DOWN: return KeyCommand::Down;
        case 'E': return KeyCommand::TurnPlus;
        case 'Q': return KeyCommand::TurnMinus;
        case KEY_EQUALS: return KeyCommand::Grow;
        case KEY_MINUS: return KeyCommand::Shrink;
        case KEY_SPACE: return KeyCommand::Tap;
        case KEY_ENTER: return KeyCommand::Confirm;
        case 'H': return KeyCommand::Hint;
        case SKIP_KEY: return KeyCommand::SkipTutorial;
        case UNDO_KEY: return KeyCommand::Undo;
        case RESET_KEY: return KeyCommand::Reset;
        case ANOTHER_SEED_KEY: return KeyCommand::AnotherSeed;
        case PAD_SELECT: return KeyCommand::AnotherSeed;
        case PAD_Y: return KeyCommand::Undo;
        case PAD_X: return KeyCommand::Reset;
        case PAD_LB: return KeyCommand::PreviousPart;
        case PAD_RB: return KeyCommand::NextPart;
        case PAD_UP: return KeyCommand::Up;
        case PAD_DOWN: return KeyCommand::Down;
        case PAD_LEFT: return KeyCommand::Left;
        case PAD_RIGHT: return KeyCommand::Right;
        case PAD_START: return KeyCommand::Menu;
        default: return KeyCommand::None;
    }
}

namespace {
// What a held stick or trigger does, every frame, during play.
KeyCommand heldCommand(int code) {
    // keyDown also uses this table as its test for a stick or trigger, so a code added here stops
    // reaching commandOf from there and acts from update instead.
    switch (code) {
        case PAD_LSTICK_LEFT: return KeyCommand::Left;
        case PAD_LSTICK_RIGHT: return KeyCommand::Right;
        case PAD_LSTICK_UP: return KeyCommand::Up;
        case PAD_LSTICK_DOWN: return KeyCommand::Down;
        case PAD_RSTICK_LEFT: return KeyCommand::TurnMinus;
        case PAD_RSTICK_RIGHT: return KeyCommand::TurnPlus;
        case PAD_LT: return KeyCommand::Shrink;
        case PAD_RT: return KeyCommand::Grow;
        default: return KeyCommand::None;
    }
}
}  // namespace

// Commands that go on acting while their key is down. The others are never entered in heldKeys_,
// so they run at each keyDown that arrives.
bool KeyControl::repeats(KeyCommand c) {
    switch (c) {
        case KeyCommand::Left:
        case KeyCommand::Right:
        case KeyCommand::Up:
        case KeyCommand::Down:
        case KeyCommand::TurnPlus:
        case KeyCommand::TurnMinus:
        case KeyCommand::Grow:
        case KeyCommand::Shrink: return true;
        default: return false;
    }
}

// Built on repeats, so a command added there counts as a move here as well.
bool KeyControl::makesMoves(KeyCommand c) {
    return repeats(c) || c == KeyCommand::Tap || c == KeyCommand::Hint || c == KeyCommand::Undo ||
           c == KeyCommand::Reset;
}

namespace {

// A null button counts as not shown, which lets callers pass the tutorial's buttons unchecked.
bool shows(const MenuTextButtonPtr& b, Stage* stage) { return b && tappable(*b, stage); }
}  // namespace

void KeyControl::keyDown(int code) {
    if (code == KEY_SHIFT) {
        shift_ = true;
        return;
    }
    if (code == KEY_CTRL) {
        ctrl_ = true;
        return;
    }
    // Nothing moves yet: update runs the command as long as the code stays in heldPad_. The insert
    // succeeds only for the first press, so further keyDowns from the same stick keep the gesture
    // number they began with.
    if (heldCommand(code) != KeyCommand::None) {
        if (heldPad_.insert(code).second) gestures_[code] = newGestureOf(session_);
        return;
    }
    if (code == PAD_A) {
        // A taps the parameter, or plays on once the level is solved.
        const TopMenuGameplay* bar = session_.topMenu;
        // bar may be null here; playing() comes first in the test because it is true only with a
        // top menu.
        const bool next = playing() && bar->nextLevelBtn && !bar->nextLevelBtn->hidden;
        const bool proceed = playing() && session_.tutorial && shows(session_.tutorial->continueButton, session_.stage);
        run(playing() && !next && !proceed ? KeyCommand::Tap : KeyCommand::Confirm);
        return;
    }
    const KeyCommand c = commandOf(code, shift_, ctrl_);
    // The platform's own repeat gives way to ours (see repeatHeld).
    if (repeats(c) && code < PAD_BASE) {
        // The first press runs at once further down; any keyDown that follows before the keyUp is
        // dropped here and repeatHeld takes over.
        if (heldKeys_.count(code)) return;
        // Without timers repeatHeld does nothing, so the key acts once per press.
        const double now = session_.timers ? session_.timers->now() : 0;
        heldKeys_[code] = now;
        repeatsDone_.erase(code);
        gestures_[code] = newGestureOf(session_);
    }
    // Codes from PAD_BASE up skipped the block above and have no entry in gestures_, so they run
    // with gesture 0.
    run(c, shift_ ? FINE : 1, gestureFor(code));
}

std::uint64_t KeyControl::gestureFor(int code) {
    const auto it = gestures_.find(code);
    return it == gestures_.end() ? 0 : it->second;
}

// Erasing a code that was never entered does nothing, so a keyUp after releaseAll, or for a key
// that does not repeat, is harmless.
void KeyControl::keyUp(int code) {
    if (code == KEY_SHIFT) shift_ = false;
    if (code == KEY_CTRL) ctrl_ = false;
    heldPad_.erase(code);
    heldKeys_.erase(code);
    repeatsDone_.erase(code);
    gestures_.erase(code);
}

void KeyControl::repeatHeld() {
    if (heldKeys_.empty() || !session_.timers) return;
    const double now = session_.timers->now();
    for (const auto& [code, since] : heldKeys_) {
        // Repeats fall due on a fixed beat from the press, whatever the frame rate.
        const double held = now - since;
        if (held < REPEAT_AFTER_MS) continue;
        // A key held for exactly REPEAT_AFTER_MS has one repeat due, and REPEAT_MS later it has
        // two. During play a long frame therefore catches up by running several steps in one go.
        const int due = int((held - REPEAT_AFTER_MS) / REPEAT_MS) + 1;
        int& done = repeatsDone_[code];
        // The command is worked out again from the modifiers as they are now. Ctrl pressed during
        // a hold turns it into None, yet the repeats are still counted, so letting go of Ctrl
        // brings no burst of late steps.
        const KeyCommand c = commandOf(code, shift_, ctrl_);
        for (; done < due; ++done)
            // In the menus a held arrow walks the buttons one by one.
            run(c, playing() ? REPEAT_STEP * (shift_ ? FINE : 1) : 1, gestureFor(code));
    }
}

// Forgets all that is held without running any command; a key still down then has to be pressed
// anew to act.
void KeyControl::releaseAll() {
    shift_ = ctrl_ = false;
    heldPad_.clear();
    heldKeys_.clear();
    repeatsDone_.clear();
    gestures_.clear();
}

// The false result tells the caller that Escape was not used here.
bool KeyControl::escapeInPlay() {
    if (!playing()) return false;
    session_.topMenu->onMenu();
    return true;
}

bool KeyControl::playing() const { return session_.topMenu && session_.topMenu->inPlay(); }

// Gives null for -1 (no focus), for an index past the end and for a controller of another type, so
// an index left over from a longer list does no harm.
OpticController* KeyControl::controller(int i) const {
    Controllers* cs = session_.controllers;
    if (!cs || i < 0 || i >= int(cs->controllers.size())) return nullptr;
    return dynamic_cast<OpticController*>(cs->controllers[i].get());
}

void KeyControl::focusPart(int index) {
    // The old part is cleared before the new one is set, so focusing the same part again leaves it
    // focused.
    if (OpticController* old = controller(part_)) old->setFocused(false);
    part_ = index;
    if (OpticController* c = controller(part_)) c->setFocused(true);
}

bool KeyControl::cyclePart(int dir) {
    Controllers* cs = session_.controllers;
    const int n = cs ? int(cs->controllers.size()) : 0;
    if (n == 0) return false;
    // Without a valid focus the start lies one step before the first candidate: forwards from -1
    // reaches 0, backwards from 0 reaches the last part.
    int i = part_ < 0 || part_ >= n ? (dir > 0 ? -1 : 0) : part_;
    for (int k = 0; k < n; ++k) {
        // The remainder of a negative number is negative in C++, hence the second + n: with 3
        // parts, going back from 0 gives (-1 + 3) % 3 = 2. After n steps the search is back at the
        // focused part, so a sole part with handles keeps the focus and the result is still true.
        i = ((i + dir) % n + n) % n;
        if (OpticController* c = controller(i); c && c->hasHandles()) {
            focusPart(i);
            return true;
        }
    }
    return false;
}

// Drops the index alone, without a setFocused(false) call; the next cyclePart starts from an end
// of the list again.
void KeyControl::levelFocused() { part_ = -1; }

// The result says whether the command found something to act on, not whether anything changed. k
// scales the steps during play and has no effect in the menus.
bool KeyControl::run(KeyCommand cmd, double k, std::uint64_t gesture) {
    if (cmd == KeyCommand::None) return false;
    // Handled before the split between play and menus, so it works in both.
    if (cmd == KeyCommand::Quit) {
        if (!session_.quit) return false;
        session_.quit();
        return true;
    }
    if (playing()) {
        TopMenuGameplay& bar = *session_.topMenu;
        Tutorial* tut = session_.tutorial;
        if (cmd == KeyCommand::SkipTutorial) {
            if (!tut || !shows(tut->skipTutorialButton, session_.stage)) return false;
            tut->onSkip();
            return true;
        }
        // The tutorial's button comes before the next-level button, so one Confirm never sets off
        // both. keyDown makes the same two checks to choose between Tap and Confirm for A.
        if (cmd == KeyCommand::Confirm && tut && shows(tut->continueButton, session_.stage)) {
            tut->onProceed();
            return true;
        }
        if (cmd == KeyCommand::Hint) return bar.onHint();
        if (cmd == KeyCommand::Undo) return bar.onUndo();
        if (cmd == KeyCommand::Reset) return bar.onReset();
        if (cmd == KeyCommand::AnotherSeed) return session_.editor && session_.editor->anotherSeed();
        if (cmd == KeyCommand::Menu) {
            bar.onMenu();
            return true;
        }
        if (cmd == KeyCommand::Confirm) {
            // The click is dispatched straight to the button without a hit test, so hidden has to
            // be checked here.
            if (!bar.nextLevelBtn || bar.nextLevelBtn->hidden) return false;
            UIButtonEvent click(UIButtonEvent::CLICK);
            bar.nextLevelBtn->dispatchEvent(click);
            return true;
        }
        if (cmd == KeyCommand::NextPart) return cyclePart(1);
        if (cmd == KeyCommand::PreviousPart) return cyclePart(-1);
        // Everything from here on acts on the focused part, so without one the command is refused.
        OpticController* c = controller(part_);
        if (!c) return false;
        if (!session_.space) return false;
        const Space& sp = *session_.space;
        // A share of the shorter side, so steps are equally long in both directions. They are
        // whole units and never less than one: 7.4 becomes 7, and a fine step of 0.3 would round
        // to 0 but becomes 1.
        const double step = std::max(1.0, std::round(MOVE_SHARE * std::min(sp.w, sp.h) * k));
        // Converted to radians and not rounded, so a fine turn really is smaller.
        const double turn = TURN_DEGREES * k * std::numbers::pi / 180;
        switch (cmd) {
            case KeyCommand::Left: c->stepMove(-step, 0, gesture); break;
            case KeyCommand::Right: c->stepMove(step, 0, gesture); break;
            case KeyCommand::Up: c->stepMove(0, -step, gesture); break;
            case KeyCommand::Down: c->stepMove(0, step, gesture); break;
            case KeyCommand::TurnPlus: c->stepTurn(turn, gesture); break;
            case KeyCommand::TurnMinus: c->stepTurn(-turn, gesture); break;
            // The two factors do not cancel out: with a share of 0.1 they are 1.1 and 0.9, whose
            // product is 0.99.
            case KeyCommand::Grow: c->stepScale(1 + SCALE_SHARE * k, gesture); break;
            case KeyCommand::Shrink: c->stepScale(1 - SCALE_SHARE * k, gesture); break;
            case KeyCommand::Tap: c->tapChanger(); break;
            default: return false;
        }
        return true;
    }
    switch (cmd) {
        // On a slider Left and Right change its value and stay there, even at its end, because
        // stepSlider returns true; only Up and Down lead away from it.
        case KeyCommand::Left: return stepSlider(-1) || menuMove(-1, 0);
        case KeyCommand::Right: return stepSlider(1) || menuMove(1, 0);
        case KeyCommand::Up: return menuMove(0, -1);
        case KeyCommand::Down: return menuMove(0, 1);
        case KeyCommand::NextPart: return menuMove(0, 1);
        case KeyCommand::PreviousPart: return menuMove(0, -1);
        case KeyCommand::Confirm:
        case KeyCommand::Tap: return menuTap();
        default: return false;
    }
}

bool KeyControl::menuMove(double dx, double dy) {
    std::vector<std::shared_ptr<DisplayObject>> all;
    collect(root_, session_.stage, all);
    if (all.empty()) return false;
    auto current = button_.lock();
    // A focus set by placeDefaultFocus is soft and counts as none here, as does a button that is
    // gone or covered; the arrow then enters the menu afresh.
    const bool valid = !softFocus_ && current && std::find(all.begin(), all.end(), current) != all.end();
    softFocus_ = false;
    std::shared_ptr<DisplayObject> best;
    if (!valid) {
        // The first press enters from the edge it points away from: Down
        // takes the topmost button, Right the leftmost, and so on.
        double bestScore = INFINITY;
        for (const auto& b : all) {
            const Point p = centreOf(*b, session_.stage);
            // For Down the score is 4y + |x|, lowest wins: a button at (100, 50) scores 300 and
            // one at (20, 60) scores 260, so the second is taken although it lies slightly lower.
            const double s = (p.x * dx + p.y * dy) * 4 + std::fabs(p.x * dy - p.y * dx);
            if (s < bestScore) {
                bestScore = s;
                best = b;
            }
        }
    } else {
        // The nearest button in the arrow's direction, straight ahead preferred.
        const Point from = centreOf(*current, session_.stage);
        double bestScore = INFINITY;
        for (const auto& b : all) {
            if (b == current) continue;
            const Point p = centreOf(*b, session_.stage);
            // dx, dy is a unit step along one axis, so along is the distance in the arrow's
            // direction and across the distance to the side.
            const double along = (p.x - from.x) * dx + (p.y - from.y) * dy;
            const double across = std::fabs((p.x - from.x) * dy - (p.y - from.y) * dx);
            // Nothing beside the focus counts as ahead of it; what lies
            // within 45 degrees of the arrow comes before anything wider.
            if (along <= 1 || along < 0.1 * across) continue;
            // Lowest wins: 100 ahead and 20 aside scores 140 and beats 60 ahead and 50 aside with
            // 160. At 30 ahead and 40 aside the penalty applies, and it is chosen only when
            // nothing lies within 45 degrees.
            const double s = along + 2 * across + (across > along ? 1e6 : 0);
            if (s < bestScore) {
                bestScore = s;
                best = b;
            }
        }
        // At the edge of the menu the focus stays where it is; it does not wrap round.
        if (!best) return false;
    }
    button_ = best;
    update();
    return true;
}

bool KeyControl::stepSlider(double dir) {
    auto b = button_.lock();
    // What takes the focus is a child of the slider, so the slider is looked for one level up.
    auto* slider = b ? dynamic_cast<Slider*>(b->parent()) : nullptr;
    if (!slider || !tappable(*b, session_.stage)) return false;
    softFocus_ = false;
    // Whole tenths, so ten presses always reach either end.
    const double v = std::round(slider->value() / SLIDER_STEP + dir) * SLIDER_STEP;
    slider->setValue(v);
    slider->dispatchEventWith(Event::CHANGE);
    return true;
}

void KeyControl::placeDefaultFocus() {
    auto current = button_.lock();
    // A button that only stops taking taps for a moment (a text relaid
    // after a language change, a pulse) keeps the focus.
    if (current && current->touchable) {
        bool shown = true;
        const DisplayObject* p = current.get();
        // The climb ends at root_ for a button still in the tree and at null for one that was
        // taken out, which is why p is compared with root_ afterwards.
        for (; p && p != &root_; p = p->parent())
            if (!p->visible || !p->touchable || p->alpha < 0.05) shown = false;
        if (shown && p == &root_) return;
    }
    std::vector<std::shared_ptr<DisplayObject>> all;
    collect(root_, session_.stage, all);
    if (current && std::find(all.begin(), all.end(), current) != all.end()) return;
    // The button a first Down would take: the topmost, leftmost first.
    std::shared_ptr<DisplayObject> best;
    double bestScore = INFINITY;
    for (const auto& b : all) {
        const Point p = centreOf(*b, session_.stage);
        const double s = p.y * 4 + std::fabs(p.x);
        if (s < bestScore) {
            bestScore = s;
            best = b;
        }
    }
    button_ = best;
    // A soft focus can be tapped by Confirm at once, but the first arrow treats it as not yet
    // entered, so Down lands on this button instead of skipping past it.
    softFocus_ = best != nullptr;
}

bool KeyControl::menuTap() {
    auto b = button_.lock();
    Stage* stage = session_.stage;
    // Tested again because the screen may have changed since the focus was placed.
    if (!b || !stage || !tappable(*b, session_.stage)) return false;
    const Point c = centreOf(*b, session_.stage);
    // Both phases carry the same id and point, so the stage sees one complete tap and the button
    // answers as it would to a finger. b keeps the button alive should the tap take its screen
    // away.
    TouchPoint t;
    t.id = 1;
    t.x = float(c.x);
    t.y = float(c.y);
    t.phase = TouchPhase::Began;
    stage->processTouch(t);
    t.phase = TouchPhase::Ended;
    stage->processTouch(t);
    return true;
}

void KeyControl::update() {
    repeatHeld();
    if (!playing()) placeDefaultFocus();
    if (playing()) {
        for (int code : heldPad_) {
            const KeyCommand c = heldCommand(code);
            const bool turn = c == KeyCommand::TurnPlus || c == KeyCommand::TurnMinus;
            const bool scale = c == KeyCommand::Grow || c == KeyCommand::Shrink;
            // Sticks and triggers act once per update with their own factors, under the gesture
            // number taken when they were first pushed.
            run(c, turn ? PAD_TURN : scale ? PAD_SCALE : PAD_MOVE, gestureFor(code));
        }
    }
    auto b = button_.lock();
    const bool show = b && !playing() && tappable(*b, session_.stage);
    if (!show) {
        if (ring_) ring_->visible = false;
        return;
    }
    if (!ring_) {
        ring_ = std::make_shared<Sprite>();
        // Untouchable, so collect passes the ring by.
        ring_->touchable = false;
        for (int i = 0; i < 4; ++i) ring_->addChild(std::make_shared<DisplayQuad>(1, 1, 0xFFE070));
    }
    const Rectangle r = b->getBounds(session_.stage);
    // For a button of 200 by 50 the bars are 3 thick and the pad is 4.5, which gives a ring of 209
    // by 59 with a gap of 1.5 around the button.
    const double t = std::max(2.0, std::min(r.width, r.height) * 0.06), pad = t * 1.5;
    const double x0 = r.x - pad, y0 = r.y - pad, w = r.width + 2 * pad, h = r.height + 2 * pad;
    // Top, bottom, left, right, matched by index to the four quads. The bounds are in stage
    // coordinates while the ring is a child of root_, so this relies on root_ sitting unscaled at
    // the stage's origin.
    const Rectangle sides[4] = {{x0, y0, w, t}, {x0, y0 + h - t, w, t}, {x0, y0, t, h}, {x0 + w - t, y0, t, h}};
    for (int i = 0; i < 4; ++i) {
        auto* q = static_cast<DisplayQuad*>(ring_->getChildAt(i));
        q->setPosition(sides[i].x, sides[i].y);
        q->setSize(sides[i].width, sides[i].height);
    }
    ring_->visible = true;
    root_.addChild(ring_);  // on top of whatever screen came up since
}

}  // namespace lumora
