/*
 * Sends named usage events, each with an optional number, to up to three sinks, and honours the
 * player's opt-out. init settles the opt-out first and only then builds the event log sink; the
 * other two sinks are not created here. logEvent is gated by enabled_ and passes events through
 * toSink, which skips sinks that are null.
 */
#include "managers/metrics.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "base/trace.h"
#include "managers/event_log_sink.h"
#if LUMORA_EVENT_LOG_CURL
#include "managers/event_log_curl.h"
#endif
#include "managers_settings.h"

namespace lumora {

MetricsSettings MetricsSettings::fromBuild() {
    MetricsSettings s;
    s.analyticsAndroidKey = LUMORA_SETTING_ANALYTICS_AND_API_KEY;
    s.analyticsIosKey = LUMORA_SETTING_ANALYTICS_IOS_API_KEY;
    s.eventLogAppId = LUMORA_SETTING_EVENT_LOG_APP_ID;
    s.eventLogAppKey = LUMORA_SETTING_EVENT_LOG_APP_KEY;
    s.eventLogUrl = LUMORA_SETTING_EVENT_LOG_URL;
    return s;
}

// The environment wins over the stored choice: any non-empty value except "0" opts out, even
// "false". In storage only the exact text "off" does, so a missing key or null storage leaves
// events on.
bool Metrics::optedOut(const Storage* playerSettings) {
    if (const char* env = std::getenv(NO_METRICS_ENV.c_str()); env && *env && std::string(env) != "0") return true;
    if (playerSettings)
        if (auto v = playerSettings->get(METRICS_KEY); v && *v == "off") return true;
    return false;
}

void Metrics::setOptOut(Storage& playerSettings, bool off) {
    playerSettings.set(METRICS_KEY, off ? "off" : "on");
    playerSettings.flush();
    if (off) {
        shutdown();
        enabled_ = false;
    } else {
        // This only lifts the gate; an event log dropped by an earlier opt-out comes back through
        // init.
        enabled_ = true;
    }
}

void Metrics::init(const Storage* playerSettings, const MetricsSettings& settings, const EventLogFactory& makeEventLog) {
    if (optedOut(playerSettings)) {
        shutdown();
        enabled_ = false;
        trace("METRICS OFF: the player turned usage events off");
        return;
    }
    // Set before the settings check, so sinks installed elsewhere get events even without an event
    // log.
    enabled_ = true;
    // No mobile analytics service and no sharing channel exist on desktop;
    // a platform that has them installs their sinks itself.
    if (settings.eventLogUrl.empty() || settings.eventLogAppId.empty() || settings.eventLogAppKey.empty()) {
        trace("METRICS: no cloud event log in this build");
        return;
    }
    std::unique_ptr<MetricsSink> sink;
    if (makeEventLog) {
        sink = makeEventLog(settings);
    } else if (EventLogSink::endpointAllowed(settings.eventLogUrl)) {
#if LUMORA_EVENT_LOG_CURL || defined(__EMSCRIPTEN__)
        EventLogOptions o = eventLogOptions(settings);
#if LUMORA_EVENT_LOG_CURL
        o.transport = makeCurlTransport();
#endif
        sink = std::make_unique<EventLogSink>(std::move(o));
#else
        // Only a build configured with an endpoint carries the sender.
        trace("METRICS: this build has no event log sender; event log off");
#endif
    } else {
        trace("METRICS: the event log endpoint must use https; event log off");
    }
    // A factory may return null; the sink held so far then stays.
    if (sink) {
        eventLog_ = std::move(sink);
        trace("METRICS: cloud event log on");
    }
}

// Pads to at least three digits: 7 gives "_007", 1234 gives "_1234".
std::string Metrics::derivedLevelName(std::int64_t level) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%03lld", static_cast<long long>(level));
    return EVENT_LEVEL_FIN + "_" + digits;
}

void Metrics::toSink(MetricsSink* sink, const std::string& name, std::optional<std::int64_t> value) {
    if (!sink) return;
    try {
        sink->log(name, value);
    } catch (...) {
        // A service's failure never reaches the game.
    }
}

void Metrics::logEvent(const std::string& name, std::optional<std::int64_t> value) {
    if (!enabled_) return;
    toSink(analytics_.get(), name, value);
    toSink(eventLog_.get(), name, value);
    // The derived name carries no value, so the recursion ends after one step.
    if (name == EVENT_LEVEL_FIN && value) logEvent(derivedLevelName(*value));
    // This sink gets the number inside the name: "x" with 12 arrives as "x_12".
    if (appEvents_) toSink(appEvents_.get(), value ? name + "_" + std::to_string(*value) : name, std::nullopt);
}

void Metrics::shutdown() {
    analytics_.reset();
    eventLog_.reset();
    appEvents_.reset();
}

}  // namespace lumora
