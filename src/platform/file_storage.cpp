/*
 * Keeps string keys and values in memory and mirrors them to one JSON file. The constructor loads
 * the file, get, set and remove work on the map alone, and nothing reaches the disk until flush
 * writes the whole map out. Two states block saving: an empty path_, when there is no data folder,
 * and readOnly_, when an existing file could not be read. In both the object still works for the
 * run, in memory.
 */
#include "platform/file_storage.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/trace.h"
#include "platform/web_page.h"

namespace lumora {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Our object names become file names: keep them to a safe alphabet.
std::string fileNameFor(const std::string& name) {
    // "a/b" becomes "a_b.json", ".x" becomes "_.x.json" and an empty name "_.json", so no name
    // turns into a hidden file or a path.
    std::string out;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        out.push_back(ok ? c : '_');
    }
    if (out.empty() || out[0] == '.') out.insert(out.begin(), '_');
    return out + ".json";
}

// Guards flush, because the JSON library throws when it dumps a string that is not UTF-8. Besides
// broken sequences it refuses surrogates, values above 0x10FFFF and overlong forms: C0 80 decodes
// to 0, below the 0x80 minimum for two bytes.
bool validUtf8(const std::string& s) {
    std::size_t i = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    while (i < s.size()) {
        const unsigned char c = p[i];
        int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (len == 0 || i + std::size_t(len) > s.size()) return false;
        unsigned cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        const unsigned min = len == 1 ? 0 : len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += std::size_t(len);
    }
    return true;
}

const char* B64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string toBase64(const std::string& in) {
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size rather than with a subtraction, which would wrap round for inputs
    // shorter than two bytes.
    while (i + 2 < in.size()) {
        const unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
        out += {B64[v >> 18], B64[(v >> 12) & 63], B64[(v >> 6) & 63], B64[v & 63]};
        i += 3;
    }
    // One byte left gives two characters and two signs of padding: "M" is 77, which splits into 19
    // and 16, so "TQ==".
    if (i + 1 == in.size()) {
        const unsigned v = (unsigned char)in[i] << 16;
        out += {B64[v >> 18], B64[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == in.size()) {
        const unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8;
        out += {B64[v >> 18], B64[(v >> 12) & 63], B64[(v >> 6) & 63], '='};
    }
    return out;
}

// Gathers six bits per character and puts out a byte whenever eight are there. Decoding ends at
// the first '=', and leftover bits that don't fill a byte are dropped.
std::optional<std::string> fromBase64(const std::string& in) {
    std::string out;
    unsigned v = 0;
    int bits = 0;
    for (char c : in) {
        if (c == '=') break;
        const char* p = std::strchr(B64, c);
        // strchr also finds the terminating zero of the alphabet, so a zero character needs its
        // own test.
        if (!p || !c) return std::nullopt;
        // v is never masked: the bits shifted out at the top belong to bytes already put out.
        v = (v << 6) | unsigned(p - B64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(char((v >> bits) & 0xFF));
        }
    }
    return out;
}

// write may take only part of the data or be interrupted by a signal, so it goes on from where it
// stopped until all is out or a real error comes.
bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

}  // namespace

// An empty result means there is no place to save, and the constructor then stays in memory.
std::string FileStorage::dataHome() {
    if (const char* env = std::getenv("LUMORA_DATA_HOME"); env && *env) {
        std::error_code ec;
        fs::create_directories(env, ec);
        // If the folder named by the variable cannot be used, the result is empty; it does not
        // fall back to the default place.
        return fs::is_directory(env, ec) ? std::string(env) : std::string();
    }
    // The browser keeps the saves in IndexedDB, mounted before the game starts.
    if (inBrowser()) return WEB_SAVES_DIR;
    char* pref = SDL_GetPrefPath("Lumora", "lumora");
    if (!pref) return {};
    std::string dir = pref;
    SDL_free(pref);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

FileStorage::FileStorage(const std::string& name) {
    const std::string home = dataHome();
    if (home.empty()) {
        trace("storage: no data directory; " + name + " is kept in memory only");
        return;
    }
    path_ = (fs::path(home) / fileNameFor(name)).string();
    load();
}

// Takes the path as given, without the data folder or the file name mapping.
FileStorage::FileStorage(PathTag, const std::string& path) : path_(path) { load(); }

FileStorage FileStorage::atPath(const std::string& path) { return FileStorage(PathTag{}, path); }

void FileStorage::load() {
    // Only a file that is not there means a first run. One that cannot be
    // read is left as it is, and this run keeps its values in memory.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    // Returns with loaded_ not set and readOnly_ untouched, so the first flush creates the file.
    if (fd < 0 && errno == ENOENT) return;
    std::string text;
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) {
        char buf[65536];
        while (true) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n > 0) {
                text.append(buf, std::size_t(n));
                // Checked while reading, so an oversized file is given up at most one buffer past
                // the limit and then counts as unreadable.
                if (text.size() > MAX_FILE_BYTES) {
                    err = EFBIG;
                    break;
                }
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                err = errno;
                break;
            }
        }
        ::close(fd);
    }
    if (err) {
        // Makes every later flush refuse; otherwise it would replace a file whose contents were
        // never loaded.
        readOnly_ = true;
        // The player must hear of it even when the trace log is off.
        const std::string line = "lumora: cannot read " + path_ + " (" + std::strerror(err) +
                                 "); it is left untouched and nothing is saved this run";
        std::fprintf(stderr, "%s\n", line.c_str());
        trace(line);
        return;
    }
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        // Only a foreign hand can break the file (writes are atomic): keep it
        // aside rather than overwrite it with the next flush.
        const std::string kept = moveAside();
        trace("storage: " + path_ + " is not a JSON object; moved aside to " + kept);
        return;
    }
    // Reads back both forms that flush writes: plain strings, and objects with a "base64" member
    // for values that are not UTF-8. Other entries are skipped.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it->is_string()) {
            values_[it.key()] = it->get<std::string>();
        } else if (it->is_object() && it->contains("base64") && (*it)["base64"].is_string()) {
            if (auto bytes = fromBase64((*it)["base64"].get<std::string>())) values_[it.key()] = *bytes;
        }
    }
    loaded_ = true;
}

