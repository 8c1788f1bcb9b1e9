#pragma once
// One writer per data folder. Each copy of the game keeps its progress in
// memory and writes all of it, so two copies on one folder would each undo
// the other's levels. The first copy holds an exclusive lock (flock on
// lumora.lock in the folder; in the browser the Web Locks API, taken before
// the game starts) for as long as it runs; a later copy plays without saving.
#include <string>

namespace lumora {

class DataFolderLock {
public:
    static constexpr const char* FILE_NAME = "lumora.lock";

    // Tries once and never waits. An empty folder (none known) is held:
    // nothing is written there anyway.
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // True when this copy may write the folder.
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

}  // namespace lumora
