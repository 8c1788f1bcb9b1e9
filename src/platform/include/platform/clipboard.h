#pragma once
// The system clipboard: SDL's on the desktop, the browser's in a page.
#include <string>

namespace lumora {

// Puts text on the clipboard; false when the system refused it (a page
// without a recent gesture, no clipboard at all).
bool copyToClipboard(const std::string& text);

}  // namespace lumora
