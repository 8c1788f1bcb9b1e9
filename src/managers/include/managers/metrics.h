#pragma once
// The one place through which the game reports usage events. Each event goes
// to up to three services, each a sink: a mobile analytics service, a cloud
// event log, and the app-event log of the sharing service's Facebook channel.
// A desktop build has only the cloud event log, and only when its endpoint
// and credentials are set in the build. The game never waits for a sink.
// One run of the game owns one (its session reaches it); two runs in a
// process report apart.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/storage.h"

namespace lumora {

class MetricsSink {
public:
    virtual ~MetricsSink() = default;
    // Must return at once; value is the event's one parameter "value".
    virtual void log(const std::string& name, std::optional<std::int64_t> value) = 0;
};

// Values of the build that identify the services; empty turns a service off.
// They are credentials: never trace, print or show them.
struct MetricsSettings {
    std::string analyticsAndroidKey;  // ANALYTICS_AND_API_KEY
    std::string analyticsIosKey;      // ANALYTICS_IOS_API_KEY
    std::string eventLogAppId;        // EVENT_LOG_APP_ID
    std::string eventLogAppKey;       // EVENT_LOG_APP_KEY
    std::string eventLogUrl;          // where the cloud event log takes events (https)
    static MetricsSettings fromBuild();
};

class Metrics {
public:
    static inline const std::string EVENT_LAUNCH = "game_launch";
    static inline const std::string EVENT_CREDITS = "game_credits";
    static inline const std::string EVENT_SHARE_TITLE = "share_from_titlemenu";
    static inline const std::string EVENT_RATE_CREDITS = "rate_from_credits";
    static inline const std::string EVENT_RATE_POPUP_YES = "rate_popup_yes";
    static inline const std::string EVENT_RATE_POPUP_NO = "rate_popup_no";
    static inline const std::string EVENT_LEVEL_FIN = "level_fin";

    // The player's opt-out: this environment variable set to anything but
    // "" or "0", or METRICS_KEY = "off" in the progress storage object.
    static inline const std::string NO_METRICS_ENV = "LUMORA_NO_METRICS";
    static inline const std::string METRICS_KEY = "metrics";

    using EventLogFactory = std::function<std::unique_ptr<MetricsSink>(const MetricsSettings&)>;

    Metrics() = default;
    ~Metrics() { shutdown(); }
    Metrics(const Metrics&) = delete;
    Metrics& operator=(const Metrics&) = delete;

    // Called once at start-up, before any event. Installs the cloud event log
    // (made by makeEventLog, by default the HTTPS sink) when the settings
    // name an endpoint, an app id and a key, unless the player opted out;
    // opting out also drops any sink installed before.
    void init(const Storage* playerSettings = nullptr, const MetricsSettings& settings = MetricsSettings::fromBuild(),
              const EventLogFactory& makeEventLog = {});
    void logEvent(const std::string& name, std::optional<std::int64_t> value = std::nullopt);

    // "level_fin_007" for level 7: the name, "_" and at least three digits.
    static std::string derivedLevelName(std::int64_t level);

    static bool optedOut(const Storage* playerSettings);
    // Stores the player's choice. Off applies at once (the sinks are dropped);
    // on takes effect with the next init(), that is the next start.
    void setOptOut(Storage& playerSettings, bool off);
    bool enabled() const { return enabled_; }

    // Where a platform has the service, it installs its sink here.
    void setAnalytics(std::unique_ptr<MetricsSink> sink) { analytics_ = std::move(sink); }
    void setEventLog(std::unique_ptr<MetricsSink> sink) { eventLog_ = std::move(sink); }
    void setAppEvents(std::unique_ptr<MetricsSink> sink) { appEvents_ = std::move(sink); }
    bool hasAnalytics() const { return bool(analytics_); }
    bool hasEventLog() const { return bool(eventLog_); }
    bool hasAppEvents() const { return bool(appEvents_); }

    // Drops every sink (stopping the event log's worker); also on destruction.
    void shutdown();

private:
    static void toSink(MetricsSink* sink, const std::string& name, std::optional<std::int64_t> value);

    bool enabled_ = true;
    std::unique_ptr<MetricsSink> analytics_;
    std::unique_ptr<MetricsSink> eventLog_;
    std::unique_ptr<MetricsSink> appEvents_;
};

}  // namespace lumora
