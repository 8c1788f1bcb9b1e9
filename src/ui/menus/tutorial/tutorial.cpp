/*
 * Runs the tutorial: a guided dialogue on the first level, moved on by PROCEED, and a single text
 * with one speaker on later levels. Asking for a level puts the tutorial back on its layer and
 * chooses between the two. A check on each frame fades the speaker back once a text has been up
 * for a while, and changes the text when a watched receiver breaks. Hiding marks that no level is
 * shown, slides the parts out and takes the tutorial off its layer after a delay, unless a new
 * request cancels that.
 */
#include "ui/tutorial.h"

#include "display/stage.h"
#include "display/touch.h"
#include "managers/cookies.h"
#include "ui/key_control.h"
#include "ui/level_man.h"
#include "ui/screen_kit.h"
#include "ui/session_slot.h"
#include "ui/top_menu_gameplay.h"
#include "view/controllers.h"
#include "view/game_parts.h"
#include "view/ui_sizes.h"

namespace lumora {

namespace {
constexpr double BUTTON_HEIGHT_SHARE = 0.7;   // of a text button's height
constexpr double SKIP_X = 0.34, PROCEED_X = 0.72;
constexpr double GREETING_MARGIN = tutorial::GREETING_MARGIN, TEXT_MARGIN = tutorial::TEXT_MARGIN;

bool shows(const MenuTextButton& b) { return b.visible && b.touchable && b.parent(); }

int margin(const GameSession& session, double share) { return int(share * stageH(session)); }
double buttonHeight() {
    const double h = BUTTON_HEIGHT_SHARE * UiSizes::textButtonHeight;
    return h > 0 ? h : 10000;
}
}  // namespace

// Level 1 gives TUT_BASICS_2. The first level does not come through here: onProceed() names
// TUT_BASICS_0 and TUT_BASICS_1 itself.
std::string Tutorial::textIDFor(int level) { return "TUT_BASICS_" + std::to_string(level + 1); }

Tutorial::Tutorial(GameSession& session) : session_(session), space_(session.space) {
    claimSlot(session_.tutorial, this, "Tutorial");
    continueButton = std::make_shared<MenuTextButton>(session_, "PROCEED", 0, buttonHeight());
    skipTutorialButton = std::make_shared<MenuTextButton>(session_, "SKIPTUTORIAL", 0, buttonHeight());
    skipTutorialButton->setKeyCap(std::string(1, char(KeyControl::SKIP_KEY)));
    leftCharacter = std::make_shared<Character>(session_, 2);
    rightCharacter = std::make_shared<Character>(session_, 1);
    tutTextField = std::make_shared<TutorialTextField>(session_);
    // Bottom to top: the buttons, Rizav, the professor, the panel.
    addChild(continueButton);
    addChild(skipTutorialButton);
    addChild(leftCharacter);
    addChild(rightCharacter);
    addChild(tutTextField);
    continueButton->hideImmidiately();
    skipTutorialButton->hideImmidiately();
    leftCharacter->hideImmidiately();
    rightCharacter->hideImmidiately();
    tutTextField->hideImmidiately();
    touchable = false;

    onTap(*continueButton, [this] { onProceed(); });
    onTap(*skipTutorialButton, [this] { onSkip(); });
    addEventListener(Event::ADDED, [this](Event& e) {
        // The first parent is remembered for good, because the tutorial later removes itself and
        // has to find its way back to the same layer.
        if (e.target() != this || layer_) return;
        layer_ = parent();
        // Every touch bubbles up to the layer: a touch on the field sends
        // the speaker back.
        if (layer_)
            layer_->addEventListener(TouchEvent::TOUCH, [this](Event& ev) {
                auto* te = ev.as<TouchEvent>();
                // This listener stays on the layer while the tutorial is off it, so touches are
                // ignored unless the tutorial is on display with a level shown.
                if (!te || !parent() || shownLevel < 0 || !te->getTouch(layer_, TouchPhase::Began)) return;
                // A press on either button must not count as a touch on the field.
                if (te->interactsWith(continueButton.get()) || te->interactsWith(skipTutorialButton.get())) return;
                stepBack();
            });
    });
    addEventListener(Event::ENTER_FRAME, [this](Event&) { watch(); });
}

Tutorial::~Tutorial() {
    for (TweenPtr& t : fades_)
        if (t && t->juggler()) t->juggler()->remove(t.get());
    stopWaiting();
    cancelRemoval();
    releaseSlot(session_.tutorial, this);
}

bool Tutorial::onFirstLevel() const {
    // The level being played decides; the level whose text is shown is used only when there is no
    // level manager.
    return session_.levels ? session_.levels->currentLevelIDAbs == 0 : shownLevel == 0;
}

void Tutorial::setCounting(bool on) {
    if (session_.topMenu) session_.topMenu->toggleCounting(on);
}

void Tutorial::setHint(bool on) {
    if (session_.topMenu && session_.topMenu->nextLevelBtn)
        session_.topMenu->nextLevelBtn->setHitThisVisible(on);
}

void Tutorial::putOnDisplay() {
    // Needed even when the tutorial is still on the layer: a removal pending from the last hide()
    // would otherwise take it off during the new text.
    cancelRemoval();
    if (!layer_ || parent()) return;
    // Adding itself needs a shared pointer to itself, so nothing happens if no shared pointer owns
    // the tutorial.
    auto self = weak_from_this().lock();
    if (!self) return;
    // Just under the handles when they are up, so they stay usable above it.
    const int handles = session_.controllers ? layer_->getChildIndex(session_.controllers) : -1;
    // Taking the handles' index moves them up by one, which leaves them directly above the
    // tutorial.
    if (handles >= 0) layer_->addChildAt(self, std::size_t(handles));
    else layer_->addChild(self);
}

void Tutorial::cancelRemoval() {
    if (removeTimer_ && session_.timers) uiTimers(session_).clearTimer(removeTimer_);
    removeTimer_ = 0;
}

void Tutorial::placeButtons() {
    const double W = stageW(session_), H = stageH(session_);
    skipTutorialButton->x = SKIP_X * W;
    continueButton->x = PROCEED_X * W;
    // The height is read from the button, which is why showFirstLevel() restores the scale before
    // it calls this. A button 50 high on a stage 600 high gets y = 565.
    skipTutorialButton->y = H - 0.7 * skipTutorialButton->height();
    continueButton->y = H - 0.7 * continueButton->height();
}

void Tutorial::showHelp(int level) {
    // Levels without a text are ignored, and what is on display stays unchanged.
    if (level < 0 || level >= LEVELS) return;
    shownLevel = level;
    ++showCount;
    // Ends a wait left over from an earlier first level, whose event would bring PROCEED up over
    // the new text.
    stopWaiting();
    putOnDisplay();
    if (level == 0) showFirstLevel();
    else showLevelText(level);
}

void Tutorial::showFirstLevel() {
    // Both figures are reset without animation, so a dialogue restarted halfway begins with an
    // empty scene.
    leftCharacter->hideImmidiately();
    rightCharacter->hideImmidiately();
    rightCharacter->setHandAngle(handAngles[0]);
    rightCharacter->show();
    tutTextField->setTextID("GREETINGS_1");
    tutTextField->setMarginBottom(margin(session_, GREETING_MARGIN));
    tutTextField->show();
    // The buttons' resting size first, then the pop-in.
    continueButton->scaleFactor1 = skipTutorialButton->scaleFactor1 = 1;
    continueButton->updateScale();
    skipTutorialButton->updateScale();
    placeButtons();
    skipTutorialButton->show();
    continueButton->show();
    continueButton->blink();
    firstLevelPhase = 0;
    // No light while the professor greets.
    if (space_) space_->extinguish();
    watching_ = false;
    // The buttons can be tapped only while the tutorial itself is touchable; showLevelText() turns
    // this off again.
    touchable = true;
    tutTextField->setCharacterID(1);
}

void Tutorial::showLevelText(int level) {
    // A non-zero entry means that Rizav speaks, from the left; zero means the professor, from the
    // right.
    const bool rizav = levelID2charID[level];
    Character& speaker = rizav ? *leftCharacter : *rightCharacter;
    Character& other = rizav ? *rightCharacter : *leftCharacter;
    speaker.show();
    // Has no effect when Rizav speaks, since setHandAngle() ignores every figure but 1.
    speaker.setHandAngle(handAngles[level]);
    other.hide();
    tutTextField->setTextID(textIDFor(level));
    tutTextField->setMarginBottom(margin(session_, TEXT_MARGIN));
    tutTextField->show();
    // The play field stays usable.
    touchable = false;
    continueButton->hide();
    skipTutorialButton->hide();
    // Only on this level does watch() look for a broken receiver.
    watching_ = level == BREAKABLE_RECEIVER_LEVEL;
    setHint(level < HINT_MARKER_BELOW);
    tutTextField->setCharacterID(rizav ? 2 : 1);
}

void Tutorial::onProceed() {
    if (!onFirstLevel()) return;
    // Each tap moves on one phase: 0 is the professor's greeting, 1 is Rizav's, 2 is the first
    // task with the light on, and 3 is the closing text, after which further taps do nothing.
    switch (firstLevelPhase) {
        case 0:
            firstLevelPhase = 1;
            rightCharacter->hide();
            leftCharacter->show();
            tutTextField->setCharacterID(2);
            tutTextField->setTextID("GREETINGS_2");
            break;
        case 1:
            firstLevelPhase = 2;
            rightCharacter->show();
            rightCharacter->setHandAngle(4);
            leftCharacter->hide();
            tutTextField->setCharacterID(1);
            tutTextField->setTextID("TUT_BASICS_0");
            // The light was put out in showFirstLevel() and is needed for the task.
            if (space_) space_->ignite();
            startWaiting();
            skipTutorialButton->hide();
            // The listener set by startWaiting() brings this button back once the receivers are
            // ready.
            continueButton->hide();
            // Neither clock nor next-level button while the first task is solved.
            setCounting(false);
            break;
        case 2:
            // PROCEED comes back only once every receiver was lit.
            if (waitingForReceivers()) return;
            firstLevelPhase = 3;
            rightCharacter->hide();
            leftCharacter->show();
            continueButton->hide();
            tutTextField->setCharacterID(2);
            setCounting(true);
            tutTextField->setTextID("TUT_BASICS_1");
            tutTextField->setMarginBottom(margin(session_, TEXT_MARGIN));
            setHint(true);
            break;
        default:
            break;
    }
}

void Tutorial::onSkip() {
    if (session_.cookies) session_.cookies->skipTutorial = true;
    tutTextField->setMarginBottom(margin(session_, TEXT_MARGIN));
    // SKIP can be tapped during the greetings, while the light is still out. This comes before
    // hide(), which resets the level that onFirstLevel() may fall back on.
    if (onFirstLevel() && space_) space_->ignite();
    hide();
}

void Tutorial::startWaiting() {
    // Keeps it to one listener at a time, as the single id could not remove a second one.
    stopWaiting();
    if (!space_) return;
    readyListener_ = space_->addEventListener(SpaceEvent::ALL_RECEIVERS_READY, [this](const SpaceEvent&) {
        // The listener works once; the button then stays up even if a receiver goes dark again.
        stopWaiting();
        continueButton->show();
        continueButton->blink();
    });
}

void Tutorial::stopWaiting() {
    if (readyListener_ && space_) space_->removeEventListener(readyListener_);
    readyListener_ = 0;
}

void Tutorial::fade(DisplayObject& o, TweenPtr& slot, double to) {
    // Only its own fade is replaced: the figures' slides run on.
    if (slot && slot->juggler()) slot->juggler()->remove(slot.get());
    slot.reset();
    Juggler* j = stageJuggler(session_);
    // Without a juggler the target value is set at once and the slot stays empty.
    if (!j) {
        o.alpha = to;
        return;
    }
    slot = std::make_shared<Tween>(&o, STEP_SECONDS);
    slot->fadeTo(o, to);
    j->add(slot);
}

void Tutorial::stepBack() {
    // PROCEED waits for the text to be read: the speaker stays.
    if (steppedBack_ || shownLevel < 0 || shows(*continueButton)) return;
    // Stays set until the text changes or the tutorial hides, both of which call comeForward().
    // Further touches meanwhile do not restart the fades.
    steppedBack_ = true;
    fade(*leftCharacter, fades_[0], SPEAKER_BACK_ALPHA);
    fade(*rightCharacter, fades_[1], SPEAKER_BACK_ALPHA);
    fade(*tutTextField, fades_[2], PANEL_BACK_ALPHA);
}

void Tutorial::comeForward() {
    steppedBack_ = false;
    fade(*leftCharacter, fades_[0], 1);
    fade(*rightCharacter, fades_[1], 1);
    fade(*tutTextField, fades_[2], 1);
}

void Tutorial::watch() {
    const double now = session_.timers ? session_.timers->now() : 0;
    // A new text ID restarts the reading time and brings a faded speaker forward, so callers only
    // need to set the text.
    if (tutTextField->textID() != lastTextID_) {
        lastTextID_ = tutTextField->textID();
        textShownAt_ = now;
        if (steppedBack_) comeForward();
    } else if (!steppedBack_ && now - textShownAt_ >= STEP_BACK_MS) {
        // While PROCEED is showing, stepBack() refuses and is called again on the next frame, so
        // the speaker fades as soon as the button has gone.
        stepBack();
    }
    if (!watching_ || receiverBroken || !space_) return;
    for (const Receiver* r : space_->receivers) {
        if (!r->broken) continue;
        // Latches, so the text is replaced once. The new ID brings the speaker forward on the next
        // frame.
        receiverBroken = true;
        tutTextField->setTextID("TUT_BASICS_13_2");
        return;
    }
}

void Tutorial::hide() {
    // From here on stepBack() refuses, so neither a touch nor watch() can fade the figures while
    // they leave.
    shownLevel = -1;
    // Forgetting the ID makes the same text count as new when it is shown again, with its full
    // reading time.
    lastTextID_.clear();
    if (steppedBack_) comeForward();
    skipTutorialButton->hide();
    continueButton->hide();
    rightCharacter->hide();
    leftCharacter->hide();
    tutTextField->hide();
    // A PROCEED waiting for lit receivers must not pop up on another level.
    stopWaiting();
    // The first task stops the clock, so leaving in the middle of it has to start the clock again.
    if (onFirstLevel()) setCounting(true);
    firstLevelPhase = 0;
    touchable = false;
    cancelRemoval();
    // With no timers to wait on, the removal happens immediately.
    if (!session_.timers) {
        watching_ = false;
        removeFromParent();
        return;
    }
    // The delay leaves the parts on display while they slide out. A showHelp() for a valid level
    // before it fires cancels it through putOnDisplay().
    removeTimer_ = uiTimers(session_).setTimeout(REMOVE_DELAY_MS, [this] {
        removeTimer_ = 0;
        watching_ = false;
        removeFromParent();
    });
}

}  // namespace lumora
