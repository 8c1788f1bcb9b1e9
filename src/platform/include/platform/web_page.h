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
// The address's fragment ("#l=1..."), where share links carry a level; ""
// outside a browser.
std::string pageFragment();
// The page's address without query and fragment, for links to it; "" outside
// a browser.
std::string pageBase();

// The value of `key` in a query ("?a=1&b=x%20y" -> "x y" for "b"); a key
// without "=" has the value "". Nullopt when the key is not there.
std::optional<std::string> queryValue(const std::string& query, const std::string& key);

// The folder whose files live in IndexedDB (mounted before main runs).
extern const char* const WEB_SAVES_DIR;
// Where a test page finds the replays packed beside it (replays.data).
extern const char* const WEB_REPLAYS_DIR;
// Copies the saves folder to IndexedDB; the browser's fsync.
void persistSaves();

// True while the page is still downloading this data file (the music comes
// after the title shows); the call moves it to the front of the queue.
// False outside a browser.
bool lateFilePending(const std::string& path);

// Tells the page that the game drew its first frame (the title): the page
// drops its loading screen and starts fetching the rest.
void pageStarted();

// The page's own message that the game cannot run here (no WebGL), in the
// player's language; `detail` goes to the console.
void showPageFailure(const std::string& detail);

// The browser's full screen of the whole page (a gesture must be recent).
bool pageFullscreen();
void setPageFullscreen(bool on);
// Whether the browser lets the page go full screen at all.
bool pageCanFullscreen();

// The screen's own pixels per CSS pixel (the canvas is drawn at most at 2;
// the screen density comes from this one). 1 outside a browser.
double pageDevicePixelRatio();

// POSTs a JSON body through fetch with one extra header, without waiting.
// False (nothing sent) outside a browser or with `limit` requests already
// in flight.
bool postJson(const std::string& url, const std::string& header, const std::string& value, const std::string& body,
              int limit);

}  // namespace lumora
