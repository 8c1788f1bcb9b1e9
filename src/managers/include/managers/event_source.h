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

// Named apart from the display tree's EventDispatcher: the game links both,
// and two classes of one name would share linker symbols.
class EventSource {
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

}  // namespace lumora
