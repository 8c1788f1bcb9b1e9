/*
 * Finds the folder of the game's data files. dataDir takes a non-empty LUMORA_DATA_DIR as it
 * stands; otherwise it finds the program's folder and lets dataDirFor choose between the build
 * tree and an installed layout.
 */
#include "platform/data_dir.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#ifndef LUMORA_BUILD_ROOT
#define LUMORA_BUILD_ROOT ""
#endif

namespace lumora {

namespace fs = std::filesystem;

namespace {
// Compares whole path components, so /a/build2 is not inside /a/build; a folder is inside itself.
bool inside(const fs::path& dir, const fs::path& root) {
    auto d = dir.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++d) {
        if (r->empty()) continue;  // a trailing slash
        if (d == dir.end() || *d != *r) return false;
    }
    return true;
}
}  // namespace

std::string dataDirFor(const std::string& exeDir, const std::string& buildRoot) {
    const fs::path exe = fs::path(exeDir).lexically_normal();
    // Programs of the build tree (game, tools, tests) share <build>/data; a
    // copy elsewhere, even inside another build tree, uses its own share/.
    if (!buildRoot.empty()) {
        const fs::path root = fs::path(buildRoot).lexically_normal();
        std::error_code ec;
        // The cache file shows that the root is still a build tree on this machine, not just a
        // path compiled in.
        if (inside(exe, root) && fs::exists(root / "CMakeCache.txt", ec)) return (root / "data").string();
    }
    // A program in /opt/x/bin gets /opt/x/share/lumora/data.
    return (exe / ".." / "share" / "lumora" / "data").lexically_normal().string();
}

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
    return dataDirFor(exeDir.string(), LUMORA_BUILD_ROOT);
}

std::string dataPath(const std::string& relative) { return (fs::path(dataDir()) / relative).string(); }

}  // namespace lumora
