/*
 * Connects the program to the web page that hosts it, through small JavaScript functions wrapped
 * in plain C++ ones. State that must outlast a call, such as a running save copy or the number of
 * posts in flight, is kept on the Module object, where the page may also place its own hooks.
 * Outside Emscripten the same functions exist as stubs that report no browser and do nothing. The
 * query parser works on plain strings and is built either way.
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

// Decodes form style, where '+' means a space. A '%' not followed by two hex digits is kept as it
// stands, so "a%20b" gives "a b" and "50%" stays "50%".
std::string percentDecoded(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            // For "%41" this is 4 * 16 + 1 = 65, the letter A.
            out += char(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

// The first matching key wins. In "?a=1&b", "a" gives "1", "b" gives an empty string and "c" gives
// nullopt. Splitting comes before decoding, so an encoded %26 or %3D stays part of its value.
std::optional<std::string> queryValue(const std::string& query, const std::string& key) {
    std::size_t from = !query.empty() && query[0] == '?' ? 1 : 0;
    while (from <= query.size()) {
        std::size_t end = query.find('&', from);
        if (end == std::string::npos) end = query.size();
        const std::string part = query.substr(from, end - from);
        const std::size_t eq = part.find('=');
        // Without '=' eq is npos and the whole part is taken as the key. An empty key is refused,
        // or it would match the empty part in "a&&b".
        if (percentDecoded(part.substr(0, eq)) == key && !key.empty())
            return eq == std::string::npos ? std::string() : percentDecoded(part.substr(eq + 1));
        // When the last part ends at query.size(), this steps one past it and ends the loop.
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

EM_JS(int, lumora_page_fragment, (char* buf, int size), {
    var q = window.location.hash || "";
    if (size > 0) stringToUTF8(q, buf, size);
    return lengthBytesUTF8(q);
});

// Origin and path only, so the query and fragment are left out.
EM_JS(int, lumora_page_base, (char* buf, int size), {
    var q = window.location.origin + window.location.pathname;
    if (size > 0) stringToUTF8(q, buf, size);
    return lengthBytesUTF8(q);
});

EM_JS(void, lumora_persist_saves, (), {
    // One copy at a time; a save made meanwhile is copied right after.
    if (Module.lumoraSyncing) { Module.lumoraSyncAgain = true; return; }
    Module.lumoraSyncing = true;
    var run = function() {
        // Passing false copies from memory to persistent storage; true would load the other way.
        // The copy finishes later, in the callback, so the busy flag is cleared there and stays
        // set across a repeat run. A failed copy is only logged.
        FS.syncfs(false, function(err) {
            if (err) console.warn("lumora: saves not copied to IndexedDB: " + err);
            if (Module.lumoraSyncAgain) { Module.lumoraSyncAgain = false; run(); return; }
            Module.lumoraSyncing = false;
        });
    };
    run();
});

// Returns 0 when nothing was sent: fetch is absent, or limit posts are already in flight. With a
// limit of 2 and two pending, the third is dropped, not queued. A 1 means the request was started,
// not that the server accepted it.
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
// The page's hook decides whether the file is still pending; without a hook the answer is no.
EM_JS(int, lumora_late_file, (const char* path), {
    var pending = Module.lumoraLateFile;
    return pending ? (pending(UTF8ToString(path)) ? 1 : 0) : 0;
});

EM_JS(void, lumora_page_started, (), {
    if (Module.lumoraStarted) Module.lumoraStarted();
});
EM_JS(void, lumora_page_failure, (const char* detail), {
    console.warn("lumora: " + UTF8ToString(detail));
    if (Module.lumoraCannotStart) Module.lumoraCannotStart();
});

EM_JS(int, lumora_page_fullscreen, (), {
    return document.fullscreenElement || document.webkitFullscreenElement ? 1 : 0;
});

EM_JS(int, lumora_page_can_fullscreen, (), {
    var el = document.documentElement;
    return (document.fullscreenEnabled || document.webkitFullscreenEnabled) &&
           (el.requestFullscreen || el.webkitRequestFullscreen) ? 1 : 0;
});

EM_JS(void, lumora_set_page_fullscreen, (int on), {
    // Refused without a recent tap (or by the player): nothing to do.
    var quiet = function(p) { if (p && p.catch) p.catch(function() {}); };
    var el = document.documentElement;
    if (on) {
        // The request may return a promise that rejects, or nothing at all in older browsers;
        // quiet copes with both.
        if (el.requestFullscreen) quiet(el.requestFullscreen({ navigationUI: "hide" }));
        else if (el.webkitRequestFullscreen) el.webkitRequestFullscreen();
    } else if (document.fullscreenElement && document.exitFullscreen) {
        quiet(document.exitFullscreen());
    } else if (document.webkitFullscreenElement && document.webkitExitFullscreen) {
        document.webkitExitFullscreen();
    }
});
EM_JS(double, lumora_device_pixel_ratio, (), {
    return (typeof devicePixelRatio == "number" && devicePixelRatio) || 1.0;
});
// clang-format on

bool inBrowser() { return true; }
double pageDevicePixelRatio() { return lumora_device_pixel_ratio(); }

void showPageFailure(const std::string& detail) { lumora_page_failure(detail.c_str()); }
bool pageFullscreen() { return lumora_page_fullscreen() != 0; }
void setPageFullscreen(bool on) { lumora_set_page_fullscreen(on ? 1 : 0); }
bool pageCanFullscreen() { return lumora_page_can_fullscreen() != 0; }

bool lateFilePending(const std::string& path) { return lumora_late_file(path.c_str()) != 0; }

void pageStarted() { lumora_page_started(); }

// The first call, with size 0, writes nothing and only measures. The extra byte is room for the
// terminator that stringToUTF8 adds, and the resize drops it again: "?a=1" measures 4, gets a
// 5-byte buffer and ends as 4.
std::string pageQuery() {
    std::string out(std::size_t(lumora_page_query(nullptr, 0)) + 1, '\0');
    out.resize(std::size_t(lumora_page_query(out.data(), int(out.size()))));
    return out;
}

// A fragment that is present keeps its leading '#'.
std::string pageFragment() {
    std::string out(std::size_t(lumora_page_fragment(nullptr, 0)) + 1, '\0');
    out.resize(std::size_t(lumora_page_fragment(out.data(), int(out.size()))));
    return out;
}

std::string pageBase() {
    std::string out(std::size_t(lumora_page_base(nullptr, 0)) + 1, '\0');
    out.resize(std::size_t(lumora_page_base(out.data(), int(out.size()))));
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
std::string pageFragment() { return {}; }
std::string pageBase() { return {}; }
void persistSaves() {}
bool lateFilePending(const std::string&) { return false; }
double pageDevicePixelRatio() { return 1.0; }
void showPageFailure(const std::string&) {}
bool pageFullscreen() { return false; }
void setPageFullscreen(bool) {}
bool pageCanFullscreen() { return false; }
void pageStarted() {}
// False matches the browser build's answer for a post that was not sent.
bool postJson(const std::string&, const std::string&, const std::string&, const std::string&, int) { return false; }

#endif

}  // namespace lumora
