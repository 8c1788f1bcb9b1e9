/*
 * Gets interface text, font and language name from the session's language manager, with a fallback
 * for a session that has none, so callers needn't check.
 */
#include "ui/strings.h"

#include "managers/language.h"
#include "ui/game_session.h"

namespace lumora {

std::string stringByID(const GameSession& session, const std::string& id) {
    return session.language ? session.language->getStringByID(id) : Language::MISSING + id;
}

std::string textFont(const GameSession& session) {
    return session.language ? session.language->font() : Language::fontFor("");
}

std::string currentLanguage(const GameSession& session) {
    return session.language ? session.language->current() : std::string();
}

// Keep the returned id for removeLanguageListener; without a manager it is 0 and fn is dropped.
std::uint64_t onLanguageChange(const GameSession& session, std::function<void()> fn) {
    return session.language ? session.language->onChange(std::move(fn)) : 0;
}

void removeLanguageListener(const GameSession& session, std::uint64_t id) {
    if (session.language) session.language->removeListener(id);
}

}  // namespace lumora
