/*
 * Checks which service hears which event, in what order, and when nothing may go out. Recording
 * sinks write into one shared log, so a test logs events and compares the whole log. Two tests use
 * the real event log sink with the curl transport against a local port, to check the trace lines
 * and the time logEvent takes. Events can be turned off by the LUMORA_NO_METRICS variable or by a
 * stored setting; the variable belongs to the process and outlives a test, so it is cleared before
 * it can affect the next one.
 */
#include "managers/metrics.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include <gtest/gtest.h>

#include "base/storage.h"
#include "managers/event_log_curl.h"
#include "managers/event_log_sink.h"
#include "trace_capture.h"

namespace lumora {
namespace {

// Writes "<service>:<name>[=<value>]" into one shared log, so the order
// across services shows.
class RecordingSink final : public MetricsSink {
public:
    // The log is held by reference, so it has to exist for as long as events are sent to the sink.
    RecordingSink(std::string service, std::vector<std::string>& log, bool throws = false)
        : service_(std::move(service)), log_(log), throws_(throws) {}
    void log(const std::string& name, std::optional<std::int64_t> value) override {
        // Tests whether a value is present, not whether it is nonzero, so 0 is written as "=0" and
        // a missing value as nothing.
        log_.push_back(service_ + ":" + name + (value ? "=" + std::to_string(*value) : ""));
        // Thrown after the entry is written, so the log shows that the service was asked even when
        // it fails.
        if (throws_) throw std::runtime_error("service down");
    }

private:
    std::string service_;
    std::vector<std::string>& log_;
    bool throws_;
};

// Fills the three settings the event log needs. With one of them empty it stays off, which is why
// tests start from this set and change a single field.
MetricsSettings desktopSettings() {
    MetricsSettings s;
    s.eventLogUrl = "https://events.example/v1";
    s.eventLogAppId = "AbCdEfGh12345678";
    s.eventLogAppKey = "ZyOrOiZd42489787";
    return s;
}

// The real desktop sink, with the sender that a build with an endpoint carries.
Metrics::EventLogFactory curlSink() {
    return [](const MetricsSettings& s) -> std::unique_ptr<MetricsSink> {
        EventLogOptions o = eventLogOptions(s);
        o.transport = makeCurlTransport();
        return std::make_unique<EventLogSink>(std::move(o));
    };
}

class MetricsTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("LUMORA_NO_METRICS");
        metrics.shutdown();
    }
    void TearDown() override {
        unsetenv("LUMORA_NO_METRICS");
        metrics.shutdown();
        metrics.init(nullptr, MetricsSettings{});
    }
    void installAll() {
        // Empty settings make init leave the event log off, so the recorder put in below is the
        // one that hears the events.
        metrics.init(nullptr, MetricsSettings{});
        metrics.setAnalytics(std::make_unique<RecordingSink>("analytics", log));
        metrics.setEventLog(std::make_unique<RecordingSink>("eventlog", log));
        metrics.setAppEvents(std::make_unique<RecordingSink>("app", log));
    }
    Metrics::EventLogFactory recorder() {
        // The lambda holds a pointer to the fixture, so the sinks it makes share the test's log
        // and it must not be called once the test is over.
        return [this](const MetricsSettings&) { return std::make_unique<RecordingSink>("eventlog", log); };
    }
    Metrics metrics;
    std::vector<std::string> log;
    TraceCapture traces;
};

TEST_F(MetricsTest, ALevelFinishGoesOutInOrderWithItsDerivedEvents) {
    installAll();
    metrics.logEvent(Metrics::EVENT_LEVEL_FIN, 7);
    // One finish makes six entries. Analytics and the event log get the name with its value, then
    // both get the padded name without one; app events get names alone, first padded, then plain.
    EXPECT_EQ(log, (std::vector<std::string>{"analytics:level_fin=7", "eventlog:level_fin=7", "analytics:level_fin_007",
                                             "eventlog:level_fin_007", "app:level_fin_007", "app:level_fin_7"}));
}

TEST_F(MetricsTest, LevelZeroCountsAsAValue) {
    installAll();
    // Testing the number instead of its presence would lose the value and the derived events for
    // level 0.
    metrics.logEvent(Metrics::EVENT_LEVEL_FIN, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"analytics:level_fin=0", "eventlog:level_fin=0", "analytics:level_fin_000",
                                             "eventlog:level_fin_000", "app:level_fin_000", "app:level_fin_0"}));
}

