#pragma once
// The string table as the screens use it: the text of an ID in the session's
// language, the text buttons' font, and language-change notices. Kept apart
// from the table's own header so screen files need not see its event source.
// A session without a language gives placeholders and never notifies.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lumora {

struct GameSession;

std::string stringByID(const GameSession& session, const std::string& id);
// "gothic", or "gothic_ch" while the session's language is Chinese.
std::string textFont(const GameSession& session);
// The session's language suffix ("_en"); "" before one is chosen.
std::string currentLanguage(const GameSession& session);
std::uint64_t onLanguageChange(const GameSession& session, std::function<void()> fn);
void removeLanguageListener(const GameSession& session, std::uint64_t id);

}  // namespace lumora
