#include "view/colour_symbols.h"

#include <algorithm>
#include <cmath>

#include "view/game_parts.h"
#include "view/render_root.h"
#include "view/ui_sizes.h"

namespace lumora {

const char* ColourSymbols::frame(std::uint32_t c) {
    switch (c) {
        case Space::RED: return "symbolTriangle";
        case Space::GREEN: return "symbolSquare";
        case Space::BLUE: return "symbolCircle";
        case Space::WHITE: return "symbolStar";
        default: return nullptr;
    }
}

ColourSymbolMark::ColourSymbolMark() {
    touchable = false;
    image = std::make_shared<DisplayImage>();
    image->touchable = false;
    addChild(image);
    visible = false;
}

void ColourSymbolMark::update(const AbstractOpt& p) {
    // Sizes in space units for a constant size on screen (t × f pixels).
    const double tf = UiSizes::textButtonHeight * RenderRoot::stageScaleFactor;
    std::uint32_t colour = 0;
    bool coloured = true, lit = true;
    double size = 0.6 * tf;
    double ox = 0, oy = 0;
    if (const auto* r = kindCast<Receiver>(&p)) {
        colour = r->color;
        lit = r->ready && !r->broken;
        size = std::clamp(0.9 * r->radius, 0.5 * tf, 1.2 * tf);
        // A move handle covers the centre: then just outside the rim, upper left.
        if (p.positionLocked) ox = oy = -0.71 * (r->radius + 0.5 * size);
    } else if (const auto* e = kindCast<Emitter>(&p)) {
        colour = e->color;
        lit = e->enabled;
        // Behind the emitter, away from the light it sends and clear of its handles.
        ox = std::sin(e->angle) * 1.1 * tf;
        oy = -std::cos(e->angle) * 1.1 * tf;
    } else if (const Luminophore* l = p.kind() == PartKind::ColorFilter ? kindCast<ColorFilter>(&p) : kindCast<Luminophore>(&p)) {
        colour = l->color;
        // A move handle covers the centre: then in front of the bar.
        if (p.positionLocked) {
            ox = -std::sin(l->angle) * 1.1 * tf;
            oy = std::cos(l->angle) * 1.1 * tf;
        }
    } else {
        coloured = false;
    }
    const char* frame = coloured ? ColourSymbols::frame(colour) : nullptr;
    visible = ColourSymbols::on && frame;
    if (!visible) return;
    if (frame != frame_) {
        frame_ = frame;
        image->setTexture(RenderRoot::getTexture(frame));
        size_ = -1;
    }
    if (size != size_) {
        size_ = size;
        const Rectangle b = image->localBounds();
        image->pivotX = b.width / 2;
        image->pivotY = b.height / 2;
        image->setScale(b.width > 0 ? size / b.width : 1);
    }
    setPosition(p.x + ox, p.y + oy);
    alpha = lit ? 1 : ColourSymbols::DIM_ALPHA;
}

}  // namespace lumora
