#include "platform/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/trace.h"
#include "platform/web_page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// Set by web/saves_lock.js before main(): whether this tab holds the lock.
EM_JS(int, lumora_saves_lock_held, (), { return Module.lumoraSavesLockHeld === false ? 0 : 1; });
#endif

namespace lumora {

DataFolderLock::DataFolderLock(const std::string& folder) {
#ifdef __EMSCRIPTEN__
    // Tabs share IndexedDB, not a file system that can lock.
    (void)folder;
    held_ = lumora_saves_lock_held() != 0;
    return;
#else
    if (folder.empty()) {
        held_ = true;
        return;
    }
    const std::string path = folder + "/" + FILE_NAME;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd_ < 0) {
        // A folder we cannot even create a file in cannot be saved to either;
        // the store finds that out itself and says so.
        trace("data folder lock: cannot open " + path + " (" + std::strerror(errno) + ")");
        held_ = true;
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        held_ = false;
        return;
    }
    int rc;
    do rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    held_ = rc == 0 || errno == ENOLCK || errno == EINVAL;  // a file system without locks: as before
    if (!held_) {
        ::close(fd_);
        fd_ = -1;
    }
#endif
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace lumora
