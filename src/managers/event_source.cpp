#include "managers/event_source.h"

#include <algorithm>

namespace lumora {

ListenerId EventSource::addEventListener(const std::string& type, Listener fn) {
    entries_.push_back({++lastId_, type, std::move(fn)});
    return lastId_;
}

void EventSource::removeEventListener(ListenerId id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

bool EventSource::hasEventListener(const std::string& type) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.type == type; });
}

void EventSource::dispatchEvent(const std::string& type) {
    // Work on a snapshot of the ids so listeners may change the list; a
    // listener removed by an earlier one in this round is not called.
    std::vector<ListenerId> ids;
    for (const auto& e : entries_)
        if (e.type == type) ids.push_back(e.id);
    for (ListenerId id : ids) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
        if (it == entries_.end()) continue;
        Listener fn = it->fn;  // the listener may remove itself while running
        fn(type);
    }
}

}  // namespace lumora