TEST_F(MetricsTest, DerivedNamesHaveAtLeastThreeDigits) {
    EXPECT_EQ(Metrics::derivedLevelName(7), "level_fin_007");
    EXPECT_EQ(Metrics::derivedLevelName(42), "level_fin_042");
    EXPECT_EQ(Metrics::derivedLevelName(123), "level_fin_123");
    EXPECT_EQ(Metrics::derivedLevelName(159), "level_fin_159");
    // Three digits are a minimum, not a limit. Cutting 1234 down to three would make it look like
    // another level.
    EXPECT_EQ(Metrics::derivedLevelName(1234), "level_fin_1234");
}

// Spelled out as literals, because these exact texts reach the services and a changed constant
// would arrive there as a different event.
TEST_F(MetricsTest, TheEventNames) {
    EXPECT_EQ(Metrics::EVENT_LAUNCH, "game_launch");
    EXPECT_EQ(Metrics::EVENT_CREDITS, "game_credits");
    EXPECT_EQ(Metrics::EVENT_SHARE_TITLE, "share_from_titlemenu");
    EXPECT_EQ(Metrics::EVENT_RATE_CREDITS, "rate_from_credits");
    EXPECT_EQ(Metrics::EVENT_RATE_POPUP_YES, "rate_popup_yes");
    EXPECT_EQ(Metrics::EVENT_RATE_POPUP_NO, "rate_popup_no");
    EXPECT_EQ(Metrics::EVENT_LEVEL_FIN, "level_fin");
}

TEST_F(MetricsTest, OnDesktopALaunchGoesOnlyToTheEventLog) {
    metrics.init(nullptr, desktopSettings(), recorder());
    EXPECT_FALSE(metrics.hasAnalytics());
    EXPECT_FALSE(metrics.hasAppEvents());
    ASSERT_TRUE(metrics.hasEventLog());
    metrics.logEvent(Metrics::EVENT_LAUNCH);
    EXPECT_EQ(log, std::vector<std::string>{"eventlog:game_launch"});
    metrics.logEvent(Metrics::EVENT_LEVEL_FIN, 3);
    // The log still holds the launch. Of the six entries a finish can make, the two for the event
    // log remain, as no other service is present.
    EXPECT_EQ(log, (std::vector<std::string>{"eventlog:game_launch", "eventlog:level_fin=3", "eventlog:level_fin_003"}));
}

