/*
 * Shows a row of flag images and switches the game language when one is tapped. The constructor
 * builds the centred row almost invisible, at zero alpha and tiny scale, and leaves position and
 * final scale to its owner. Touches run from onTouch to choose, which sets the language and saves
 * the cookies, while show and hide go through one shared fade tween.
 */
#include "display/stage.h"
#include "display/touch.h"
#include "managers/cookies.h"
#include "managers/language.h"
#include "ui/options.h"
#include "view/render_root.h"

namespace lumora {

LanguageSelector::LanguageSelector(GameSession& session) : session_(session) {
    for (std::size_t i = 0; i < flags.size(); ++i) {
        auto flag = std::make_shared<DisplayImage>(RenderRoot::getTexture(std::string(LANGUAGES[i].flag)));
        const Rectangle b = flag->localBounds();
        flag->pivotX = b.width / 2;
        flag->pivotY = b.height / 2;
        // Spreads the flags evenly around x = 0, 1.2 flag widths apart: with three flags the
        // offsets are -1.2, 0 and 1.2 widths.
        flag->x = b.width * 1.2 * (double(i) - (double(COUNT) - 1) / 2);
        flags[i] = flag;
        addChild(flag);
    }
    alignPivot();
    alpha = 0;
    setScale(0.01);
    addEventListener(TouchEvent::TOUCH, [this](Event& e) { onTouch(e); });
}

LanguageSelector::~LanguageSelector() {
    // The tween was built on a raw pointer to this object, so it must leave the juggler before the
    // object dies.
    if (fade_ && fade_->juggler()) fade_->juggler()->remove(fade_.get());
}

void LanguageSelector::onTouch(Event& e) {
    auto* te = e.as<TouchEvent>();
    if (!te) return;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const Touch* t = te->getTouch(flags[i].get(), TouchPhase::Ended);
        if (!t) continue;
        // Ending anywhere on the row counts, not only on the flag it began on.
        const DisplayObject* space = parent() ? static_cast<const DisplayObject*>(parent()) : this;
        const Point at = t->getLocation(space);
        // The release point and the row's bounds are both taken in the parent's space, so they can
        // be compared directly.
        if (getBounds(space).contains(at.x, at.y)) choose(i);
        return;
    }
}

void LanguageSelector::choose(std::size_t i) {
    if (i >= flags.size()) return;
    if (session_.language) session_.language->setLang(std::string(LANGUAGES[i].suffix));
    if (session_.cookies) session_.cookies->saveCookies();
}

void LanguageSelector::fadeTo(double a) {
    // An older fade still running would fight the new one over alpha. With no stage there is
    // nothing to advance a tween, so alpha jumps to its target instead.
    if (fade_ && fade_->juggler()) fade_->juggler()->remove(fade_.get());
    fade_ = std::make_shared<Tween>(this, FADE_SECONDS);
    fade_->fadeTo(*this, a);
    if (session_.stage) session_.stage->juggler.add(fade_);
    else alpha = a;
}

void LanguageSelector::show() { fadeTo(1); }
void LanguageSelector::hide() { fadeTo(0); }

}  // namespace lumora
