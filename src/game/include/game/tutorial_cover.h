#pragma once
// Where the tutorial's speaker and speech panel stand on a screen, as plain
// boxes: the overlay draws them there and the level checker keeps every part
// and handle of the tutorial levels out of them, so no text hides what it
// talks about.
#include <array>

namespace lumora::tutorial {

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // screen pixels
    bool intersects(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The tutorial levels and who speaks on each (true: Rizav, on the left;
// false: the professor, on the right).
constexpr int LEVELS = 18;
constexpr std::array<bool, LEVELS> RIZAV_SPEAKS = {false, false, true,  false, true,  false, false, true,  false,
                                                   true,  false, false, true,  false, true,  false, true,  false};

// The figures: art size, the anchor their position names, and their height
// as a share of the screen's (of a 4:3 screen as wide, on an upright one).
struct Figure {
    double w, h;
    double anchorX, anchorY;
    double heightShare;
};
constexpr Figure PROFESSOR{440, 1150, 160, 1075, 0.82};
constexpr Figure RIZAV{540, 1310, 275, 1256, 0.9};
constexpr double REST_Y_SHARE = 0.92;              // the anchor's height on the screen
constexpr double UPRIGHT_HEIGHT_PER_WIDTH = 0.75;  // the tallest a figure is drawn, per pixel of width
constexpr double WIDE_RATIO = 0.6;                 // height / width below this is a wide screen
constexpr double WIDE_INSET = 0.06;                // the figures stand this share of the width further in
// The panel: as wide as this share of the design frame's width on the screen
// (the screen's width at 4:3 and narrower), art 1280 x 400, its bottom
// edge a margin above the screen's bottom, its centre beside the speaker.
constexpr double PANEL_WIDTH_SHARE = 0.65;
constexpr double PANEL_ART_W = 1280, PANEL_ART_H = 400;
constexpr double PANEL_PROFESSOR_X = 0.34, PANEL_RIZAV_X = 0.65;
constexpr double GREETING_MARGIN = 0.075, TEXT_MARGIN = 0.02;  // of the screen height

double figureHeight(const Figure& f, int screenW, int screenH);
double figureInset(int screenW, int screenH);
double panelWidth(int screenW, int screenH);

// The speaker's figure and the panel on a screen of that size, for a level
// whose speaker is Rizav (or the professor); `greeting`: the first level's
// higher panel.
std::array<Box, 2> cover(int screenW, int screenH, bool rizav, bool greeting = false);

}  // namespace lumora::tutorial
