/*
 * Advances a list of animations and holds a share in each until it is removed. The remove methods
 * only empty an object's slot, because erasing it could upset an advance that is under way;
 * advanceTime sweeps the empty slots after its loop, so code reading the list has to expect nulls.
 * Each object points back to the juggler holding it, and a shared list of live jugglers lets a
 * target be dropped from all of them.
 */
#include "display/juggler.h"

#include <algorithm>

namespace lumora {

namespace {
// Built on first use, so jugglers with static lifetime can register in any order.
std::vector<Juggler*>& liveJugglers() {
    static std::vector<Juggler*> all;
    return all;
}
}  // namespace

Juggler::Juggler() { liveJugglers().push_back(this); }

Juggler::~Juggler() {
    auto& all = liveJugglers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    for (auto& o : objects_)
        if (o) o->juggler_ = nullptr;
}

void Juggler::add(std::shared_ptr<Animatable> object) {
    if (!object || object.get() == this || contains(object.get())) return;
    // An object sits in one juggler at a time, so the old one lets go before the back pointer
    // changes.
    if (object->juggler_) object->juggler_->remove(object.get());
    object->juggler_ = this;
    objects_.push_back(std::move(object));
}

void Juggler::remove(const Animatable* object) {
    for (auto& o : objects_) {
        if (o && o.get() == object) {
            o->juggler_ = nullptr;
            o = nullptr;  // swept after the current advance
            return;
        }
    }
}

bool Juggler::contains(const Animatable* object) const {
    return std::any_of(objects_.begin(), objects_.end(), [object](const auto& o) { return o.get() == object; });
}

void Juggler::removeTweens(const void* target) {
    // Tweens made without a target report null too, and a null here would remove them all.
    if (!target) return;
    for (auto& o : objects_) {
        if (o && o->tweenTarget() == target) {
            o->juggler_ = nullptr;
            o = nullptr;
        }
    }
}

bool Juggler::containsTweens(const void* target) const {
    return std::any_of(objects_.begin(), objects_.end(), [target](const auto& o) {
        return o && o->tweenTarget() == target;
    });
}

void Juggler::purge() {
    for (auto& o : objects_)
        if (o) {
            o->juggler_ = nullptr;
            o = nullptr;
        }
}

TweenPtr Juggler::tween(const void* target, double seconds, const std::string& transition) {
    auto t = std::make_shared<Tween>(target, seconds, transition);
    add(t);
    return t;
}

DelayedCallPtr Juggler::delayCall(std::function<void()> fn, double delaySeconds) {
    auto c = std::make_shared<DelayedCall>(std::move(fn), delaySeconds);
    add(c);
    return c;
}

DelayedCallPtr Juggler::repeatCall(std::function<void()> fn, double intervalSeconds, int repeatCount) {
    auto c = std::make_shared<DelayedCall>(std::move(fn), intervalSeconds);
    c->repeatCount = repeatCount;
    add(c);
    return c;
}

std::size_t Juggler::size() const {
    return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o != nullptr; }));
}

void Juggler::advanceTime(double seconds) {
    // Counts unscaled time: with timeScale 0.5, a step of 0.1 adds 0.1 here but moves the objects
    // by 0.05.
    elapsed_ += seconds;
    seconds *= timeScale;
    if (seconds <= 0 || objects_.empty()) return;
    // Only what was here when the advance began runs now.
    const std::size_t n = objects_.size();
    // By index, because an object may add others while it runs and the vector may reallocate.
    for (std::size_t i = 0; i < n; ++i) {
        std::shared_ptr<Animatable> o = objects_[i];  // alive even if it removes itself
        if (o) o->advanceTime(seconds);
    }
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
}

void Juggler::forgetTargetEverywhere(const void* target) {
    for (Juggler* j : liveJugglers()) j->removeTweens(target);
}

}  // namespace lumora
