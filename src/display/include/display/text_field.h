#pragma once
// A text box drawn with a registered bitmap font: UTF-8 text laid out inside
// width × height (line breaks, wrapping, alignment, optional shrink-to-fit),
// or sized to the text with autoSize. Its glyphs batch with other draws from
// the font's atlas. The box is what touches hit.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "display/display_object.h"
#include "platform/font.h"
#include "platform/text_layout.h"

namespace lumora {

enum class TextAutoSize { None, Horizontal, Vertical, BothDirections };

class TextField : public DisplayObject {
public:
    // fontSize 0 draws at the font's own size.
    TextField(double width, double height, std::string text = {}, std::string fontName = "gothic",
              double fontSize = 0, std::uint32_t color = 0xFFFFFF);

    // Fonts by name, shared by all text fields ("gothic", "gothic_ch"). A name
    // nobody registered draws nothing.
    static void registerBitmapFont(const std::string& name, std::shared_ptr<const BitmapFont> font);
    static void unregisterBitmapFont(const std::string& name);
    static const BitmapFont* getBitmapFont(const std::string& name);
    // Asked for a name nobody has registered yet, before giving up on it: a
    // font kept off the GPU until some text needs it registers itself here.
    static inline std::function<void(const std::string& name)> loadMissingFont;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string name);
    double fontSize() const { return fontSize_; }
    void setFontSize(double size);
    // Alignment, wrapping, shrink-to-fit (autoScale), kerning, leading.
    const TextFormat& format() const { return format_; }
    void setFormat(const TextFormat& format);
    void setHAlign(HAlign a);
    void setVAlign(VAlign a);
    void setAutoScale(bool on);
    TextAutoSize autoSize() const { return autoSize_; }
    void setAutoSize(TextAutoSize a);
    // The box (unscaled). With autoSize the grown directions follow the text.
    void setSize(double w, double h);
    double boxWidth() const;
    double boxHeight() const;

    std::uint32_t color = 0xFFFFFF;
    // Text always batches here; kept so screens can say what they mean.
    bool batchable = true;

    // The laid-out glyph block inside the box (unscaled box coordinates).
    Rectangle textBounds() const;
    const TextLayout& layout() const;

    Rectangle localBounds() const override;
    void render(Painter& painter) const override;

private:
    void update() const;
    std::string text_, fontName_;
    double fontSize_;
    TextFormat format_;
    TextAutoSize autoSize_ = TextAutoSize::None;
    double boxW_, boxH_;
    mutable bool dirty_ = true;
    mutable TextLayout layout_;
    mutable double shownW_ = 0, shownH_ = 0;
    mutable const BitmapFont* laidOutWith_ = nullptr;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace lumora
