/*
 * Keeps one drawing per part of the space and fades the group in and out. focus() discards the old
 * drawings and builds new ones from the space's list, and update() refreshes them. Symbol i marks
 * body i, so the two lists are rebuilt together.
 */
#include "view/optics.h"

#include "frame_juggler.h"
#include "view/bodies/abstract_body.h"
#include "view/colour_symbols.h"
#include "view/game_parts.h"

namespace lumora {

Optics::Optics(const Space* space) : space_(space) {
    touchable = false;
    addEventListener(Event::ADDED, [this](Event& e) {
        // Kept after hide() detaches the group, since show() needs it to put the group back.
        if (e.target() == this && !_parent) _parent = parent();
    });
}

Optics::~Optics() {
    stopFade();
    frameJuggler().removeTweens(this);
}

void Optics::stopFade() {
    if (fade_) frameJuggler().remove(fade_.get());
    fade_.reset();
}

void Optics::update() {
    for (std::size_t i = 0, n = optics.size(); i < n; ++i) {
        optics[i]->colourSymbols = colourSymbols;
        optics[i]->update();
    }
    // Built once per set of parts; switching the symbols off later only passes the flag on below.
    if (colourSymbols && !symbolLayer && !optics.empty()) {
        symbolLayer = std::make_shared<Sprite>();
        symbolLayer->touchable = false;
        for (std::size_t i = 0; i < optics.size(); ++i) {
            symbols.push_back(std::make_shared<ColourSymbolMark>());
            symbolLayer->addChild(symbols.back());
        }
        addChild(symbolLayer);
    }
    for (std::size_t i = 0; i < symbols.size() && i < optics.size(); ++i) symbols[i]->update(*optics[i]->part, colourSymbols);
}

void Optics::focus() {
    reset();
    show();
    if (!space_) return;
    for (AbstractOpt* part : space_->optics) {
        auto body = AbstractBody::GET_BODY(*part);
        if (!body) continue;
        optics.push_back(body);
        addChild(body);
    }
}

void Optics::show() {
    if (auto self = weak_from_this().lock(); self && _parent) _parent->addChild(self);
    stopFade();
    fade_ = frameJuggler().tween(this, SHOW_SECONDS);
    fade_->fadeTo(*this, 1);
}

void Optics::hide() {
    stopFade();
    fade_ = frameJuggler().tween(this, HIDE_SECONDS);
    fade_->fadeTo(*this, 0);
    // Detached only when the fade has run out; a show() before that stops this tween, so the group
    // stays.
    fade_->onComplete = [this] {
        fade_.reset();
        removeFromParent();
    };
}

void Optics::reset() {
    frameJuggler().removeTweens(this);
    fade_.reset();
    symbols.clear();
    if (symbolLayer) removeChild(symbolLayer.get(), true);
    // An empty pointer here lets the next update() make marks for the new parts.
    symbolLayer.reset();
    while (!optics.empty()) {
        auto body = optics.back();
        optics.pop_back();
        body->destroy();
    }
}

}  // namespace lumora
