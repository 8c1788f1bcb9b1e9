#pragma once
// lumora::Storage kept as a JSON object of strings in a file under the user's
// data directory: $LUMORA_DATA_HOME when set (tests), else SDL's preference
// path. flush() writes a temporary file, syncs it, renames it over the old
// one and syncs the folder, so a crash leaves the old or the new file.
#include <functional>
#include <map>
#include <string>

#include "base/storage.h"

namespace lumora {

class FileStorage final : public Storage {
public:
    // The object "name" lives in <dataHome>/<name>.json; loads it if present.
    explicit FileStorage(const std::string& name);
    // Explicit file path (tools, tests).
    static FileStorage atPath(const std::string& path);

    std::optional<std::string> get(const std::string& key) const override;
    void set(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
    void clear() override;
    bool flush() override;

    const std::string& path() const { return path_; }
    // True when the file existed and was read.
    bool loaded() const { return loaded_; }

    // The user's data directory (created if missing), "" when there is none.
    static std::string dataHome();

    // Test hook: runs after the temporary file is synced, before the rename;
    // returning false abandons the write there, like a crash would.
    std::function<bool()> beforeRename;

private:
    struct PathTag {};
    FileStorage(PathTag, const std::string& path);
    void load();

    std::string path_;
    std::map<std::string, std::string> values_;
    bool loaded_ = false;
};

}  // namespace lumora
