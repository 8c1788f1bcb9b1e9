#pragma once
// lumora::Storage kept as a JSON object of strings in a file under the user's
// data directory: $LUMORA_DATA_HOME when set (tests), else SDL's preference
// path. flush() writes a fresh temporary file of its own (mkostemp: never an
// existing path, never through a link), syncs it, renames it over the old
// one and syncs the folder, so a crash leaves the old or the new file.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/storage.h"

namespace lumora {

struct FileStorageOptions {
    // Far more than any object of ours (the progress is about 10 KB, with
    // its damaged copies well under 2 MB); a bigger file is moved aside.
    std::size_t maxBytes = 4u << 20;
    // False for a copy of the game that does not hold the data folder's
    // lock: it reads, never writes, renames or removes anything.
    bool writer = true;
};

class FileStorage final : public Storage {
public:
    using Options = FileStorageOptions;
    static constexpr std::size_t MAX_FILE_BYTES = FileStorageOptions{}.maxBytes;

    // The object "name" lives in <dataHome>/<name>.json; loads it if present.
    explicit FileStorage(const std::string& name, Options options = {});
    // Explicit file path (tools, tests).
    static FileStorage atPath(const std::string& path, Options options = {});

    std::optional<std::string> get(const std::string& key) const override;
    void set(const std::string& key, const std::string& value) override;
    void remove(const std::string& key) override;
    void clear() override;
    bool flush() override;
    std::vector<std::string> duplicateValues(const std::string& key) const override;

    std::vector<std::string> keys() const override;

    const std::string& path() const { return path_; }
    std::string location() const override { return path_; }
    // True when the file existed and was read.
    bool loaded() const { return loaded_; }
    // True when the file is there but could not be read (no permission, an
    // I/O error, not a regular file): flush() then writes nothing, so the
    // file is never replaced by what this run knows.
    bool readOnly() const { return readOnly_; }
    bool writer() const { return options_.writer; }
    // Where a damaged file was moved ("" when none was).
    const std::string& movedAsideTo() const { return movedAside_; }

    // A file that is not a JSON object, is too large or holds a key twice
    // goes to <file>.bad1 .. .bad5.
    static constexpr int MAX_BAD_FILES = 5;

    // The user's data directory (created if missing), "" when there is none.
    static std::string dataHome();

    // Test hook: runs after the temporary file is synced, before the rename;
    // returning false abandons the write there, like a crash would.
    std::function<bool()> beforeRename;

private:
    struct PathTag {};
    FileStorage(PathTag, const std::string& path, Options options);
    void load();
    void removeStaleTemporaries() const;
    std::string moveAside();  // returns the new name

    std::string path_;
    Options options_;
    std::map<std::string, std::string> values_;
    std::map<std::string, std::vector<std::string>> duplicates_;
    std::string movedAside_;
    bool loaded_ = false;
    bool readOnly_ = false;
};

// A write over the process's file-size limit must fail as a write, not kill
// the game: the signal it raises (SIGXFSZ) is ignored from the start.
void ignoreFileSizeSignal();

}  // namespace lumora
