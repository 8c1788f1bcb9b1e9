#pragma once

#include <functional>

#include "display/event.h"

// Small helpers every menu screen needs, kept in one place.
namespace lumora {

class DisplayObject;
class DisplayObjectContainer;
class Juggler;
class MenuTextButton;
struct GameSession;

// The session's stage size; 0 without a stage, so screens still build.
double stageW(const GameSession& session);
double stageH(const GameSession& session);
// The session's stage juggler, or null without a stage.
Juggler* stageJuggler(const GameSession& session);

// Runs fn on a tap on the button (a touch that ends on it; one slid off
// before lifting does nothing) while the button is touchable.
void onTap(MenuTextButton& button, std::function<void()> fn);

// Listens for BACK on the session's screen root once (id stays 0 without
// one). The handler removes itself before acting, so one key press acts once.
void addBackListener(GameSession& session, ListenerId& id, std::function<void()> action);
void removeBackListener(GameSession& session, ListenerId& id);

// Puts a screen taken off the stage back under the parent it was built in.
void reattach(DisplayObject& screen, DisplayObjectContainer* parent);

}  // namespace lumora
