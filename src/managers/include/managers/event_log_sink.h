#pragma once
// The cloud event log on desktop: each event is POSTed as a small JSON body
// to an HTTPS endpoint by a background worker. log() only queues; a full
// queue, an unreachable endpoint or an error response drop the event (the
// game never retries and never waits).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "managers/metrics.h"

namespace lumora {

struct EventLogOptions;

// How the worker sends on a desktop: one POST per call (libcurl in builds
// configured with an endpoint; see event_log_curl.h). The browser posts
// through the page's fetch and needs none.
class EventLogTransport {
public:
    virtual ~EventLogTransport() = default;
    // Sends `body`; true on a 2xx answer. Runs on the worker thread and gives
    // up soon after `stopping` is set.
    virtual bool post(const EventLogOptions& options, const std::string& body, const std::atomic<bool>& stopping) = 0;
};

struct EventLogOptions {
    std::string url;     // https://..., or http://127.0.0.1 / http://[::1] (tests)
    std::string appId;   // sent in the body
    std::string appKey;  // sent in the X-Event-Log-Key header, never elsewhere
    std::size_t queueLimit = 64;
    long connectTimeoutMs = 3000;
    long totalTimeoutMs = 5000;
    // Desktop: without one the sink is not usable (a build with no endpoint).
    std::shared_ptr<EventLogTransport> transport;
    // Test hook: runs in the worker, holding the queue lock, each time it has
    // found nothing to do and is about to sleep.
    std::function<void()> beforeWait;
};

// The options for the build's settings (no transport).
EventLogOptions eventLogOptions(const MetricsSettings& settings);

class EventLogSink final : public MetricsSink {
public:
    explicit EventLogSink(EventLogOptions options);
    // Stops the worker; a request in flight is aborted, queued events dropped.
    ~EventLogSink() override;

    void log(const std::string& name, std::optional<std::int64_t> value) override;

    // HTTPS anywhere, plain HTTP only to the loopback address: credentials
    // never cross a network unencrypted.
    static bool endpointAllowed(const std::string& url);
    // The request body: {"app_id":..,"event":..,"params":{"value":..},"time":<ms since 1970>}.
    static std::string payload(const std::string& appId, const std::string& name, std::optional<std::int64_t> value,
                               std::int64_t timeMs);

    bool usable() const { return usable_; }
    std::uint64_t sent() const { return sent_; }
    std::uint64_t failed() const { return failed_; }
    std::uint64_t dropped() const { return dropped_; }

private:
    void run();

    EventLogOptions options_;
    bool usable_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> queue_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint64_t> sent_{0}, failed_{0}, dropped_{0};
    std::thread worker_;
};

}  // namespace lumora
