/*
 * Draws one of the two tutorial figures and slides it in and out at its own side of the stage.
 * Figure 1 stands on the right and has a resting and a raised hand; the other stands on the left
 * and has none. Size and resting height come from the stage, and the slide's end points depend on
 * the scaled width, so the layout has to be done before they are computed. The slide and the lean
 * are separate tweens, each replaced on its own.
 */
#include <algorithm>
#include <numbers>

#include "display/stage.h"
#include "game/tutorial_cover.h"
#include "ui/screen_kit.h"
#include "ui/tutorial.h"
#include "view/render_root.h"

namespace lumora {

namespace {
using tutorial::Figure;
using tutorial::PROFESSOR;
using tutorial::RIZAV;
// Any id other than 1 selects RIZAV.
const Figure& figure(int id) { return id == 1 ? PROFESSOR : RIZAV; }

// The raised hand of poses 1 to 5: turn in degrees and place, figure units.
struct Pose {
    double degrees, x, y;
};
// Indexed by pose. Entry 0 is only a placeholder, as pose 0 shows the other hand image.
constexpr Pose RAISED[Character::POSES] = {
    {0, 0, 0}, {-45, -275, 544}, {-40, -290, 513}, {-35, -290, 470}, {-30, -290, 400}, {-20, -285, 350}};
constexpr double RESTING_HAND_X = -44, RESTING_HAND_Y = 488;

double inset(const GameSession& session) { return tutorial::figureInset(int(stageW(session)), int(stageH(session))); }
std::shared_ptr<DisplayImage> imageAt(const std::string& name) {
    auto img = std::make_shared<DisplayImage>(RenderRoot::getTexture(name));
    // Placed by their top-left corner in the figure's own units.
    img->pivotX = img->pivotY = 0;
    img->touchable = false;
    return img;
}
}  // namespace

Character::Character(GameSession& session, int figureId) : id(figureId), session_(session) {
    touchable = false;
    image = imageAt("char" + std::to_string(id));
    if (id == 1) {
        // Behind the body.
        hand1 = imageAt("hand1");
        hand1->setPosition(RESTING_HAND_X, RESTING_HAND_Y);
        hand2 = imageAt("hand2");
        hand2->visible = false;
        addChild(hand1);
        addChild(hand2);
    }
    addChild(image);
    pivotX = figure(id).anchorX;
    pivotY = figure(id).anchorY;
    layout();
}

Character::~Character() {
    cancel(move_);
    cancel(skew_);
}

void Character::layout() {
    const Figure& f = figure(id);
    // Measured on the body image alone, so raising a hand does not resize the figure. The art's
    // own height stands in when the image has none.
    const double h = image->localBounds().height > 0 ? image->localBounds().height : f.h;
    // Sized by the height of a 4:3 screen as wide as this one at most: on an
    // upright phone the figure would otherwise cover two thirds of it.
    const double fh = tutorial::figureHeight(f, int(stageW(session_)), int(stageH(session_)));
    if (fh > 0) setScale(fh / h);
    y = restY();
}

double Character::figureWidth() const {
    const double w = image->localBounds().width > 0 ? image->localBounds().width : figure(id).w;
    return w * scaleX;
}

// On a stage 1000 wide, with a figure 200 wide and no inset, figure 1 rests at 866 and the other
// at 112; hiddenX() gives 1260 and -240.
double Character::shownX() const {
    return id == 1 ? stageW(session_) - 0.67 * figureWidth() - inset(session_) : 0.56 * figureWidth() + inset(session_);
}

double Character::hiddenX() const { return id == 1 ? stageW(session_) + 1.3 * figureWidth() : -1.2 * figureWidth(); }

double Character::restY() const { return REST_Y_SHARE * stageH(session_) + shift; }

void Character::setHandAngle(int pose) {
    // The tutorial calls this for whichever figure speaks. The id test matters because only figure
    // 1 has hand images; for the other both pointers are null.
    if (id != 1 || pose < 0 || pose >= POSES) return;
    handAngle_ = pose;
    hand1->visible = pose == 0;
    hand2->visible = pose != 0;
    if (pose == 0) return;
    hand2->rotation = RAISED[pose].degrees * std::numbers::pi / 180;
    hand2->setPosition(RAISED[pose].x, RAISED[pose].y);
}

void Character::cancel(TweenPtr& t) {
    if (t && t->juggler()) t->juggler()->remove(t.get());
    t.reset();
}

// Cancels only what is in the given slot, so a new slide leaves a running lean alone.
TweenPtr Character::tween(TweenPtr& slot, double seconds, const char* transition) {
    cancel(slot);
    slot = std::make_shared<Tween>(this, seconds, transition);
    if (session_.stage) session_.stage->juggler.add(slot);
    return slot;
}

void Character::show() {
    // The scale must be current before hiddenX() and shownX() read it.
    layout();
    visible = true;
    x = hiddenX();
    skewX = id == 1 ? 0.3 : -0.3;
    tween(move_, SHOW_SECONDS, Transitions::LINEAR)->animate(x, shownX());
    auto wobble = tween(skew_, WOBBLE_SECONDS, Transitions::EASE_OUT_ELASTIC);
    wobble->delay = WOBBLE_DELAY;
    wobble->animate(skewX, 0);
    // With no stage there is no juggler to run the tweens, so the end values are set directly.
    if (!session_.stage) {
        x = shownX();
        skewX = 0;
    }
}

void Character::hide() {
    // Starts from the present x, so a figure interrupted while entering turns back from where it
    // is. It ends outside the stage, and visible stays true.
    tween(move_, HIDE_SECONDS, Transitions::EASE_IN)->animate(x, hiddenX());
    auto lean = tween(skew_, HIDE_SKEW_SECONDS, Transitions::EASE_IN);
    lean->delay = HIDE_SKEW_DELAY;
    lean->animate(skewX, id == 1 ? -0.15 : 0.15);
    if (!session_.stage) x = hiddenX();
}

void Character::hideImmidiately() {
    // A slide left running would move the figure again after it has been placed.
    cancel(move_);
    cancel(skew_);
    layout();
    visible = false;
    skewX = 0;
    x = hiddenX();
}

}  // namespace lumora
