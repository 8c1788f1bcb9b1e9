/*
 * Drives EventLogSink over real loopback sockets and checks what reaches the wire, how events are
 * counted as sent, failed or dropped, and how quickly logging and stopping return. An event goes
 * from log() on the test thread to the sink's worker and its curl transport; LoopbackServer reads
 * it on a thread of its own, and waitFor() hands copies back to the test. Tests of bad endpoints
 * use listenLoopback() alone, with the socket closed or never accepted from. Delivery runs on
 * other threads, so the tests poll the counters up to a limit.
 */
#include "managers/event_log_sink.h"
#include "managers/event_log_curl.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace lumora {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// A listening socket on 127.0.0.1 with a free port.
int listenLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname() below reads back which one it was.
    addr.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0) {
        close(fd);
        return -1;
    }
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

// Answers HTTP requests with 200 and keeps what it was sent; every wait is
// bounded so a broken sink cannot hang the test.
class LoopbackServer {
public:
    LoopbackServer() {
        fd_ = listenLoopback(port_);
        // Started in the body, when port_ is set and the members declared after thread_, the mutex
        // and the list, already exist for serve() to use.
        if (fd_ >= 0) thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        // The order matters: raise the flag, join, and only then close the descriptor that serve()
        // still polls.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v1/events"; }
    // Waits up to 5 s for n requests.
    std::vector<std::string> waitFor(std::size_t n) {
        const auto start = Clock::now();
        while (msSince(start) < 5000) {
            {
                std::lock_guard lock(mutex_);
                if (requests_.size() >= n) return requests_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Time is up: the caller gets whatever has arrived, perhaps fewer than n, and must check
        // the size itself.
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 50 ms limit brings an idle loop back to stop_, so the destructor's join is not
            // left waiting for a connection.
            if (poll(&p, 1, 50) <= 0) continue;
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::string req;
            const auto start = Clock::now();
            // A request may arrive in several pieces, so reading goes on until the head and the
            // whole body are there. With the blank line found at 150 and a body of 80 bytes, that
            // is 150 + 4 + 80 = 234 bytes.
            while (msSince(start) < 2000) {
                pollfd q{c, POLLIN, 0};
                if (poll(&q, 1, 50) <= 0) continue;
                char buf[4096];
                const ssize_t n = read(c, buf, sizeof buf);
                if (n <= 0) break;
                req.append(buf, std::size_t(n));
                const auto head = req.find("\r\n\r\n");
                if (head == std::string::npos) continue;
                std::size_t length = 0;
                // The header name with its colon and space is 16 characters, and stoul stops at
                // the line's end. Without the header the length stays 0 and the head alone
                // completes the request.
                if (auto at = req.find("Content-Length: "); at != std::string::npos)
                    length = std::stoul(req.substr(at + 16));
                if (req.size() >= head + 4 + length) break;
            }
            const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            (void)!write(c, reply, sizeof reply - 1);
            close(c);
            // Taken only to store the request, so waitFor() is never held up by a slow connection.
            std::lock_guard lock(mutex_);
            requests_.push_back(req);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> requests_;
};

EventLogOptions options(const std::string& url) {
    EventLogOptions o;
    o.url = url;
    o.appId = "AbCdEfGh12345678";
    o.appKey = "ZyOrOiZd42489787";
    o.connectTimeoutMs = 500;
    o.totalTimeoutMs = 800;
    o.transport = makeCurlTransport();
    return o;
}

TEST(EventLogSink, OnlyEncryptedOrLoopbackEndpoints) {
    struct Case { const char* url; bool ok; };
    const Case cases[] = {
        {"https://events.example/v1", true}, {"HTTPS://events.example", true}, {"https://", false},
        {"http://events.example/v1", false}, {"http://127.0.0.1:8080/x", true}, {"http://127.0.0.1/x", true},
        {"http://[::1]:9/x", true},          {"http://127.0.0.1.evil.example/", false},
        {"http://127.0.0.1@evil.example/", false}, {"http://localhost/", false}, {"ftp://x/", false}, {"", false},
    };
    // The whole host has to match: one that merely begins with the loopback address, or has it
    // before an @, is refused.
    for (const auto& c : cases) EXPECT_EQ(EventLogSink::endpointAllowed(c.url), c.ok) << c.url;
}

TEST(EventLogSink, ThePayloadCarriesTheEventAndItsValue) {
    using nlohmann::json;
    EXPECT_EQ(json::parse(EventLogSink::payload("id", "level_fin", 7, 1000)),
              json({{"app_id", "id"}, {"event", "level_fin"}, {"params", {{"value", 7}}}, {"time", 1000}}));
    EXPECT_EQ(json::parse(EventLogSink::payload("id", "game_launch", std::nullopt, 5))["params"], json::object());
    // A value of 0 is still sent; only an absent one leaves params empty.
    EXPECT_EQ(json::parse(EventLogSink::payload("id", "level_fin", 0, 5))["params"]["value"], 0);
}

TEST(EventLogSink, WithoutASenderNothingIsQueued) {
    // A build with no endpoint has no sender: every event is dropped at once.
    auto o = options("http://127.0.0.1:9/");
    o.transport.reset();
    EventLogSink sink(o);
    EXPECT_FALSE(sink.usable());
    sink.log("game_launch", std::nullopt);
    EXPECT_EQ(sink.dropped(), 1u);
    EXPECT_EQ(sink.sent() + sink.failed(), 0u);
}

TEST(EventLogSink, PostsEachEventToTheEndpoint) {
    LoopbackServer server;
    ASSERT_TRUE(server.ok());
    EventLogSink sink(options(server.url()));
    ASSERT_TRUE(sink.usable());
    sink.log("level_fin", 7);
    sink.log("level_fin_007", std::nullopt);
    const auto requests = server.waitFor(2);
    ASSERT_EQ(requests.size(), 2u);
    const std::string& r = requests[0];
    EXPECT_EQ(r.rfind("POST /v1/events HTTP/1.1\r\n", 0), 0u) << r;
    EXPECT_NE(r.find("Content-Type: application/json\r\n"), std::string::npos);
    EXPECT_NE(r.find("X-Event-Log-Key: ZyOrOiZd42489787\r\n"), std::string::npos);
    const auto body = nlohmann::json::parse(r.substr(r.find("\r\n\r\n") + 4));
    EXPECT_EQ(body["app_id"], "AbCdEfGh12345678");
    EXPECT_EQ(body["event"], "level_fin");
    EXPECT_EQ(body["params"]["value"], 7);
    EXPECT_TRUE(body["time"].is_number_integer());
    const auto second = nlohmann::json::parse(requests[1].substr(requests[1].find("\r\n\r\n") + 4));
    EXPECT_EQ(second["event"], "level_fin_007");
    EXPECT_EQ(second["params"], nlohmann::json::object());
    // The server may list a request before the sink has counted its reply, so the counter gets up
    // to another second.
    for (int i = 0; i < 100 && sink.sent() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(sink.sent(), 2u);
}

TEST(EventLogSink, ARefusingEndpointNeverSlowsTheCaller) {
    int port = 0;
    const int fd = listenLoopback(port);
    ASSERT_GE(fd, 0);
    close(fd);  // nothing listens on that port any more
    EventLogSink sink(options("http://127.0.0.1:" + std::to_string(port) + "/"));
    const auto start = Clock::now();
    for (int i = 0; i < 500; ++i) sink.log("game_launch", std::nullopt);
    EXPECT_LT(msSince(start), 100.0);
    // Waits up to 3 s until all 500 events are accounted for, whether their post failed or they
    // were dropped.
    for (int i = 0; i < 300 && sink.failed() + sink.dropped() < 500; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(sink.sent(), 0u);
    EXPECT_EQ(sink.failed() + sink.dropped(), 500u);
}

TEST(EventLogSink, AHangingEndpointDropsWhatDoesNotFitAndStopsPromptly) {
    // The kernel accepts the connection into the backlog, but nobody ever
    // reads or answers.
    int port = 0;
    const int fd = listenLoopback(port);
    ASSERT_GE(fd, 0);
    auto o = options("http://127.0.0.1:" + std::to_string(port) + "/");
    // Far above the 3 s allowed for stopping below, so running into this timeout cannot pass for a
    // prompt stop.
    o.totalTimeoutMs = 30000;
    o.queueLimit = 8;
    Clock::time_point stopStart;
    {
        EventLogSink sink(o);
        const auto start = Clock::now();
        for (int i = 0; i < 200; ++i) sink.log("level_fin", i);
        EXPECT_LT(msSince(start), 50.0);
        // Of 200 events, eight may sit in the queue and one may be in the worker's hands, which
        // leaves at least 191 dropped.
        EXPECT_GE(sink.dropped(), 200u - 8u - 1u);
        // Gives the worker time to get a request under way before the sink is destroyed.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stopStart = Clock::now();
    }
    // Checked after the block has closed, so the time includes the sink's destructor.
    EXPECT_LT(msSince(stopStart), 3000.0);  // the request in flight is aborted
    close(fd);
}

TEST(EventLogSink, AStopThatArrivesAsTheWorkerGoesToSleepIsNotLost) {
    // The worker pauses after finding nothing to do, just before it sleeps:
    // a stop signalled in that moment must still wake it.
    std::atomic<int> waits{0};
    auto o = options("http://127.0.0.1:9/");
    o.beforeWait = [&waits] {
        // Only the first wait is stretched, which leaves 100 ms for the stop to land in that gap.
        if (waits++ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    };
    auto sink = std::make_unique<EventLogSink>(o);
    while (waits.load() == 0) std::this_thread::yield();
    auto stopped = std::async(std::launch::async, [&sink] { sink.reset(); });
    if (stopped.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // The worker sleeps for good; nothing can join it, so end here.
        std::fprintf(stderr, "the event-log worker missed its stop signal\n");
        // Leaving the test normally would hang: the future from std::async blocks in its
        // destructor until the reset returns.
        std::_Exit(1);
    }
}

}  // namespace
}  // namespace lumora
