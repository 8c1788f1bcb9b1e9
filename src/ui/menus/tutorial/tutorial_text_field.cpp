#include "display/stage.h"
#include "ui/screen_kit.h"
#include "ui/strings.h"
#include "ui/tutorial.h"
#include "view/render_root.h"

namespace lumora {

namespace {
// The panel art's size, for sizing when the atlas is missing.
constexpr double ART_W = tutorial::PANEL_ART_W, ART_H = tutorial::PANEL_ART_H;
constexpr double TEXT_W_SHARE = 0.95, TEXT_H_SHARE = 0.9;
// The drawn bubble inside the frame (the tail takes the frame's lower right
// corner): the text keeps to it, so no line runs over the rim.
constexpr double BODY_X = 4, BODY_Y = 24, BODY_W = 1212, BODY_H = 352;

}  // namespace

TutorialTextField::TutorialTextField(GameSession& session) : session_(session) {
    touchable = false;
    bg = std::make_shared<DisplayImage>(RenderRoot::getTexture("tutorialTextField0000"));
    const Rectangle b = bg->localBounds();
    const double w = b.width > 0 ? b.width : ART_W, h = b.height > 0 ? b.height : ART_H;
    bg->pivotX = w / 2;
    bg->pivotY = h;
    bg->touchable = false;
    // The bubble lies over the play field: the parts it talks about (a lit or
    // broken receiver) show through it; the text stays opaque.
    bg->alpha = BODY_ALPHA;
    addChild(bg);
    const double bodyW = BODY_W * w / ART_W, bodyH = BODY_H * h / ART_H;
    tf = std::make_shared<TextField>(TEXT_W_SHARE * bodyW, TEXT_H_SHARE * bodyH, "", textFont(session_));
    tf->color = 0xFFFFFF;
    tf->setAutoScale(true);
    tf->pivotX = tf->boxWidth() / 2;
    tf->pivotY = tf->boxHeight() / 2;
    tf->y = (BODY_Y + BODY_H / 2) * h / ART_H - h;
    tf->touchable = false;
    addChild(tf);
    languageListener_ = onLanguageChange(session_, [this] {
        tf->setFontName(textFont(session_));
        if (!textID_.empty()) tf->setText(stringByID(session_, textID_));
    });
    layout();
}

TutorialTextField::~TutorialTextField() {
    removeLanguageListener(session_, languageListener_);
    cancel(moveX_);
    cancel(moveY_);
}

void TutorialTextField::layout() {
    const Rectangle b = bg->localBounds();
    const double w = b.width > 0 ? b.width : ART_W;
    // Sized by the design frame: on a wide screen a panel as wide as the
    // screen's share would cover much of the field.
    const double pw = tutorial::panelWidth(int(stageW(session_)), int(stageH(session_)));
    if (pw > 0) setScale(pw / w);
    bg->scaleX = characterID_ == 1 ? 1 : -1;
    // The body's centre, which mirrors with the art.
    const double bodyCentre = (BODY_X + BODY_W / 2) * w / ART_W - w / 2;
    tf->x = bg->scaleX * bodyCentre;
}

void TutorialTextField::setTextID(const std::string& id) {
    textID_ = id;
    tf->setText(stringByID(session_, id));
}

void TutorialTextField::setText(const std::string& s) { tf->setText(s); }

double TutorialTextField::shownX() const {
    return (characterID_ == 1 ? PROFESSOR_SIDE_X : RIZAV_SIDE_X) * stageW(session_);
}
double TutorialTextField::shownY() const { return stageH(session_) - marginBottom_; }
double TutorialTextField::hiddenY() const {
    const double h = (bg->localBounds().height > 0 ? bg->localBounds().height : ART_H) * scaleY;
    // As y is the lower edge, 1.2 heights leave the top 0.2 below the screen: a panel 300 high on
    // a stage of 1000 goes to 1360, with its top at 1060.
    return stageH(session_) + 1.2 * h;
}

void TutorialTextField::cancel(TweenPtr& t) {
    if (t && t->juggler()) t->juggler()->remove(t.get());
    t.reset();
}

void TutorialTextField::moveX(double to, double seconds, const char* transition) {
    cancel(moveX_);
    Juggler* j = stageJuggler(session_);
    if (!j) {
        x = to;
        return;
    }
    moveX_ = std::make_shared<Tween>(this, seconds, transition);
    moveX_->animate(x, to);
    j->add(moveX_);
}

void TutorialTextField::moveY(double to, double seconds, const char* transition) {
    cancel(moveY_);
    Juggler* j = stageJuggler(session_);
    if (!j) {
        y = to;
        return;
    }
    moveY_ = std::make_shared<Tween>(this, seconds, transition);
    moveY_->animate(y, to);
    j->add(moveY_);
}

void TutorialTextField::setCharacterID(int id) {
    characterID_ = id;
    // The bubble flips at once, while the move to the other side is a slide.
    layout();
    moveX(shownX(), SHOW_SECONDS, Transitions::EASE_OUT);
    moveY(shownY(), SHOW_SECONDS, Transitions::EASE_OUT);
}

void TutorialTextField::setMarginBottom(int pixels) {
    marginBottom_ = pixels;
    // A show() or setCharacterID() that follows replaces this tween but keeps the new margin as
    // its target.
    moveY(shownY(), MARGIN_SECONDS, Transitions::LINEAR);
}

void TutorialTextField::show() {
    layout();
    visible = true;
    moveX(shownX(), SHOW_SECONDS, Transitions::EASE_OUT);
    moveY(shownY(), SHOW_SECONDS, Transitions::EASE_OUT);
}

void TutorialTextField::hide() {
    // Stopping the sideways slide makes the panel drop straight down.
    cancel(moveX_);
    moveY(hiddenY(), HIDE_SECONDS, Transitions::EASE_IN);
}

void TutorialTextField::hideImmidiately() {
    cancel(moveX_);
    cancel(moveY_);
    layout();
    visible = false;
    x = shownX();
    y = hiddenY();
}

}  // namespace lumora
