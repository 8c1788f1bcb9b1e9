#include "ui/strings.h"

#include "managers/language.h"

namespace lumora {

std::string stringByID(const std::string& id) { return Language::getStringByID(id); }
std::string textFont() { return Language::font(); }

std::uint64_t onLanguageChange(std::function<void()> fn) {
    if (!Language::eventDispatcher) Language::init();
    if (!Language::eventDispatcher) return 0;
    return Language::eventDispatcher->addEventListener(Language::CHANGE,
                                                       [fn = std::move(fn)](const std::string&) { fn(); });
}

void removeLanguageListener(std::uint64_t id) {
    if (Language::eventDispatcher && id) Language::eventDispatcher->removeEventListener(id);
}

void startLanguage(const std::string& stringsDir, const std::vector<std::string>& preferred) {
    Language::init();
    Language::loadTables(stringsDir);
    Language::detect(preferred);
}

}  // namespace lumora