std::string FileStorage::moveAside() {
    // Slots .bad1 (oldest) to .bad<MAX_BAD_FILES>; when all are taken the
    // oldest goes and the others move down one.
    auto slot = [this](int i) { return path_ + ".bad" + std::to_string(i); };
    std::error_code ec;
    int free = 0;
    // symlink_status doesn't follow links, so even a dangling link counts as a taken slot.
    for (int i = 1; i <= MAX_BAD_FILES && !free; ++i)
        if (!fs::exists(fs::symlink_status(slot(i), ec))) free = i;
    if (!free) {
        fs::remove(slot(1), ec);
        // Goes upwards so that each file moves into the slot just vacated: .bad2 to .bad1, then
        // .bad3 to .bad2. That leaves the last slot for the newest file.
        for (int i = 1; i < MAX_BAD_FILES; ++i) fs::rename(slot(i + 1), slot(i), ec);
        free = MAX_BAD_FILES;
    }
    fs::rename(path_, slot(free), ec);
    return slot(free);
}

std::vector<std::string> FileStorage::keys() const {
    std::vector<std::string> k;
    for (const auto& [key, value] : values_) k.push_back(key);
    return k;
}

std::optional<std::string> FileStorage::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void FileStorage::set(const std::string& key, const std::string& value) { values_[key] = value; }
void FileStorage::remove(const std::string& key) { values_.erase(key); }
void FileStorage::clear() { values_.clear(); }

// Writes the whole map to a .tmp file beside the target, syncs it and renames it over the old one.
// The rename is atomic, so a reader finds either the old file or the new one, not half of one.
// False means the target was not replaced.
bool FileStorage::flush() {
    if (path_.empty() || readOnly_) return false;
    json doc = json::object();
    for (const auto& [k, v] : values_) {
        // JSON strings are text; values that are not UTF-8 go as base64.
        if (!validUtf8(k)) {
            trace("storage: key that is not UTF-8 not saved");
            continue;
        }
        if (validUtf8(v)) doc[k] = v;
        else doc[k] = json{{"base64", toBase64(v)}};
    }
    const std::string data = doc.dump(1, '\t') + "\n";
    const std::string tmp = path_ + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        trace("storage: cannot write " + tmp);
        return false;
    }
    // The sync must come before the rename, or after a power cut the final name could stand for
    // data that never reached the disk. close runs whether or not the write worked, so the
    // descriptor is not leaked.
    const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(tmp.c_str());
        trace("storage: writing " + tmp + " failed");
        return false;
    }
    // A hook that returns false stops here, with the new data in the .tmp file and the old file
    // still in place.
    if (beforeRename && !beforeRename()) return false;
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        ::unlink(tmp.c_str());
        trace("storage: cannot replace " + path_);
        return false;
    }
    // The rename lives in the folder: it is durable once the folder is synced.
    std::string dir = fs::path(path_).parent_path().string();
    // A bare file name has no parent path; its folder is the current one.
    if (dir.empty()) dir = ".";
    // By now the new file is in place, so a folder that can't be opened doesn't turn the result
    // into a failure.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    persistSaves();
    return true;
}

}  // namespace lumora
