#pragma once
// lumora::Storage kept as a JSON object of strings in a file under the user's
// data directory: $LUMORA_DATA_HOME when set (tests), else SDL's preference
// path. flush() writes a temporary file, syncs it, renames it over the old
// one and syncs the folder, so a crash leaves the old or the new file.
#include <functional>
#include <map>
#include <string>
#include <vector>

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

    std::vector<std::string> keys() const override;

    const std::string& path() const { return path_; }
    // True when the file existed and was read.
    bool loaded() const { return loaded_; }
    // True when the file is there but could not be read (no permission, an
    // I/O error, far too large): flush() then writes nothing, so the file
    // is never replaced by what this run knows.
    bool readOnly() const { return readOnly_; }

    // A file that is not a JSON object goes to <file>.bad1 .. .bad5.
    static constexpr int MAX_BAD_FILES = 5;
    // Far more than any object of ours; a bigger file is not read. Files
    // up to this are, so a store can drop a huge foreign key it finds.
    static constexpr std::size_t MAX_FILE_BYTES = 512u << 20;

    // The user's data directory (created if missing), "" when there is none.
    static std::string dataHome();

    // Test hook: runs after the temporary file is synced, before the rename;
    // returning false abandons the write there, like a crash would.
    std::function<bool()> beforeRename;

private:
    struct PathTag {};
    FileStorage(PathTag, const std::string& path);
    void load();
    std::string moveAside();  // returns the new name

    std::string path_;
    std::map<std::string, std::string> values_;
    bool loaded_ = false;
    bool readOnly_ = false;
};

}  // namespace lumora