TEST_F(MetricsTest, AnyMissingSettingLeavesTheEventLogOff) {
    // Each round empties one setting: 0 the address, 1 the app id, 2 the key. Each also logs an
    // event, so the empty log after the loop covers all three.
    for (int missing = 0; missing < 3; ++missing) {
        MetricsSettings s = desktopSettings();
        (missing == 0 ? s.eventLogUrl : missing == 1 ? s.eventLogAppId : s.eventLogAppKey).clear();
        metrics.shutdown();
        metrics.init(nullptr, s, recorder());
        EXPECT_FALSE(metrics.hasEventLog()) << missing;
        metrics.logEvent(Metrics::EVENT_LAUNCH);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(MetricsTest, AnUnencryptedRemoteEndpointIsRefused) {
    MetricsSettings s = desktopSettings();
    s.eventLogUrl = "http://events.example/v1";
    metrics.init(nullptr, s);
    EXPECT_FALSE(metrics.hasEventLog());
}

TEST_F(MetricsTest, ThePlayerCanTurnEventsOff) {
    struct Case { const char* env; const char* stored; bool off; };
    // Either source can turn events off. A variable that is empty or "0" counts as not set, but
    // "0" does not overrule a stored "off", as the last case shows.
    const Case cases[] = {{nullptr, nullptr, false}, {"1", nullptr, true}, {"yes", nullptr, true},
                          {"0", nullptr, false}, {"", nullptr, false}, {nullptr, "off", true},
                          {nullptr, "on", false}, {"0", "off", true}};
    for (const auto& c : cases) {
        if (c.env) setenv("LUMORA_NO_METRICS", c.env, 1);
        else unsetenv("LUMORA_NO_METRICS");
        MemoryStorage settings;
        if (c.stored) settings.set(Metrics::METRICS_KEY, c.stored);
        log.clear();
        metrics.shutdown();
        // Put in before init, so an opt-out has to silence a service handed over directly too, and
        // not merely keep the event log from being made.
        metrics.setAnalytics(std::make_unique<RecordingSink>("analytics", log));
        metrics.init(&settings, desktopSettings(), recorder());
        metrics.logEvent(Metrics::EVENT_LAUNCH);
        EXPECT_EQ(metrics.enabled(), !c.off) << (c.env ? c.env : "-") << " " << (c.stored ? c.stored : "-");
        EXPECT_EQ(log.empty(), c.off) << (c.env ? c.env : "-") << " " << (c.stored ? c.stored : "-");
    }
}

TEST_F(MetricsTest, TurningEventsOffIsStoredAndAppliesAtOnce) {
    MemoryStorage settings;
    metrics.init(&settings, desktopSettings(), recorder());
    // Needs no new init: the choice is stored with a single flush, and the event log is dropped at
    // once.
    metrics.setOptOut(settings, true);
    EXPECT_EQ(settings.get(Metrics::METRICS_KEY), "off");
    EXPECT_EQ(settings.flushes, 1);
    metrics.logEvent(Metrics::EVENT_LAUNCH);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(metrics.hasEventLog());
    metrics.setOptOut(settings, false);
    // The opt-out dropped the event log, so it takes another init to build it again. That init
    // must no longer find "off" in the settings.
    metrics.init(&settings, desktopSettings(), recorder());
    metrics.logEvent(Metrics::EVENT_LAUNCH);
    EXPECT_EQ(log, std::vector<std::string>{"eventlog:game_launch"});
}

TEST_F(MetricsTest, AFailingServiceNeverReachesTheGame) {
    metrics.init(nullptr, MetricsSettings{});
    metrics.setAnalytics(std::make_unique<RecordingSink>("analytics", log, true));
    metrics.setAppEvents(std::make_unique<RecordingSink>("app", log, true));
    EXPECT_NO_THROW(metrics.logEvent(Metrics::EVENT_LEVEL_FIN, 12));
    // Four entries, since no event log is installed. Analytics is asked again after its first
    // throw, and its failures don't keep the events from the app service.
    EXPECT_EQ(log, (std::vector<std::string>{"analytics:level_fin=12", "analytics:level_fin_012", "app:level_fin_012",
                                             "app:level_fin_12"}));
}

TEST_F(MetricsTest, CredentialsNeverReachTheTrace) {
    MetricsSettings s = desktopSettings();
    s.eventLogUrl = "https://127.0.0.1:1/events";  // nothing listens there
    metrics.init(nullptr, s, curlSink());         // the real event log sink
    metrics.logEvent(Metrics::EVENT_LAUNCH);
    // Shut down before the lines are read, so that whatever is traced while the sink closes is
    // checked as well.
    metrics.shutdown();
    // With no lines at all the loop below would pass without having checked anything.
    ASSERT_FALSE(traces.lines.empty());
    for (const auto& line : traces.lines) {
        EXPECT_EQ(line.find(s.eventLogAppKey), std::string::npos) << line;
        EXPECT_EQ(line.find(s.eventLogAppId), std::string::npos) << line;
        EXPECT_EQ(line.find(s.eventLogUrl), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace lumora

namespace lumora {
namespace {

TEST(MetricsDeadEndpoint, LogEventReturnsAtOnce) {
    unsetenv("LUMORA_NO_METRICS");
    Metrics metrics;
    MetricsSettings s = desktopSettings();
    s.eventLogUrl = "https://127.0.0.1:1/events";  // refused at once, every time
    metrics.init(nullptr, s, curlSink());
    // With the event log off, logEvent would have nothing to send and the time limit would prove
    // nothing.
    ASSERT_TRUE(metrics.hasEventLog());
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 160; ++i) metrics.logEvent(Metrics::EVENT_LEVEL_FIN, i);
    // Read before shutdown, so the time spent closing the sink is not counted. 160 calls in 100 ms
    // leave about 0.6 ms for each, too little to wait on the network every time.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(ms, 100.0);
    metrics.shutdown();
}

}  // namespace
}  // namespace lumora
