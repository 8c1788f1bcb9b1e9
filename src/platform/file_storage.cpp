#include "platform/file_storage.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "base/trace.h"
#include "platform/file_read.h"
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

FileStorage::FileStorage(const std::string& name, Options options) : options_(options) {
    const std::string home = dataHome();
    if (home.empty()) {
        trace("storage: no data directory; " + name + " is kept in memory only");
        return;
    }
    path_ = (fs::path(home) / fileNameFor(name)).string();
    load();
}

FileStorage::FileStorage(PathTag, const std::string& path, Options options) : path_(path), options_(options) { load(); }

FileStorage FileStorage::atPath(const std::string& path, Options options) {
    return FileStorage(PathTag{}, path, options);
}

namespace {
// The player must hear of what happens to the files even when the trace
// log is off.
void tell(const std::string& line) {
    std::fprintf(stderr, "lumora: %s\n", line.c_str());
    trace("storage: " + line);
}

// The top-level entries of a JSON object in the order they stand, a key
// that comes twice included (a plain parse keeps only the last).
struct Entries {
    std::vector<std::pair<std::string, json>> list;
    bool object = false;
};
Entries parseEntries(const std::string& text) {
    Entries out;
    std::string key;
    json::parser_callback_t cb = [&](int depth, json::parse_event_t ev, json& parsed) {
        if (depth == 0 && ev == json::parse_event_t::object_start) out.object = true;
        if (depth != 1) return true;
        if (ev == json::parse_event_t::key) {
            key = parsed.get<std::string>();
        } else if (ev == json::parse_event_t::value || ev == json::parse_event_t::object_end ||
                   ev == json::parse_event_t::array_end) {
            out.list.emplace_back(key, std::move(parsed));
            return false;  // kept here; the document itself stays small
        }
        return true;
    };
    const json doc = json::parse(text, cb, false);
    if (doc.is_discarded() || !doc.is_object()) out = {};
    return out;
}

std::optional<std::string> decodeValue(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_object() && v.contains("base64") && v["base64"].is_string())
        return fromBase64(v["base64"].get<std::string>());
    return std::nullopt;
}
}  // namespace

void FileStorage::load() {
    // Only a file that is not there means a first run. One that cannot be
    // read is left as it is, and this run keeps its values in memory.
    if (options_.writer) removeStaleTemporaries();
    FileRead file = readBoundedFile(path_, options_.maxBytes);
    if (file.status == ReadStatus::Missing) return;
    if (file.status == ReadStatus::TooLarge && options_.writer) {
        movedAside_ = moveAside();
        tell(path_ + " is " + file.reason(options_.maxBytes) + "; moved aside to " + movedAside_);
        return;
    }
    if (!file.ok()) {
        readOnly_ = true;
        tell("cannot read " + path_ + " (" + file.reason(options_.maxBytes) +
             "); it is left untouched and nothing is saved this run");
        return;
    }
    const Entries entries = parseEntries(file.text);
    file.text.clear();
    if (!entries.object) {
        // Only a foreign hand can break the file (writes are atomic): keep it
        // aside rather than overwrite it with the next flush.
        if (options_.writer) {
            movedAside_ = moveAside();
            trace("storage: " + path_ + " is not a JSON object; moved aside to " + movedAside_);
        } else {
            readOnly_ = true;
        }
        return;
    }
    std::map<std::string, int> seen;
    for (const auto& [key, value] : entries.list) ++seen[key];
    bool twice = false;
    for (const auto& [key, value] : entries.list) {
        const auto decoded = decodeValue(value);
        if (seen[key] > 1) {
            twice = true;
            if (decoded) duplicates_[key].push_back(*decoded);
        }
        if (decoded) values_[key] = *decoded;
    }
    loaded_ = true;
    // A key twice is a hand's work too: the file as it was goes aside, and
    // the store chooses among the values (duplicateValues).
    if (twice && options_.writer) {
        movedAside_ = moveAside();
        trace("storage: " + path_ + " holds a key more than once; moved aside to " + movedAside_);
    }
}

void FileStorage::removeStaleTemporaries() const {
    // Ours are <file>.tmp.XXXXXX; one left by a crash is of no use. Anything
    // else, a link among them, is left alone.
    const fs::path file(path_);
    const std::string prefix = file.filename().string() + ".tmp.";
    std::error_code ec;
    for (fs::directory_iterator it(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (n.size() != prefix.size() + 6 || n.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code sec;
        if (it->symlink_status(sec).type() == fs::file_type::regular) fs::remove(it->path(), sec);
    }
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

std::vector<std::string> FileStorage::duplicateValues(const std::string& key) const {
    auto it = duplicates_.find(key);
    return it == duplicates_.end() ? std::vector<std::string>{} : it->second;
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

bool FileStorage::flush() {
    if (path_.empty() || readOnly_ || !options_.writer) return false;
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
    // A name of our own that did not exist: whatever lies at any other
    // path, a link included, is never opened.
    std::string tmp = path_ + ".tmp.XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        trace("storage: cannot create a temporary file beside " + path_ + " (" + std::strerror(errno) + ")");
        return false;
    }
    const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
    const int writeErr = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(tmp.c_str());
        trace("storage: writing " + tmp + " failed (" + std::strerror(writeErr) + ")");
        return false;
    }
    if (beforeRename && !beforeRename()) return false;
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        ::unlink(tmp.c_str());
        trace("storage: cannot replace " + path_);
        return false;
    }
    // The rename lives in the folder: it is durable once the folder is synced.
    std::string dir = fs::path(path_).parent_path().string();
    if (dir.empty()) dir = ".";
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool synced = dfd >= 0 && (::fsync(dfd) == 0 || errno == EINVAL);
    if (dfd >= 0) synced = ::close(dfd) == 0 && synced;
    persistSaves();
    if (!synced) {
        trace("storage: the folder of " + path_ + " could not be synced");
        return false;
    }
    return true;
}

void ignoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace lumora
