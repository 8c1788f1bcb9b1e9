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
    // A copy: listeners may add or remove listeners (even themselves) while running.
    const std::vector<std::shared_ptr<Slot>> slots = it->second;
    event.currentTarget_ = this;
    for (const auto& s : slots) {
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
    std::vector<EventDispatcher*> chain;
    if (event.bubbles()) collectBubbleChain(chain);
    dispatchAlong(event, this, chain);
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data) {
    Event e(type, bubbles, std::move(data));
    dispatchEvent(e);
}

}  // namespace lumora
