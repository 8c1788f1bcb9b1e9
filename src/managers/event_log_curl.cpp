/*
 * Posts event bodies over HTTP with one libcurl easy handle per transport object, blocking the
 * calling thread until the transfer ends. Each post() wipes the handle's options and sets them
 * anew, then reduces the outcome to one bool. The caller's stopping flag reaches libcurl through
 * the progress callback, so a transfer can be cut short from another thread.
 */
#include "managers/event_log_curl.h"

#include <curl/curl.h>

#include <mutex>

namespace lumora {

namespace {

std::once_flag curlInit;

// Any count other than the full size would make libcurl fail the transfer; with no callback it
// would write the response to stdout.
size_t discardBody(char*, size_t size, size_t count, void*) { return size * count; }

int abortWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

// One easy handle, reused by the worker for every request.
class CurlTransport final : public EventLogTransport {
public:
    CurlTransport() {
        std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        curl_ = curl_easy_init();
    }
    ~CurlTransport() override {
        if (curl_) curl_easy_cleanup(curl_);
    }

    bool post(const EventLogOptions& o, const std::string& body, const std::atomic<bool>& stopping) override {
        if (!curl_) return false;
        // Clears the last request's options and pointers but keeps live connections, so the next
        // post can reuse one.
        curl_easy_reset(curl_);
        curl_slist* headers = nullptr;
        headers = curl_slist_append(headers, "Content-Type: application/json");
        headers = curl_slist_append(headers, ("X-Event-Log-Key: " + o.appKey).c_str());
        curl_easy_setopt(curl_, CURLOPT_URL, o.url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
        curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "https,http");
#else
        curl_easy_setopt(curl_, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTPS | CURLPROTO_HTTP));
#endif
        // A redirect is not followed, so its 3xx status makes post() return false.
        curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, long(body.size()));
        // libcurl keeps only this pointer, so body must outlive the perform call below.
        curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
        curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, discardBody);
        // The progress callback runs only while NOPROGRESS is 0.
        curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
        curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&stopping));
        const CURLcode rc = curl_easy_perform(curl_);
        long status = 0;
        curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(headers);
        return rc == CURLE_OK && status >= 200 && status < 300;
    }

private:
    CURL* curl_ = nullptr;
};

}  // namespace

std::shared_ptr<EventLogTransport> makeCurlTransport() { return std::make_shared<CurlTransport>(); }

}  // namespace lumora
