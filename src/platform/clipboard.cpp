#include "platform/clipboard.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace lumora {

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(int, lumora_copy_text, (const char* text), {
    var s = UTF8ToString(text);
    // The page's own record of what it last copied (the browser test reads it).
    Module.lumoraCopied = s;
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(s).catch(function(e) { console.warn("lumora: link not copied: " + e); });
        return 1;
    }
    return 0;
});
// clang-format on

bool copyToClipboard(const std::string& text) { return lumora_copy_text(text.c_str()) != 0; }
#else
bool copyToClipboard(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }
#endif

}  // namespace lumora
