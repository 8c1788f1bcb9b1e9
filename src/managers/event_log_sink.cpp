/*
 * Posts named events as JSON to an HTTP endpoint without making the caller wait for the answer. On
 * the desktop log() puts each body on a bounded queue, and one worker thread takes them out and
 * sends them with libcurl; in a browser log() hands the body straight to postJson. The mutex
 * guards the queue, and the destructor sets the stopping flag, wakes the worker and joins it. An
 * event that fails or finds no room is counted, not retried.
 */
#include "managers/event_log_sink.h"

#include <chrono>
#include <mutex>

#include <nlohmann/json.hpp>
#ifdef __EMSCRIPTEN__
#include "platform/web_page.h"
#else
#include <curl/curl.h>
#endif

namespace lumora {

namespace {

#ifndef __EMSCRIPTEN__
std::once_flag curlInit;

size_t discardBody(char*, size_t size, size_t count, void*) { return size * count; }

// A non-zero return makes curl abort the transfer, so the destructor's join need not wait out a
// slow request.
int abortWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}
#endif

std::string lower(std::string s) {
    for (char& c : s) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

}  // namespace

// Accepts https with anything after the scheme, but plain http only for the two loopback
// addresses, with or without a port.
bool EventLogSink::endpointAllowed(const std::string& url) {
    const std::string u = lower(url);
    if (u.rfind("https://", 0) == 0) return u.size() > 8;
    if (u.rfind("http://", 0) != 0) return false;
    std::string host = u.substr(7);
    host = host.substr(0, host.find_first_of("/?#"));
    // Tested before the port is cut off: what precedes an @ is user information, and the real host
    // comes after it.
    if (host.find('@') != std::string::npos) return false;
    if (host.rfind("[::1]", 0) == 0) return host.size() == 5 || host[5] == ':';
    host = host.substr(0, host.find(':'));
    return host == "127.0.0.1";
}

std::string EventLogSink::payload(const std::string& appId, const std::string& name, std::optional<std::int64_t> value,
                                  std::int64_t timeMs) {
    nlohmann::json body = {{"app_id", appId}, {"event", name}, {"params", nlohmann::json::object()}, {"time", timeMs}};
    if (value) body["params"]["value"] = *value;
    return body.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

EventLogSink::EventLogSink(EventLogOptions options) : options_(std::move(options)) {
    usable_ = endpointAllowed(options_.url) && !options_.appId.empty() && !options_.appKey.empty();
    if (!usable_) return;
#ifndef __EMSCRIPTEN__
    // In a browser fetch is the worker: log() hands each event over.
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    worker_ = std::thread([this] { run(); });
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
        // When the queue is full the new event is dropped and the older ones stay.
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
    CURL* curl = curl_easy_init();
    while (true) {
        std::string body;
        {
            std::unique_lock lock(mutex_);
            // The state is tested again after each wake, since a wait can end without a
            // notification. beforeWait runs with mutex_ held, so a hook that blocks also holds up
            // log().
            while (!stopping_ && queue_.empty()) {
                if (options_.beforeWait) options_.beforeWait();
                wake_.wait(lock);
            }
            // Events still queued at shutdown are counted as dropped, not sent.
            if (stopping_) {
                dropped_ += queue_.size();
                queue_.clear();
                break;
            }
            // Taken out under the lock but sent after its release, so log() does not wait on the
            // network.
            body = std::move(queue_.front());
            queue_.pop_front();
        }
        if (curl && send(curl, body)) ++sent_;
        else ++failed_;
    }
    if (curl) curl_easy_cleanup(curl);
}

bool EventLogSink::send(void* handle, const std::string& body) {
    CURL* curl = static_cast<CURL*>(handle);
    // Clears the previous request's options but keeps open connections for reuse, so the options
    // are all set again below.
    curl_easy_reset(curl);
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/json");
    headers = curl_slist_append(headers, ("X-Event-Log-Key: " + options_.appKey).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, options_.url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https,http");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTPS | CURLPROTO_HTTP));
#endif
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(body.size()));
    // curl does not copy the body, so it has to outlive curl_easy_perform.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discardBody);
    // Progress callbacks are off by default; without this abortWhenStopping would not be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    // Redirects are not followed, so a 302 counts as a failure, as does a transfer that got no
    // response.
    return rc == CURLE_OK && status >= 200 && status < 300;
}

#endif

}  // namespace lumora
