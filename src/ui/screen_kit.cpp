/*
 * Small helpers that the menu screens share: stage measures, tap handling, a back-key listener
 * that serves once, and putting a screen back into its parent. Without a stage the measures are 0
 * and the juggler is null, and callers test for that.
 */
#include "ui/screen_kit.h"

#include "display/container.h"
#include "display/stage.h"
#include "display/touch.h"
#include "ui/back_event.h"
#include "ui/game_session.h"
#include "ui/menu_text_button.h"
#include "ui/ui.h"

namespace lumora {

double stageW(const GameSession& session) { return session.stage ? session.stage->stageWidth : 0; }
double stageH(const GameSession& session) { return session.stage ? session.stage->stageHeight : 0; }
Juggler* stageJuggler(const GameSession& session) { return session.stage ? &session.stage->juggler : nullptr; }

void onTap(MenuTextButton& button, std::function<void()> fn) {
    button.addEventListener(TouchEvent::TOUCH, [&button, fn = std::move(fn)](Event& e) {
        auto* te = e.as<TouchEvent>();
        if (te && button.touchable && te->getTap(&button)) fn();
    });
}

void addBackListener(GameSession& session, ListenerId& id, std::function<void()> action) {
    UI* ui = session.ui;
    // A stale id (its listener gone with an earlier UI) must not stop a new one.
    if (!ui || (id && ui->hasEventListener(BackEvent::BACK, id))) return;
    // The closure refers to the caller's id, so the id must live as long as the listener. It is
    // zeroed before the action runs, which lets the action register a new listener.
    id = ui->addEventListener(BackEvent::BACK, [&session, &id, action = std::move(action)](Event&) {
        // Removing the listener may free this closure: keep the action first.
        const std::function<void()> act = action;
        removeBackListener(session, id);
        act();
    });
}

void removeBackListener(GameSession& session, ListenerId& id) {
    if (id && session.ui) session.ui->removeEventListener(BackEvent::BACK, id);
    // Zeroing makes a repeated call harmless, even with no UI.
    id = 0;
}

void reattach(DisplayObject& screen, DisplayObjectContainer* parent) {
    if (!parent) return;
    if (auto self = screen.weak_from_this().lock()) parent->addChild(self);
}

}  // namespace lumora
