/*
 * Works out the two boxes a tutorial scene covers on a w by h screen: cover sizes the figure and
 * the text panel with the helpers before it, then places each from its own anchor.
 */
#include "game/tutorial_cover.h"

#include <algorithm>

namespace lumora::tutorial {

double figureHeight(const Figure& f, int w, int h) {
    return f.heightShare * std::min(double(h), w * UPRIGHT_HEIGHT_PER_WIDTH);
}

double figureInset(int w, int h) { return w > 0 && double(h) / w < WIDE_RATIO ? WIDE_INSET * w : 0; }

// The height caps the width that counts: at 1600 by 900 it is 1200, not 1600.
double panelWidth(int w, int h) { return PANEL_WIDTH_SHARE * std::min(double(w), h * 4.0 / 3.0); }

std::array<Box, 2> cover(int w, int h, bool rizav, bool greeting) {
    const Figure& f = rizav ? RIZAV : PROFESSOR;
    // Height leads; the width follows from s, which keeps the drawing's proportions.
    const double fh = figureHeight(f, w, h), s = fh / f.h, fw = f.w * s;
    // Where the overlay stands the anchor (see Character::shownX).
    const double ax = rizav ? 0.56 * fw + figureInset(w, h) : w - 0.67 * fw - figureInset(w, h);
    const double ay = REST_Y_SHARE * h;
    Box figure{ax - f.anchorX * s, ay - f.anchorY * s, ax + (f.w - f.anchorX) * s, ay + (f.h - f.anchorY) * s};
    const double pw = panelWidth(w, h), ph = pw * PANEL_ART_H / PANEL_ART_W;
    const double px = (rizav ? PANEL_RIZAV_X : PANEL_PROFESSOR_X) * w;
    const double bottom = h - int((greeting ? GREETING_MARGIN : TEXT_MARGIN) * h);
    Box panel{px - pw / 2, bottom - ph, px + pw / 2, bottom};
    return {figure, panel};
}

}  // namespace lumora::tutorial
