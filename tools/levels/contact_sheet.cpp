/*
 * Draws a grid of level thumbnails into one PNG, each showing a solved level after some seconds of
 * simulated light. The grid code works in pixels and gives every level its own translated, clipped
 * and scaled cell, so the level code can draw in 1024 x 768 space units and leave the rest of the
 * sheet alone. Each level gets a new space, is loaded solved, stepped, painted as photons and then
 * parts, and torn down before the next. A level that throws a standard exception shows the message
 * in its cell, and the sheet goes on.
 */
#include "contact_sheet.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "base/random.h"
#include "game/game.h"

namespace lumora::levels {

namespace {

constexpr double THUMB_W = 256, THUMB_H = 192, GAP = 6, LABEL_H = 16;

void rgb(cairo_t* cr, std::uint32_t c, double alpha = 1) {
    cairo_set_source_rgba(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0, alpha);
}

// Emitters, luminophores and colour filters show their own colour, the other listed kinds a fixed
// one. The casts trust kind() to match the real type, and the shared case needs ColorFilter to be
// castable as a Luminophore.
std::uint32_t kindColour(const AbstractOpt& p) {
    switch (p.kind()) {
        case PartKind::Emitter: return static_cast<const Emitter&>(p).color;
        case PartKind::Luminophore:
        case PartKind::ColorFilter: return static_cast<const Luminophore&>(p).color;
        case PartKind::Mirror: return 0xC8DCFF;
        case PartKind::LensMirror: return 0xA0A0FF;
        case PartKind::Lens: return 0x80FFFF;
        case PartKind::SegmentBlackBody: return 0x707070;
        case PartKind::Moderator: return 0xFFA000;
        case PartKind::Stabilisator: return 0xFFFF40;
        case PartKind::Director: return 0xFF40FF;
        default: return 0xFFFFFF;
    }
}

void drawPart(cairo_t* cr, const AbstractOpt& p) {
    const PartKind k = p.kind();
    // Parts that are segments are finished in this branch and return; what follows treats the part
    // as a disc with a centre and a radius.
    if (const AbstractSegmOpt* s = p.asSegment()) {
        const bool emitter = k == PartKind::Emitter;
        rgb(cr, kindColour(p));
        cairo_set_line_width(cr, emitter ? 10 : (k == PartKind::ColorFilter ? 8 : 6));
        if (k == PartKind::ColorFilter) {
            const double dash[] = {10, 6};
            cairo_set_dash(cr, dash, 2, 0);
        }
        cairo_move_to(cr, s->A.x, s->A.y);
        cairo_line_to(cr, s->B.x, s->B.y);
        cairo_stroke(cr);
        // The dash pattern belongs to the cairo context, so without this reset the next parts
        // would be dashed too.
        cairo_set_dash(cr, nullptr, 0, 0);
        if (emitter) {
            // A short tick along the emitting direction.
            cairo_set_line_width(cr, 4);
            cairo_move_to(cr, s->x, s->y);
            cairo_line_to(cr, s->x + std::cos(s->anglePI) * 24, s->y + std::sin(s->anglePI) * 24);
            cairo_stroke(cr);
        }
        // m is null for everything but mirrors, so the test that follows reads backState on a real
        // Mirror only.
        if (const auto* m = k == PartKind::Mirror ? static_cast<const Mirror*>(&p) : nullptr;
            m && m->backState != Mirror::BACK_MIRROR) {
            // The back side: dark for absorbing, dotted for transparent.
            const double nx = -std::sin(s->angle) * -6, ny = std::cos(s->angle) * -6;
            cairo_set_line_width(cr, 4);
            rgb(cr, m->backState == Mirror::BACK_BLACK ? 0x303030 : 0x6080A0);
            cairo_move_to(cr, s->A.x + nx, s->A.y + ny);
            cairo_line_to(cr, s->B.x + nx, s->B.y + ny);
            cairo_stroke(cr);
        }
        return;
    }
    cairo_new_path(cr);
    cairo_arc(cr, p.x, p.y, p.radius, 0, 2 * M_PI);
    if (k == PartKind::Receiver) {
        const auto* r = static_cast<const Receiver*>(&p);
        rgb(cr, r->color, r->ready ? 0.75 : 0.15);
        // Filling with preserve keeps the circle as the current path for the outline below. The
        // plain stroke then consumes it, so the inner ring starts a path of its own.
        cairo_fill_preserve(cr);
        rgb(cr, r->broken ? 0xFF00FF : r->color);
        cairo_set_line_width(cr, r->breakable ? 8 : 4);
        if (r->transparent) {
            const double dash[] = {8, 6};
            cairo_set_dash(cr, dash, 2, 0);
        }
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        if (r->speedSensitive) {
            cairo_arc(cr, p.x, p.y, p.radius * 0.5, 0, 2 * M_PI);
            cairo_stroke(cr);
        }
    } else if (k == PartKind::Magnet) {
        const auto* m = static_cast<const Magnet*>(&p);
        rgb(cr, m->force >= 0 ? 0xC040FF : 0x40FFA0, 0.12);
        cairo_fill_preserve(cr);
        rgb(cr, m->force >= 0 ? 0xC040FF : 0x40FFA0, 0.6);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    } else {
        rgb(cr, 0x202020);
        cairo_fill_preserve(cr);
        rgb(cr, 0x808080);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

// Simulates one level solved for `seconds` and draws it into the current
// cairo box of 1024 x 768 units.
void drawLevel(cairo_t* cr, const LevelInput& level, double seconds) {
    // The fixed seed gives every level the same random sequence, whatever its place on the sheet.
    Xoshiro256 rng(1);
    auto space = std::make_unique<Space>(rng);
    const SpaceSize size{1024, 768};
    space->init(size.w, size.h);
    rgb(cr, 0x0A0A18);
    cairo_rectangle(cr, 0, 0, size.w, size.h);
    cairo_fill(cr);
    // The squares the top bar's menu and next-level buttons cover.
    const double side = topBarCornerSide(size);
    rgb(cr, 0x2A2A40);
    cairo_rectangle(cr, 0, 0, side, side);
    cairo_rectangle(cr, size.w - side, 0, side, side);
    cairo_fill(cr);
    try {
        LevelLoader::loadFromObject(*space, solvedLevel(level));
        const double fps = frameRate(size);
        const int frames = int(seconds * fps);
        space->setStepRate(fps);
        // Stops early once 60000 photons are alive, which bounds the time and memory a level with
        // runaway light can take.
        for (int f = 0; f < frames && space->photons.size() < 60000; ++f) space->update();
        for (const Photon* ph : space->photons) {
            rgb(cr, ph->c, 0.8);
            cairo_rectangle(cr, ph->x - 2, ph->y - 2, 4, 4);
            cairo_fill(cr);
        }
        // Parts come after the photons so that light does not cover them.
        for (const AbstractOpt* p : space->optics) drawPart(cr, *p);
    } catch (const std::exception& e) {
        rgb(cr, 0xFF2020);
        cairo_set_font_size(cr, 40);
        cairo_move_to(cr, 20, 384);
        cairo_show_text(cr, e.what());
    }
    space->reset();
    space.reset();
}

}  // namespace

bool drawContactSheet(const std::vector<LevelInput>& levels, const std::string& pngPath, int columns,
                      double seconds) {
    const int n = int(levels.size());
    // Rounds up so that a part-filled last row gets its space: 23 levels in 10 columns give 32 /
    // 10 = 3 rows. columns must be at least 1.
    const int rows = (n + columns - 1) / columns;
    // Every cell brings one gap and the sheet one more, so there is a border on all sides: 10
    // columns make 10 * 262 + 6 = 2626 pixels.
    const int W = int(columns * (THUMB_W + GAP) + GAP);
    const int H = int(rows * (THUMB_H + LABEL_H + GAP) + GAP);
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    cairo_t* cr = cairo_create(surf);
    rgb(cr, 0x303036);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    for (int i = 0; i < n; ++i) {
        // Level 12 in 10 columns sits in column 2, row 1: x0 = 6 + 2 * 262 = 530 and y0 = 6 + 214
        // = 220, with the picture starting 16 lower at 236.
        const double x0 = GAP + (i % columns) * (THUMB_W + GAP);
        const double y0 = GAP + (i / columns) * (THUMB_H + LABEL_H + GAP);
        cairo_save(cr);
        cairo_translate(cr, x0, y0 + LABEL_H);
        cairo_rectangle(cr, 0, 0, THUMB_W, THUMB_H);
        cairo_clip(cr);
        // Both factors are 0.25, so proportions hold and a 10 unit line comes out 2.5 pixels wide.
        // The clip above is set before this, while units are still pixels.
        cairo_scale(cr, THUMB_W / 1024, THUMB_H / 768);
        drawLevel(cr, levels[i], seconds);
        // Drops the clip and the scale; the label lies above the picture and would otherwise be
        // cut away.
        cairo_restore(cr);
        rgb(cr, 0xE0E0E0);
        cairo_set_font_size(cr, 12);
        cairo_move_to(cr, x0 + 2, y0 + LABEL_H - 4);
        cairo_show_text(cr, levels[i].name.c_str());
    }
    cairo_destroy(cr);
    // Cairo keeps a failed surface in an error state that drawing calls ignore, so a sheet that
    // could not be created is also reported here.
    const cairo_status_t st = cairo_surface_write_to_png(surf, pngPath.c_str());
    cairo_surface_destroy(surf);
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "lumora-levels: cannot write %s: %s\n", pngPath.c_str(), cairo_status_to_string(st));
        return false;
    }
    return true;
}

}  // namespace lumora::levels
