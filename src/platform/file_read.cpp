/*
 * Reads a whole regular file into memory under a size cap and reports the outcome as a status,
 * with the errno where a system call failed. FileRead::reason() turns that into words and needs
 * the same cap the read was given.
 */
#include "platform/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lumora {

// Uses a larger unit only for exact multiples, so a limit is not rounded: 2097152 gives "2 MB",
// 1536 gives "1536 bytes".
std::string byteSize(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

std::string FileRead::reason(std::size_t maxBytes) const {
    switch (status) {
        case ReadStatus::Ok: return "read";
        case ReadStatus::Missing: return "no such file";
        case ReadStatus::NotRegular: return "not a regular file";
        case ReadStatus::TooLarge: return "larger than " + byteSize(maxBytes);
        case ReadStatus::Error: break;
    }
    return error ? std::strerror(error) : "read error";
}

FileRead readBoundedFile(const std::string& path, std::size_t maxBytes) {
    FileRead r;
    // O_NONBLOCK: opening a FIFO that no one writes must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        r.error = errno;
        // ENOTDIR means a parent in the path is not a folder, so the file cannot exist either.
        r.status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Error;
        return r;
    }
    struct stat st {};
    // Checks the open descriptor, not the path, so the file judged here is the one read below.
    if (::fstat(fd, &st) != 0) {
        r.error = errno;
        ::close(fd);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.status = ReadStatus::NotRegular;
        ::close(fd);
        return r;
    }
    if (st.st_size < 0 || std::size_t(st.st_size) > maxBytes) {
        r.status = ReadStatus::TooLarge;
        ::close(fd);
        return r;
    }
    // The file may grow while we read: the cap holds for what is read.
    r.text.reserve(std::size_t(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.error = errno;
            r.text.clear();
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        // Tested before the append, so text stays within the cap: with 100000 allowed, 65536 bytes
        // held and 40000 more read, the result is TooLarge and empty.
        if (r.text.size() + std::size_t(n) > maxBytes) {
            r.status = ReadStatus::TooLarge;
            r.text.clear();
            ::close(fd);
            return r;
        }
        r.text.append(buf, std::size_t(n));
    }
    ::close(fd);
    r.status = ReadStatus::Ok;
    return r;
}

}  // namespace lumora
