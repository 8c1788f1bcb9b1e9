#pragma once
// A one-line text box: a tap (or the key focus's Enter) starts typing, the
// typed text goes in at a cursor, Enter keeps it and Escape puts the old
// text back. Characters the font lacks are left out of the drawing, as in
// every text field, but kept in the text.
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "display/container.h"
#include "display/display_image.h"
#include "display/stage.h"
#include "display/text_edit.h"
#include "display/text_field.h"

namespace lumora {

class TextEntry : public Sprite, public TextTarget {
public:
    static constexpr std::uint32_t COLOUR = 0x101A2C;
    static constexpr std::uint32_t EDIT_COLOUR = 0x24406A;
    static constexpr std::uint32_t PLACEHOLDER_COLOUR = 0x7A869A;

    TextEntry(double width, double height, std::string fontName, double fontSize, std::size_t maxChars);
    ~TextEntry() override;

    std::string text() const { return toUtf8(edit_.text); }
    // Filtered and capped as typing would be; the cursor goes to the end.
    void setText(const std::string& utf8);
    // Shown dimmed while the box is empty and not being typed in.
    void setPlaceholder(const std::string& text);
    void setFontName(const std::string& name);
    std::size_t cursor() const { return edit_.cursor; }
    std::size_t maxChars() const { return edit_.maxChars; }

    bool editing() const { return editing_; }
    // Takes the stage's text focus (this must be on a stage).
    void begin();
    // Stops typing: keeps the text, or puts back what it was at begin().
    void finish(bool keep);
    // After typing ended with the text kept (Enter, a tap elsewhere taking
    // the focus, the box leaving the stage); not after a cancel.
    std::function<void(const std::string& text)> onDone;

    void typeText(const TextInput& text) override;
    bool typeKey(const KeyEvent& key) override;
    void textFocusLost() override { finish(true); }

    DisplayQuadPtr bg, caret;
    TextFieldPtr label;

private:
    void refresh();
    TextEdit edit_;
    std::u32string before_;
    std::string placeholder_;
    bool editing_ = false;
    std::set<int> ending_;  // Enter or Escape pressed while typing, not yet released
    double w_, h_;
};

using TextEntryPtr = std::shared_ptr<TextEntry>;

}  // namespace lumora
