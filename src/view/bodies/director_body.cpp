/*
 * Draws a director as a plain segment with two cross lines that mark the edges of its concentrated
 * beam. The lines sit in a container of their own, which turns with the part, while redraw() sets
 * their visibility and spacing.
 */
#include "view/bodies/director_body.h"

#include <numbers>

#include "body_util.h"
#include "view/game_parts.h"

namespace lumora {

namespace {
// A line across the segment reaching 2 t to either side of it.
std::shared_ptr<Sprite> mark(double t) {
    auto m = std::make_shared<Sprite>();
    m->touchable = false;
    // Two copies start from the same middle point and run opposite ways, since the pivot sits on
    // the left edge.
    for (double turn : {3 * std::numbers::pi / 2, std::numbers::pi / 2}) {
        auto img = bodyutil::image("emittingLine");
        img->pivotX = 0;
        img->pivotY = bodyutil::frameH(*img) / 2;
        const double w = bodyutil::frameW(*img);
        // With t = 20 and a frame 100 wide the scale is 0.4, giving 40 to each side. An empty
        // frame gets scale 0 instead of a division by zero.
        img->setScale(w > 0 ? 2 * t / w : 0);
        img->rotation = turn;
        m->addChild(img);
    }
    return m;
}
}  // namespace

DirectorBody::DirectorBody(Director& p) : SegmentPartBody(p, "tip_short", "bars_luminophore"), director(&p) {
    linesContainer = std::make_shared<Sprite>();
    linesContainer->touchable = false;
    emittingLine1 = mark(t());
    emittingLine2 = mark(t());
    linesContainer->addChild(emittingLine1);
    linesContainer->addChild(emittingLine2);
    addChild(linesContainer);
}

// Only the container turns, so the lines keep their local x offsets.
void DirectorBody::angleChanged(double angle) { linesContainer->rotation = angle; }

void DirectorBody::redraw() {
    const int on = director->isConcentrator ? 1 : 0;
    if (on != cachedConcentrator) {
        cachedConcentrator = on;
        emittingLine1->visible = emittingLine2->visible = on == 1;
    }
    // A width of 60 puts the lines at x = 30 and x = -30, before the container's turn.
    if (differs(cachedConcentrationWidth, director->concentrationWidth)) {
        cachedConcentrationWidth = director->concentrationWidth;
        emittingLine1->x = cachedConcentrationWidth / 2;
        emittingLine2->x = -cachedConcentrationWidth / 2;
    }
    SegmentPartBody::redraw();
}

}  // namespace lumora
