#pragma once
// The editing rules of a one-line text box, apart from any drawing: typed
// text goes in at the cursor, printable characters only and no more than
// maxChars of them; keys move the cursor, delete, finish or cancel.
#include <cstddef>
#include <string>
#include <string_view>

namespace lumora {

struct TextEdit {
    std::u32string text;
    std::size_t cursor = 0;  // in characters, 0..text.size()
    std::size_t maxChars = 32;
};

// Inserts what can be inserted of `utf8` at the cursor: control
// characters, malformed bytes and whatever passes the cap are dropped.
// The number of characters inserted.
std::size_t typeText(TextEdit& e, std::string_view utf8);

enum class TextKey { Ignored, Edited, Moved, Done, Cancelled };
// A key going down: Backspace, Delete, Left, Right, Home, End, Enter
// (done), Escape or the back key (cancelled); anything else is ignored.
TextKey typeKey(TextEdit& e, int keyCode);

std::string toUtf8(std::u32string_view text);

}  // namespace lumora
