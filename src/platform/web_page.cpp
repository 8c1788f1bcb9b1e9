/*
 * Connects the game to the web page it runs in: reading the page's query string, copying saves to
 * IndexedDB and posting JSON. queryValue is plain string work and is built everywhere. The rest
 * has two versions, one that calls JavaScript under Emscripten and one that reports no browser and
 * does nothing, so the same calls compile on both.
 */
#include "platform/web_page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif


namespace lumora {

const char* const WEB_SAVES_DIR = "/saves";
const char* const WEB_REPLAYS_DIR = "/replays";

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A % without two hex digits after it is kept as it stands. "a%2Fb+c" becomes "a/b c", since
// 2*16+15 is 47, the code of '/'.
std::string percentDecoded(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            out += char(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

// The first matching key wins, and an empty key matches nothing. Parts are split before decoding,
// so %26 inside a value doesn't end it. With "?a=1&b", key b gives an empty string and key c gives
// nullopt.
std::optional<std::string> queryValue(const std::string& query, const std::string& key) {
    std::size_t from = !query.empty() && query[0] == '?' ? 1 : 0;
    while (from <= query.size()) {
        std::size_t end = query.find('&', from);
        if (end == std::string::npos) end = query.size();
        const std::string part = query.substr(from, end - from);
        const std::size_t eq = part.find('=');
        if (percentDecoded(part.substr(0, eq)) == key && !key.empty())
            return eq == std::string::npos ? std::string() : percentDecoded(part.substr(eq + 1));
        from = end + 1;
    }
    return std::nullopt;
}

#ifdef __EMSCRIPTEN__

// clang-format off
EM_JS(int, lumora_page_query, (char* buf, int size), {
    var q = window.location.search || "";
    if (size > 0) stringToUTF8(q, buf, size);
    return lengthBytesUTF8(q);
});

EM_JS(void, lumora_persist_saves, (), {
    // One copy at a time; a save made meanwhile is copied right after.
    if (Module.lumoraSyncing) { Module.lumoraSyncAgain = true; return; }
    Module.lumoraSyncing = true;
    var run = function() {
        FS.syncfs(false, function(err) {
            if (err) console.warn("lumora: saves not copied to IndexedDB: " + err);
            // lumoraSyncing stays set through the repeat, so calls during it only ask for one more
            // copy.
            if (Module.lumoraSyncAgain) { Module.lumoraSyncAgain = false; run(); return; }
            Module.lumoraSyncing = false;
        });
    };
    run();
});

// Returns 1 once the request has started, whatever its outcome; 0 means there is no fetch or limit
// posts are still in flight.
EM_JS(int, lumora_post_json, (const char* url, const char* header, const char* value, const char* body, int limit), {
    var inFlight = Module.lumoraPosts || 0;
    if (typeof fetch !== "function" || inFlight >= limit) return 0;
    var headers = { "Content-Type": "application/json" };
    headers[UTF8ToString(header)] = UTF8ToString(value);
    Module.lumoraPosts = inFlight + 1;
    var done = function() { Module.lumoraPosts--; };
    fetch(UTF8ToString(url), { method: "POST", headers: headers, body: UTF8ToString(body), redirect: "error",
                               keepalive: true }).then(done, done);
    return 1;
});
// clang-format on

bool inBrowser() { return true; }

std::string pageQuery() {
    // The first call only measures. For "?a=1" it returns 4, the buffer gets 5 bytes for the
    // closing NUL, and resize cuts that off again.
    std::string out(std::size_t(lumora_page_query(nullptr, 0)) + 1, '\0');
    out.resize(std::size_t(lumora_page_query(out.data(), int(out.size()))));
    return out;
}

void persistSaves() { lumora_persist_saves(); }

bool postJson(const std::string& url, const std::string& header, const std::string& value, const std::string& body,
              int limit) {
    return lumora_post_json(url.c_str(), header.c_str(), value.c_str(), body.c_str(), limit) != 0;
}

#else

bool inBrowser() { return false; }
std::string pageQuery() { return {}; }
void persistSaves() {}
bool postJson(const std::string&, const std::string&, const std::string&, const std::string&, int) { return false; }

#endif

}  // namespace lumora
