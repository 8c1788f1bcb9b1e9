#pragma once
// Synchronous events: a listener runs inside the dispatchEvent call that
// delivers its event. Display objects bubble events up their parent chain;
// any other dispatcher (a manager, the game's space) delivers only to itself.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lumora {

class EventDispatcher;

class Event {
public:
    // Types the display tree itself dispatches.
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* TRIGGERED = "triggered";

    explicit Event(std::string type, bool bubbles = false, std::any data = {})
        : data(std::move(data)), type_(std::move(type)), bubbles_(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    // The object the event was dispatched on, and the one whose listeners run now.
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    // Listeners of the current object still run; its ancestors are skipped.
    void stopPropagation() { stopsPropagation_ = true; }
    // No further listener runs at all.
    void stopImmediatePropagation() { stopsPropagation_ = stopsImmediatePropagation_ = true; }

    template <class T> T* as() { return dynamic_cast<T*>(this); }
    template <class T> const T* as() const { return dynamic_cast<const T*>(this); }

    // Free payload for simple events (dispatchEventWith).
    std::any data;

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopsPropagation_ = false;
    bool stopsImmediatePropagation_ = false;
};

using EventListener = std::function<void(Event&)>;
// Identifies one registration, for removing it again (std::function has no identity).
using ListenerId = std::uint64_t;

class EventDispatcher {
public:
    EventDispatcher() = default;
    // Listeners belong to one object; copies start without any.
    EventDispatcher(const EventDispatcher&) {}
    EventDispatcher& operator=(const EventDispatcher&) { return *this; }
    virtual ~EventDispatcher() = default;

    ListenerId addEventListener(const std::string& type, EventListener fn);
    // Unknown ids and ids already removed are ignored.
    void removeEventListener(const std::string& type, ListenerId id);
    // Removes every listener of the type, or of all types when type is empty.
    void removeEventListeners(const std::string& type = {});
    bool hasEventListener(const std::string& type) const;
    bool hasEventListener(const std::string& type, ListenerId id) const;

    // Runs the listeners of this object, then (when the event bubbles) those
    // of each ancestor, until one stops propagation. Listeners added during
    // the dispatch wait for the next event; listeners removed during it do
    // not run any more.
    virtual void dispatchEvent(Event& event);
    void dispatchEventWith(const std::string& type, bool bubbles = false, std::any data = {});

protected:
    // The chain an event bubbles through, nearest first (the object's parents).
    virtual void collectBubbleChain(std::vector<EventDispatcher*>&) const {}
    // Runs this object's own listeners for the event; false once stopped.
    bool invokeListeners(Event& event);
    // Sets target and runs the whole chain; for dispatchers that build it themselves.
    static void dispatchAlong(Event& event, EventDispatcher* target, const std::vector<EventDispatcher*>& chain);

private:
    struct Slot {
        ListenerId id;
        EventListener fn;
        bool removed = false;
    };
    std::map<std::string, std::vector<std::shared_ptr<Slot>>> listeners_;
    static ListenerId nextId();
};

}  // namespace lumora
