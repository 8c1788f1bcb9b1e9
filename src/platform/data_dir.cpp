#include "platform/data_dir.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace lumora {

namespace fs = std::filesystem;

std::string dataDir() {
    if (const char* env = std::getenv("LUMORA_DATA_DIR"); env && *env) return env;
    fs::path exeDir;
    if (char* base = SDL_GetBasePath()) {
        exeDir = base;
        SDL_free(base);
    } else {
        std::error_code ec;
        exeDir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    }
    std::error_code ec;
    // Programs built in a CMake tree (game, tools, tests) share <build>/data.
    for (fs::path d = exeDir.lexically_normal(); !d.empty(); d = d.parent_path()) {
        if (fs::exists(d / "CMakeCache.txt", ec)) return (d / "data").string();
        if (d == d.parent_path()) break;
    }
    return (exeDir / ".." / "share" / "lumora" / "data").lexically_normal().string();
}

std::string dataPath(const std::string& relative) { return (fs::path(dataDir()) / relative).string(); }

}  // namespace lumora
