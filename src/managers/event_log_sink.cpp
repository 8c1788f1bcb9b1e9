/*
 * Queues usage events as JSON text and has one worker thread send them in order through the
 * transport; an Emscripten build hands each to postJson instead. log() and run() share the queue
 * under mutex_, and wake_ signals new work or shutdown. Events end up counted as sent, failed or
 * dropped, and a failed one is not retried.
 */
#include "managers/event_log_sink.h"

#include <chrono>
#include <mutex>

#include <nlohmann/json.hpp>
#ifdef __EMSCRIPTEN__
#include "platform/web_page.h"
#endif

namespace lumora {

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

}  // namespace

EventLogOptions eventLogOptions(const MetricsSettings& settings) {
    EventLogOptions o;
    o.url = settings.eventLogUrl;
    o.appId = settings.eventLogAppId;
    o.appKey = settings.eventLogAppKey;
    return o;
}

bool EventLogSink::endpointAllowed(const std::string& url) {
    const std::string u = lower(url);
    if (u.rfind("https://", 0) == 0) return u.size() > 8;
    if (u.rfind("http://", 0) != 0) return false;
    std::string host = u.substr(7);
    host = host.substr(0, host.find_first_of("/?#"));
    if (host.find('@') != std::string::npos) return false;
    // Tested before the cut at the first colon, since this address contains colons itself.
    if (host.rfind("[::1]", 0) == 0) return host.size() == 5 || host[5] == ':';
    host = host.substr(0, host.find(':'));
    return host == "127.0.0.1";
}

std::string EventLogSink::payload(const std::string& appId, const std::string& name, std::optional<std::int64_t> value,
                                  std::int64_t timeMs) {
    nlohmann::json body = {{"app_id", appId}, {"event", name}, {"params", nlohmann::json::object()}, {"time", timeMs}};
    if (value) body["params"]["value"] = *value;
    // Non-ASCII characters are escaped, and invalid UTF-8 is replaced instead of making dump()
    // throw.
    return body.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

EventLogSink::EventLogSink(EventLogOptions options) : options_(std::move(options)) {
    usable_ = endpointAllowed(options_.url) && !options_.appId.empty() && !options_.appKey.empty();
#ifndef __EMSCRIPTEN__
    // In a browser fetch is the worker: log() hands each event over.
    usable_ = usable_ && options_.transport;
    if (usable_) worker_ = std::thread([this] { run(); });
#endif
}

EventLogSink::~EventLogSink() {
    {
        // Under the lock, or the worker could test the flag, miss this
        // notification and sleep for ever.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // No thread was started if the options were unusable; otherwise this waits for a post in
    // progress, which is given stopping_ so it can end early.
    if (worker_.joinable()) worker_.join();
}

void EventLogSink::log(const std::string& name, std::optional<std::int64_t> value) {
    if (!usable_ || stopping_) {
        ++dropped_;
        return;
    }
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    std::string body = payload(options_.appId, name, value, now);
#ifdef __EMSCRIPTEN__
    // Requests in flight stand for the queue; the answer is not awaited.
    if (postJson(options_.url, "X-Event-Log-Key", options_.appKey, body, int(options_.queueLimit))) ++sent_;
    else ++dropped_;
#else
    {
        std::lock_guard lock(mutex_);
        // A full queue refuses the new event and keeps the older ones.
        if (queue_.size() >= options_.queueLimit) {
            ++dropped_;
            return;
        }
        queue_.push_back(std::move(body));
    }
    wake_.notify_one();
#endif
}

#ifndef __EMSCRIPTEN__
void EventLogSink::run() {
    while (true) {
        std::string body;
        {
            std::unique_lock lock(mutex_);
            while (!stopping_ && queue_.empty()) {
                // Called with mutex_ held, so the hook must not call log(), which takes the same
                // lock.
                if (options_.beforeWait) options_.beforeWait();
                wake_.wait(lock);
            }
            if (stopping_) {
                dropped_ += queue_.size();
                queue_.clear();
                break;
            }
            body = std::move(queue_.front());
            queue_.pop_front();
        }
        // Sent outside the lock, so log() never waits for the network.
        if (options_.transport->post(options_, body, stopping_)) ++sent_;
        else ++failed_;
    }
}
#endif

}  // namespace lumora
