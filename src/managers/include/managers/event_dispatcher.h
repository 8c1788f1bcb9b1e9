#pragma once
// A small synchronous event source: listeners run inside dispatch(), in the
// order they were added. A listener may add or remove listeners (itself
// included) while an event is being dispatched.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lumora {

using ListenerId = std::uint64_t;

// The display tree has an EventDispatcher of its own in namespace lumora;
// this one lives in an inline namespace so the two never share a linker
// symbol (hasEventListener(const std::string&) had one mangled name, and a
// program linking both called the wrong one).
inline namespace manager_events {

class EventDispatcher {
public:
    using Listener = std::function<void(const std::string& type)>;

    ListenerId addEventListener(const std::string& type, Listener fn);
    void removeEventListener(ListenerId id);
    bool hasEventListener(const std::string& type) const;
    void dispatchEvent(const std::string& type);

private:
    struct Entry { ListenerId id; std::string type; Listener fn; };
    std::vector<Entry> entries_;
    ListenerId lastId_ = 0;
};

}  // namespace manager_events
}  // namespace lumora
