#include "display/event.h"

#include <algorithm>

namespace lumora {

ListenerId EventDispatcher::nextId() {
    static ListenerId last = 0;
    return ++last;
}

ListenerId EventDispatcher::addEventListener(const std::string& type, EventListener fn) {
    const ListenerId id = nextId();
    listeners_[type].push_back(std::make_shared<Slot>(Slot{id, std::move(fn)}));
    return id;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& slots = it->second;
    for (auto s = slots.begin(); s != slots.end(); ++s) {
        if ((*s)->id == id) {
            (*s)->removed = true;
            slots.erase(s);
            break;
        }
    }
    if (slots.empty()) listeners_.erase(it);
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    if (type.empty()) {
        for (auto& [t, slots] : listeners_)
            for (auto& s : slots) s->removed = true;
        listeners_.clear();
        return;
    }
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    for (auto& s : it->second) s->removed = true;
    listeners_.erase(it);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second.empty();
}

bool EventDispatcher::hasEventListener(const std::string& type, ListenerId id) const {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [id](const auto& s) { return s->id == id; });
}

bool EventDispatcher::invokeListeners(Event& event) {
    auto it = listeners_.find(event.type());
    if (it == listeners_.end()) return !event.stopsPropagation_;
    // A copy: listeners may add or remove listeners (even themselves) while
    // running. It goes on one stack shared by nested dispatches, so a frame's
    // events reuse the same storage instead of allocating.
    static std::vector<std::shared_ptr<Slot>> held;
    const std::size_t base = held.size();
    // Released one by one, each outside the vector's own operations, even
    // when a listener throws.
    struct Release {
        std::size_t base;
        ~Release() {
            while (held.size() > base) {
                std::shared_ptr<Slot> last = std::move(held.back());
                held.pop_back();
            }
        }
    } release{base};
    held.insert(held.end(), it->second.begin(), it->second.end());
    const std::size_t end = held.size();
    event.currentTarget_ = this;
    for (std::size_t i = base; i < end; ++i) {
        // By index: a nested dispatch may grow (and move) the stack.
        Slot* s = held[i].get();
        if (s->removed) continue;
        s->fn(event);
        if (event.stopsImmediatePropagation_) break;
    }
    return !event.stopsPropagation_;
}

void EventDispatcher::dispatchAlong(Event& event, EventDispatcher* target,
                                    const std::vector<EventDispatcher*>& chain) {
    // An event object may be dispatched again; each dispatch starts afresh.
    event.stopsPropagation_ = event.stopsImmediatePropagation_ = false;
    event.target_ = target;
    if (target->invokeListeners(event) && event.bubbles()) {
        for (EventDispatcher* d : chain)
            if (!d->invokeListeners(event)) break;
    }
    event.currentTarget_ = nullptr;
}

void EventDispatcher::dispatchEvent(Event& event) {
    if (!event.bubbles()) {
        static const std::vector<EventDispatcher*> none;
        dispatchAlong(event, this, none);
        return;
    }
    std::vector<EventDispatcher*> chain;
    collectBubbleChain(chain);
    dispatchAlong(event, this, chain);
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data) {
    Event e(type, bubbles, std::move(data));
    dispatchEvent(e);
}

}  // namespace lumora
