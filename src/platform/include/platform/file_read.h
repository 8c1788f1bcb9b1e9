#pragma once
// Reading a whole file that anyone could have put there: only a regular
// file, never more than a cap, and a failed read is an error, never the end
// of the file. A FIFO, a device such as /dev/zero or a directory is refused
// before a byte is read, so none of them can hang or flood a start-up.
#include <cstddef>
#include <string>

namespace lumora {

enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Error };

struct FileRead {
    ReadStatus status = ReadStatus::Error;
    std::string text;  // the content when Ok
    int error = 0;     // errno of a failed open or read
    // "not a regular file", "larger than 4 MB", the system's text ...
    std::string reason(std::size_t maxBytes) const;
    bool ok() const { return status == ReadStatus::Ok; }
};

// Opens without following the path into a blocking device (O_NONBLOCK),
// checks the descriptor with fstat, then reads at most maxBytes.
FileRead readBoundedFile(const std::string& path, std::size_t maxBytes);

// "4 MB", "64 KB", "100 bytes": caps as the messages name them.
std::string byteSize(std::size_t bytes);

}  // namespace lumora
