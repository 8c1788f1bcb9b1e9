#pragma once
// The page around the browser build: its address, its saves in IndexedDB,
// its network. Outside a browser the page calls do nothing.
#include <optional>
#include <string>

namespace lumora {

// True in the browser build.
bool inBrowser();

// The address's query ("?level=11&solved=1"); "" outside a browser.
std::string pageQuery();

// The value of `key` in a query ("?a=1&b=x%20y" -> "x y" for "b"); a key
// without "=" has the value "". Nullopt when the key is not there.
std::optional<std::string> queryValue(const std::string& query, const std::string& key);

// The folder whose files live in IndexedDB (mounted before main runs).
extern const char* const WEB_SAVES_DIR;
// Where a test page finds the replays packed beside it (replays.data).
extern const char* const WEB_REPLAYS_DIR;
// Copies the saves folder to IndexedDB; the browser's fsync.
void persistSaves();

// POSTs a JSON body through fetch with one extra header, without waiting.
// False (nothing sent) outside a browser or with `limit` requests already
// in flight.
bool postJson(const std::string& url, const std::string& header, const std::string& value, const std::string& body,
              int limit);

}  // namespace lumora
