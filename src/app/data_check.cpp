/*
 * Lists the start-up files that are absent from the data folder and words the message about them;
 * the message function only formats the list it is handed, so the caller tests that list for empty
 * first.
 */
#include "data_check.h"

#include <filesystem>

#include "platform/web_page.h"
#include "managers/language.h"
#include "ui/level_man.h"

namespace lumora {

std::vector<std::string> missingGameData(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> need;
    for (int k = 0; k < 4; ++k)
        for (const char* ext : {".json", ".png"}) need.push_back("atlas/atlas" + std::to_string(k) + ext);
    for (const std::string& font : Language::fonts()) need.push_back("fonts/" + font + ".json");
    // Used as the level count, so the ids checked run from 0 to levels - 1.
    const int levels = LevelMan::firstLevelOfPack(LevelMan::TOTAL_LEVEL_PACKS);
    for (int id = 0; id < levels; ++id) need.push_back("levels/level" + std::to_string(id) + ".json");
    std::vector<std::string> missing;
    for (const std::string& f : need) {
        // With an error_code these calls report a failure instead of throwing, so a file that
        // cannot be examined counts as missing too.
        std::error_code ec;
        const fs::path p = fs::path(dir) / f;
        // A browser page fetches the Chinese glyph page after the title.
        if ((!fs::is_regular_file(p, ec) || fs::file_size(p, ec) == 0 || ec) && !lateFilePending(p.string()))
            missing.push_back(f);
    }
    return missing;
}

std::string missingDataMessage(const std::string& dir, const std::vector<std::string>& missing) {
    std::string list;
    // Five names are all shown; six become four names and "and 2 more", so the tail stands for at
    // least two.
    const std::size_t shown = missing.size() < 5 ? missing.size() : 4;
    for (std::size_t i = 0; i < shown; ++i) list += (i ? ", " : "") + missing[i];
    if (shown < missing.size()) list += " and " + std::to_string(missing.size() - shown) + " more";
    return "The game's data is missing from " + (dir.empty() ? std::string("(no folder)") : dir) + ": " + list +
           ".\nSet LUMORA_DATA_DIR to the folder that holds atlas/, fonts/ and levels/ (a build makes it as "
           "data/ in the build folder), or reinstall the game.";
}

}  // namespace lumora
