#include "display/text_entry.h"

#include <algorithm>

#include "display/touch.h"

namespace lumora {

TextEntry::TextEntry(double width, double height, std::string fontName, double fontSize, std::size_t maxChars)
    : w_(width), h_(height) {
    edit_.maxChars = maxChars;
    bg = std::make_shared<DisplayQuad>(width, height, COLOUR);
    addChild(bg);
    const double pad = 0.2 * height;
    label = std::make_shared<TextField>(width - 2 * pad, height, "", std::move(fontName), fontSize, 0xFFFFFF);
    TextFormat f = label->format();
    f.hAlign = HAlign::Left;
    f.vAlign = VAlign::Center;
    f.wrap = false;
    f.autoScale = true;  // a long name shrinks rather than run out of the box
    label->setFormat(f);
    label->x = pad;
    label->touchable = false;
    addChild(label);
    caret = std::make_shared<DisplayQuad>(std::max(1.0, 0.06 * height), 0.7 * height, 0xFFE070);
    caret->y = 0.15 * height;
    caret->visible = false;
    caret->touchable = false;
    addChild(caret);
    addEventListener(TouchEvent::TOUCH, [this](Event& e) {
        auto* te = e.as<TouchEvent>();
        if (te && touchable && te->getTap(this) && !editing_) begin();
    });
    // A box taken off the screen while typing keeps what was typed.
    addEventListener(Event::REMOVED_FROM_STAGE, [this](Event& e) {
        if (e.target() == this && editing_) finish(true);
    });
    refresh();
}

TextEntry::~TextEntry() = default;  // the stage's weak hold on it lapses by itself

void TextEntry::setText(const std::string& utf8) {
    edit_.text.clear();
    edit_.cursor = 0;
    lumora::typeText(edit_, utf8);
    refresh();
}

void TextEntry::setPlaceholder(const std::string& text) {
    placeholder_ = text;
    refresh();
}

void TextEntry::setFontName(const std::string& name) {
    label->setFontName(name);
    refresh();
}

void TextEntry::begin() {
    Stage* s = stage();
    if (!s || editing_) return;
    editing_ = true;
    ending_.clear();
    before_ = edit_.text;
    edit_.cursor = edit_.text.size();
    if (auto self = std::dynamic_pointer_cast<TextEntry>(shared_from_this())) s->takeTextFocus(self);
    refresh();
}

void TextEntry::finish(bool keep) {
    if (!editing_) return;
    editing_ = false;
    if (!keep) edit_.text = before_;
    edit_.cursor = edit_.text.size();
    if (Stage* s = stage()) s->releaseTextFocus(this);
    else if (Stage* any = Stage::INSTANCE) any->releaseTextFocus(this);  // already off the tree
    refresh();
    if (keep && onDone) onDone(text());
}

void TextEntry::typeText(const TextInput& text) {
    if (editing_ && lumora::typeText(edit_, text.text)) refresh();
}

bool TextEntry::typeKey(const KeyEvent& key) {
    if (!editing_) return false;
    // The modifiers go on, so whoever tracks them never sees one stuck.
    if (key.keyCode == KEY_SHIFT || key.keyCode == KEY_CTRL) return false;
    TextEdit probe{{}, 0, 0};
    const TextKey ends = lumora::typeKey(probe, key.keyCode);
    if (ends == TextKey::Done || ends == TextKey::Cancelled) {
        // On release, as the back keys act everywhere, and only for a press
        // made while typing: the Enter that opened the box does not close it.
        if (key.down) ending_.insert(key.keyCode);
        else if (ending_.erase(key.keyCode)) finish(ends == TextKey::Done);
        return true;
    }
    if (key.down && lumora::typeKey(edit_, key.keyCode) != TextKey::Ignored) refresh();
    return true;
}

void TextEntry::refresh() {
    bg->color = editing_ ? EDIT_COLOUR : COLOUR;
    const bool empty = edit_.text.empty();
    const bool hint = empty && !editing_ && !placeholder_.empty();
    label->setText(hint ? placeholder_ : toUtf8(edit_.text));
    label->color = hint ? PLACEHOLDER_COLOUR : 0xFFFFFF;
    caret->visible = editing_;
    if (!editing_) return;
    // The caret after the cursor's character: the share of the drawn line
    // that the text before the cursor takes, laid out alone.
    double x = 0;
    if (const BitmapFont* font = TextField::getBitmapFont(label->fontName()); font && !empty) {
        TextFormat f = label->format();
        f.autoScale = false;
        const float big = 1e6f;
        const std::string before = toUtf8(std::u32string_view(edit_.text).substr(0, edit_.cursor));
        const float whole = layoutText(*font, toUtf8(edit_.text), big, big, f).width;
        const float part = layoutText(*font, before, big, big, f).width;
        const Rectangle drawn = label->textBounds();
        x = whole > 0 ? drawn.width * part / whole : 0;
        x += drawn.x;
    }
    caret->x = std::min(w_ - caret->localBounds().width, label->x + x);
}

}  // namespace lumora
