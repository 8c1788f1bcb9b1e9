#include "platform/device.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "platform/gl_failure.h"
#include "platform/web_page.h"

namespace lumora {

double fallbackDpi(bool mobile) { return mobile ? 160.0 : 96.0; }

DeviceInfo queryDevice() {
    DeviceInfo d;
    const std::string platform = SDL_GetPlatform();
    d.os = platform;
    d.manufacturer = "SDL " + platform;
    d.mobile = platform == "Android" || platform == "iOS";

    float ddpi = 0, hdpi = 0, vdpi = 0;
    // Often missing (the offscreen driver, many X servers) or nonsense.
    if (SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) == 0 && ddpi >= 50 && ddpi <= 1200) {
        d.dpi = ddpi;
        d.dpiReported = true;
    } else {
        d.dpi = fallbackDpi(d.mobile);
    }

#ifdef __EMSCRIPTEN__
    // A CSS pixel is a 96th of an inch; the canvas has device pixels.
    d.dpi = 96.0 * pageDevicePixelRatio();
    d.dpiReported = true;
#endif

    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        d.screenWidth = mode.w;
        d.screenHeight = mode.h;
    }

    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (SDL_Locale* l = locales; l->language; ++l) {
            std::string code = l->language;
            if (l->country) code += std::string("-") + l->country;
            d.languages.push_back(code);
        }
        SDL_free(locales);
    }
    return d;
}

bool openUrl(const std::string& url) { return !url.empty() && SDL_OpenURL(url.c_str()) == 0; }

bool showErrorBox(const std::string& title, const std::string& text) {
    // A browser's message box is an alert; the page has its own message.
    if (inBrowser()) {
        showPageFailure(text);
        return true;
    }
    // SDL's X11 box is as wide as its longest line: short lines keep it on
    // a small screen.
    const std::string lines = wrapText(text, 60);
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), lines.c_str(), nullptr) == 0;
}

}  // namespace lumora
