// The test sessions' languages, all on one reading of the shipped tables.
#include "managers/language.h"

namespace lumora::test {

std::shared_ptr<const StringTables> testTables() {
    // Read once: every test session shares the shipped tables.
    static const std::shared_ptr<const StringTables> tables = [] {
        Language reader;
        reader.loadTables(LUMORA_TEST_STRINGS_DIR);
        return reader.tables();
    }();
    return tables;
}

std::unique_ptr<Language> englishLanguage() {
    auto language = std::make_unique<Language>(testTables());
    language->setLang(Language::LANG_EN);
    return language;
}

}  // namespace lumora::test
