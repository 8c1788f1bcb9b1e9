#pragma once
// The string table as the screens use it: the text of an ID in the current
// language, the text buttons' font, and language-change notices. Kept apart
// from the table's own header so screen files need not see its event source.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lumora {

std::string stringByID(const std::string& id);
// "gothic", or "gothic_ch" while the language is Chinese.
std::string textFont();
std::uint64_t onLanguageChange(std::function<void()> fn);
void removeLanguageListener(std::uint64_t id);
// Start-up: reads the seven tables from stringsDir and detects the language
// from the device's preferred languages.
void startLanguage(const std::string& stringsDir, const std::vector<std::string>& preferred);

}  // namespace lumora
