// Kept in a file of its own: the string table's header and the display
// tree's both name an event dispatcher.
#include "managers/language.h"

namespace lumora::test {

void loadEnglish() {
    if (Language::countIDs(Language::LANG_EN) == 0) Language::loadTables(LUMORA_TEST_STRINGS_DIR);
    Language::setLang(Language::LANG_EN);
}

}  // namespace lumora::test
