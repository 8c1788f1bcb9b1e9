#pragma once
// One named local object holding a map of text values (the saved progress
// lives in such an object). The platform keeps it in a file; tests use the
// in-memory MemoryStorage.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lumora {

class Storage {
public:
    virtual ~Storage() = default;
    virtual std::optional<std::string> get(const std::string& key) const = 0;
    virtual void set(const std::string& key, const std::string& value) = 0;
    virtual void remove(const std::string& key) = 0;
    virtual void clear() = 0;
    virtual std::vector<std::string> keys() const = 0;
    // Writes the object through to its backing store. Atomic where it is a
    // file: after a crash the old or the new content is there, never a mix.
    // Returns false when the write failed.
    virtual bool flush() = 0;
    // Every value of a key the stored object held more than once, in the
    // order they stood (a hand-edited file); empty when it held one or none.
    // get() answers with the last of them.
    virtual std::vector<std::string> duplicateValues(const std::string&) const { return {}; }
    // Where the object is kept, for messages to the player ("" in memory).
    virtual std::string location() const { return {}; }
};

class MemoryStorage final : public Storage {
public:
    std::optional<std::string> get(const std::string& key) const override {
        auto it = values.find(key);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void set(const std::string& key, const std::string& value) override { values[key] = value; }
    void remove(const std::string& key) override { values.erase(key); }
    void clear() override { values.clear(); }
    std::vector<std::string> keys() const override {
        std::vector<std::string> k;
        for (const auto& [key, value] : values) k.push_back(key);
        return k;
    }
    bool flush() override { ++flushes; return !failFlush; }

    std::map<std::string, std::string> values;
    int flushes = 0;
    bool failFlush = false;
};

}  // namespace lumora
