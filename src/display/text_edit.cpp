/*
 * Edits a line of UTF-32 text at a cursor, from typed UTF-8 through typeText and from key codes
 * through typeKey. Both first pull a cursor beyond the end back to it, then change the TextEdit in
 * place, counting positions in code points, not bytes. toUtf8 turns the text back into bytes.
 */
#include "display/text_edit.h"

#include "base/input.h"
#include "platform/text_layout.h"

namespace lumora {

namespace {
// Printable: not a C0 or C1 control, not DEL, not a lone surrogate, not the
// replacement for a malformed byte, not a line or paragraph separator.
bool printable(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if (c == 0xFFFD || c == 0x2028 || c == 0x2029) return false;
    return c <= 0x10FFFF;
}
}  // namespace

std::size_t typeText(TextEdit& e, std::string_view utf8) {
    if (e.cursor > e.text.size()) e.cursor = e.text.size();
    std::size_t added = 0;
    for (char32_t c : decodeUtf8(utf8)) {
        // Characters that don't fit are dropped, so the start of a long input stays: with one
        // place free, "ab" adds only a and returns 1.
        if (!printable(c) || e.text.size() >= e.maxChars) continue;
        e.text.insert(e.text.begin() + std::ptrdiff_t(e.cursor), c);
        ++e.cursor;
        ++added;
    }
    return added;
}

TextKey typeKey(TextEdit& e, int code) {
    if (e.cursor > e.text.size()) e.cursor = e.text.size();
    switch (code) {
        case KEY_BACKSPACE:
            if (e.cursor == 0) return TextKey::Ignored;
            // The cursor steps back first: "abc" with cursor 2 loses b and leaves cursor 1.
            e.text.erase(--e.cursor, 1);
            return TextKey::Edited;
        case KEY_DELETE:
            if (e.cursor == e.text.size()) return TextKey::Ignored;
            e.text.erase(e.cursor, 1);
            return TextKey::Edited;
        case KEY_LEFT:
            if (e.cursor == 0) return TextKey::Ignored;
            --e.cursor;
            return TextKey::Moved;
        case KEY_RIGHT:
            if (e.cursor == e.text.size()) return TextKey::Ignored;
            ++e.cursor;
            return TextKey::Moved;
        case KEY_HOME: e.cursor = 0; return TextKey::Moved;
        case KEY_END: e.cursor = e.text.size(); return TextKey::Moved;
        case KEY_ENTER:
        // Ending keys must not depend on text or cursor, since TextEntry::typeKey asks about them
        // with an empty TextEdit.
        case PAD_A: return TextKey::Done;
        case KEY_ESCAPE:
        case KEY_BACK:
        case PAD_B: return TextKey::Cancelled;
        default: return TextKey::Ignored;
    }
}

std::string toUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) encodeUtf8(std::uint32_t(c), out);
    return out;
}

}  // namespace lumora
