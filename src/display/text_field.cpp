/*
 * Lays out text only when someone asks for the result. Setters store their value and mark the
 * layout dirty; the size getters, bounds and render go through update, which rebuilds the layout
 * if it is dirty or the registered font has changed. With autoSize the layout runs twice, once to
 * measure the text and once inside the grown box. Fonts come from a registry shared by all fields.
 */
#include "display/text_field.h"

#include <cmath>

#include "display/painter.h"

namespace lumora {

namespace {
std::map<std::string, std::shared_ptr<const BitmapFont>>& fonts() {
    static std::map<std::string, std::shared_ptr<const BitmapFont>> all;
    return all;
}
constexpr float UNBOUNDED = 1e7f;
}  // namespace

void TextField::registerBitmapFont(const std::string& name, std::shared_ptr<const BitmapFont> font) {
    fonts()[name] = std::move(font);
}

void TextField::unregisterBitmapFont(const std::string& name) { fonts().erase(name); }

const BitmapFont* TextField::getBitmapFont(const std::string& name) {
    auto it = fonts().find(name);
    // The hook registers the font rather than returning it, hence the second lookup. A name it
    // can't supply is asked for again on each call.
    if (it == fonts().end() && loadMissingFont) {
        loadMissingFont(name);
        it = fonts().find(name);
    }
    // Borrowed from the registry, so the pointer is not to be kept past replacing or unregistering
    // the name.
    return it == fonts().end() ? nullptr : it->second.get();
}

TextField::TextField(double width, double height, std::string text, std::string fontName, double fontSize,
                     std::uint32_t color)
    : color(color), text_(std::move(text)), fontName_(std::move(fontName)), fontSize_(fontSize),
      boxW_(std::max(0.0, width)), boxH_(std::max(0.0, height)) {}

void TextField::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}

void TextField::setFontName(std::string name) {
    if (name == fontName_) return;
    fontName_ = std::move(name);
    dirty_ = true;
}

void TextField::setFontSize(double size) {
    fontSize_ = size;
    dirty_ = true;
}

void TextField::setFormat(const TextFormat& f) {
    format_ = f;
    dirty_ = true;
}

void TextField::setHAlign(HAlign a) {
    format_.hAlign = a;
    dirty_ = true;
}

void TextField::setVAlign(VAlign a) {
    format_.vAlign = a;
    dirty_ = true;
}

void TextField::setAutoScale(bool on) {
    format_.autoScale = on;
    dirty_ = true;
}

void TextField::setAutoSize(TextAutoSize a) {
    autoSize_ = a;
    dirty_ = true;
}

void TextField::setSize(double w, double h) {
    boxW_ = std::max(0.0, w);
    boxH_ = std::max(0.0, h);
    dirty_ = true;
}

double TextField::boxWidth() const {
    update();
    return shownW_;
}

double TextField::boxHeight() const {
    update();
    return shownH_;
}

const TextLayout& TextField::layout() const {
    update();
    return layout_;
}

void TextField::update() const {
    const BitmapFont* font = getBitmapFont(fontName_);
    // Comparing the font catches one registered, replaced or removed since the last layout, which
    // no setter of this field would notice.
    if (!dirty_ && font == laidOutWith_) return;
    dirty_ = false;
    laidOutWith_ = font;
    layout_ = TextLayout{};
    const bool growW = autoSize_ == TextAutoSize::Horizontal || autoSize_ == TextAutoSize::BothDirections;
    const bool growH = autoSize_ == TextAutoSize::Vertical || autoSize_ == TextAutoSize::BothDirections;
    shownW_ = boxW_;
    shownH_ = boxH_;
    // Without a font there is nothing to measure: grown directions collapse to 0, the others keep
    // the box size.
    if (!font) {
        if (growW) shownW_ = 0;
        if (growH) shownH_ = 0;
        return;
    }
    TextFormat f = format_;
    f.size = float(fontSize_);
    if (growW || growH) {
        // Measure in an open box, then lay out again in the grown box so the
        // alignment works inside the text's own block.
        TextFormat measure = f;
        measure.autoScale = false;
        measure.hAlign = HAlign::Left;
        measure.vAlign = VAlign::Top;
        // A width that grows has no edge to wrap at. With Vertical alone, wrapping stays as the
        // format has it, at boxW_, and only the height follows the text.
        if (growW) measure.wrap = false;
        const TextLayout m = layoutText(*font, text_, growW ? UNBOUNDED : float(boxW_), UNBOUNDED, measure);
        // Rounded up so the box is no smaller than the text: a measured width of 42.3 gives 43.
        if (growW) shownW_ = std::ceil(m.width);
        if (growH) shownH_ = std::ceil(m.height);
        if (growW) f.wrap = false;
        f.autoScale = false;
    }
    layout_ = layoutText(*font, text_, float(shownW_), float(shownH_), f);
}

Rectangle TextField::textBounds() const {
    update();
    if (layout_.glyphs.empty()) return {};
    // Starts from the first glyph so that the union covers glyphs only, not the box's corner.
    Rectangle r{layout_.glyphs[0].x, layout_.glyphs[0].y, layout_.glyphs[0].w, layout_.glyphs[0].h};
    for (const PlacedGlyph& g : layout_.glyphs) r = r.united({g.x, g.y, g.w, g.h});
    return r;
}

Rectangle TextField::localBounds() const {
    update();
    return {0, 0, shownW_, shownH_};
}

void TextField::render(Painter& painter) const {
    update();
    if (!laidOutWith_ || layout_.glyphs.empty()) return;
    // The color is passed at draw time and is not part of the layout, so changing it needs no new
    // one.
    painter.drawText(*laidOutWith_, layout_, Matrix{}, color);
}

}  // namespace lumora
