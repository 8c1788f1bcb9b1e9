// lumora-body-sheet: every part drawing in each of its states on one picture,
// with the shipped art, rendered headless. For looking at the drawings and
// the art together.
//   lumora-body-sheet OUT.png [DATA_DIR]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "base/random.h"
#include "display/display.h"
#include "platform/app.h"
#include "platform/data_dir.h"
#include "view/bodies/all_bodies.h"
#include "view/game_parts.h"
#include "game/space.h"
#include "view/render_root.h"
#include "view/ui_sizes.h"

using namespace lumora;

namespace {
// Builds one part for each cell of a grid, puts the part's body and a label on a layer under the
// render root, and saves a single rendered frame to the path given. The space owns the parts and
// the bodies refer to them, so main destroys the bodies first and the space last. Some states,
// such as a receiver's fill, are written into the part by hand before each redraw, since main
// never steps the space. The exit code is 2 for a missing argument, 1 if a part kind has no cell
// and 0 otherwise.
constexpr double PI = std::numbers::pi;
constexpr int W = 1600, H = 1000;
constexpr int COLS = 8;
// Cells are 200 by 140 units. The 48 cells fill 6 rows, 840 of the 1000 units in height; a seventh
// row still fits (980), but an eighth would fall off the picture.
constexpr double CELL_W = W / double(COLS), CELL_H = 140;

// One drawing on the sheet. make adds the part to the space, which keeps ownership, and returns a
// plain pointer; state may be left empty and is tested before each call.
struct Cell {
    std::string label;
    std::function<AbstractOpt*(Space&, double x, double y)> make;
    std::function<void(AbstractOpt&)> state;  // applied each frame before the redraw
};

// Builds a T from the arguments after the space and hands it over to that space. Returning the
// base pointer lets every part type fit the one signature of Cell::make.
template <class T, class... A>
AbstractOpt* put(Space& s, A&&... a) {
    return s.add(std::make_unique<T>(std::forward<A>(a)...));
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: lumora-body-sheet OUT.png [DATA_DIR]\n");
        return 2;
    }
    // The final 0 keeps a driver already set in the environment. It has to be set before App is
    // built.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::string data = argc > 2 ? argv[2] : dataDir();
    AppOptions o;
    o.width = W;
    o.height = H;
    o.virtualTime = true;
    o.resizable = false;
    App app(o);
    // Sizes as for a 1024 by 768 screen at 96 dpi, not for the sheet's own 1600 by 1000, and
    // worked out before any body is built.
    UiSizes::compute(1024, 768, 96);
    Xoshiro256 rng(1);
    auto space = std::make_unique<Space>(rng);
    space->init(W, H);
    auto stage = std::make_unique<Stage>(W, H, &app.renderer());
    stage->color = 0x0B0E1C;
    auto root = std::make_shared<RenderRoot>();
    stage->addChild(root);
    // Missing art is only reported: the sheet is still drawn and the exit code does not change.
    if (!root->initAtlasesAndFonts(data)) std::fprintf(stderr, "lumora-body-sheet: some art is missing in %s\n", data.c_str());

    const std::uint32_t RED = Space::RED, GREEN = Space::GREEN, BLUE = Space::BLUE, WHITE = Space::WHITE;
    // Makes a receiver cell without a label; named fills that in. The inner lambdas capture by
    // value because they run long after this call's parameters are gone.
    auto receiver = [](std::uint32_t c, double value, bool broken, bool transparent = false, bool speed = false) {
        return Cell{"", [=](Space& s, double x, double y) {
                        return put<Receiver>(s, x, y, 38.0, c, 1.0, transparent, broken, speed);
                    },
                    [=](AbstractOpt& p) {
                        // The cast holds because make in this same cell builds a Receiver; a state
                        // function must be paired with the part type it expects.
                        auto& r = static_cast<Receiver&>(p);
                        r.value = value;
                        r.broken = broken;
                    }};
    };
    // Takes the cell by value, so the label is set on a copy that is then returned.
    auto named = [](Cell c, std::string label) {
        c.label = std::move(label);
        return c;
    };
    // An emitter shines at its angle plus a quarter turn, so this one points its light to the
    // left.
    const double V = PI / 2;
    // The [&] lambdas refer to V and the colours in main, which is fine as long as the list is not
    // used beyond main. The empty braces at the end of a row mean the part has no state to
    // reapply.
    std::vector<Cell> cells = {
        {"Emitter red", [&](Space& s, double x, double y) { return put<Emitter>(s, x, y, 40.0, V, 0.0, 3.0, RED); }, {}},
        {"Emitter green", [&](Space& s, double x, double y) { return put<Emitter>(s, x, y, 40.0, V, 0.0, 3.0, GREEN); }, {}},
        {"Emitter blue", [&](Space& s, double x, double y) { return put<Emitter>(s, x, y, 40.0, V, 0.0, 3.0, BLUE); }, {}},
        {"Emitter white", [&](Space& s, double x, double y) { return put<Emitter>(s, x, y, 40.0, V, 0.0, 3.0, WHITE); }, {}},
        {"Mirror both sides", [&](Space& s, double x, double y) { return put<Mirror>(s, x, y, 50.0, 0.0, 1); }, {}},
        {"Mirror black back", [&](Space& s, double x, double y) { return put<Mirror>(s, x, y, 50.0, 0.0, 2); }, {}},
        {"Mirror clear back", [&](Space& s, double x, double y) { return put<Mirror>(s, x, y, 50.0, 0.0, 3); }, {}},
        {"Stabiliser", [&](Space& s, double x, double y) { return put<Stabilisator>(s, x, y, 50.0, 0.0); }, {}},
        {"Absorber", [&](Space& s, double x, double y) { return put<SegmentBlackBody>(s, x, y, 50.0, 0.0, false); }, {}},
        {"Absorber one-way", [&](Space& s, double x, double y) { return put<SegmentBlackBody>(s, x, y, 50.0, 0.0, true); }, {}},
        {"Accelerator", [&](Space& s, double x, double y) { return put<Moderator>(s, x, y, 50.0, 0.0, 1.5); }, {}},
        {"Decelerator", [&](Space& s, double x, double y) { return put<Moderator>(s, x, y, 50.0, 0.0, 0.5); }, {}},
        {"Director", [&](Space& s, double x, double y) { return put<Director>(s, x, y, 50.0, 0.0, 0.4, false); }, {}},
        {"Concentrator", [&](Space& s, double x, double y) { return put<Director>(s, x, y, 50.0, 0.0, 0.4, true); }, {}},
        {"Prism", [&](Space& s, double x, double y) { return put<Prism>(s, x, y, 55.0, 0.0); }, {}},
        {"Prism short", [&](Space& s, double x, double y) { return put<Prism>(s, x, y, 30.0, 0.0); }, {}},
        {"Luminophore red", [&](Space& s, double x, double y) { return put<Luminophore>(s, x, y, 45.0, 0.0, RED); }, {}},
        {"Luminophore green", [&](Space& s, double x, double y) { return put<Luminophore>(s, x, y, 45.0, 0.0, GREEN); }, {}},
        {"Luminophore blue", [&](Space& s, double x, double y) { return put<Luminophore>(s, x, y, 45.0, 0.0, BLUE); }, {}},
        {"Luminophore white", [&](Space& s, double x, double y) { return put<Luminophore>(s, x, y, 45.0, 0.0, WHITE); }, {}},
        {"Filter red", [&](Space& s, double x, double y) { return put<ColorFilter>(s, x, y, 45.0, 0.0, RED); }, {}},
        {"Filter green", [&](Space& s, double x, double y) { return put<ColorFilter>(s, x, y, 45.0, 0.0, GREEN); }, {}},
        {"Filter blue", [&](Space& s, double x, double y) { return put<ColorFilter>(s, x, y, 45.0, 0.0, BLUE); }, {}},
        {"Filter white", [&](Space& s, double x, double y) { return put<ColorFilter>(s, x, y, 45.0, 0.0, WHITE); }, {}},
        {"Lens converging", [&](Space& s, double x, double y) { return put<Lens>(s, x, y, 55.0, 0.0, 0.5); }, {}},
        {"Lens spreading", [&](Space& s, double x, double y) { return put<Lens>(s, x, y, 55.0, 0.0, -0.5); }, {}},
        {"Mirror lens + both", [&](Space& s, double x, double y) { return put<LensMirror>(s, x, y, 55.0, 0.0, 0.5, 1); }, {}},
        {"Mirror lens + black", [&](Space& s, double x, double y) { return put<LensMirror>(s, x, y, 55.0, 0.0, 0.5, 2); }, {}},
        {"Mirror lens + clear", [&](Space& s, double x, double y) { return put<LensMirror>(s, x, y, 55.0, 0.0, 0.5, 3); }, {}},
        {"Mirror lens - both", [&](Space& s, double x, double y) { return put<LensMirror>(s, x, y, 55.0, 0.0, -0.5, 1); }, {}},
        {"Mirror lens - black", [&](Space& s, double x, double y) { return put<LensMirror>(s, x, y, 55.0, 0.0, -0.5, 2); }, {}},
        {"Mirror lens - clear", [&](Space& s, double x, double y) { return put<LensMirror>(s, x, y, 55.0, 0.0, -0.5, 3); }, {}},
        {"Black hole small", [&](Space& s, double x, double y) { return put<RoundBlackBody>(s, x, y, 30.0); }, {}},
        {"Black hole large", [&](Space& s, double x, double y) { return put<RoundBlackBody>(s, x, y, 48.0); }, {}},
        {"Magnet attracts", [&](Space& s, double x, double y) { return put<Magnet>(s, x, y, 45.0, 1.0); }, {}},
        {"Magnet repels", [&](Space& s, double x, double y) { return put<Magnet>(s, x, y, 45.0, -1.0); }, {}},
        named(receiver(RED, 0, false), "Receiver red unlit"),
        named(receiver(RED, 0.5, false), "Receiver red half"),
        named(receiver(RED, 1, false), "Receiver red ready"),
        named(receiver(GREEN, 1, false), "Receiver green ready"),
        named(receiver(BLUE, 1, false), "Receiver blue ready"),
        named(receiver(WHITE, 1, false), "Receiver white ready"),
        named(receiver(GREEN, 0, false), "Receiver green unlit"),
        named(receiver(BLUE, 0, false), "Receiver blue unlit"),
        named(receiver(WHITE, 0, false), "Receiver white unlit"),
        named(receiver(RED, 2.5, true), "Receiver overloaded"),
        named(receiver(GREEN, 0.7, false, true), "Receiver transparent"),
        named(receiver(BLUE, 0.7, false, false, true), "Receiver speed"),
    };

    auto layer = std::make_shared<Sprite>();
    root->addChild(layer);
    // Kept in the order of cells, so that bodies[i] always belongs to cells[i] in the loops below.
    std::vector<AbstractBodyPtr> bodies;
    std::set<PartKind> drawn;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // i / COLS is a whole-number division that gives the row. For i = 9 the column is 1 and
        // the row is 1, so the centre is at (300, 192).
        const double cx = (i % COLS + 0.5) * CELL_W, cy = (i / COLS) * CELL_H + 52;
        AbstractOpt* part = cells[i].make(*space, cx, cy);
        // Set before the body is made, so the body never sees the part in its initial state.
        if (cells[i].state) cells[i].state(*part);
        drawn.insert(part->kind());
        auto body = AbstractBody::GET_BODY(*part);
        layer->addChild(body);
        bodies.push_back(body);
        auto label = std::make_shared<TextField>(CELL_W - 8, 22, cells[i].label, "gothic", 15, 0xB8C4E0);
        label->x = cx - (CELL_W - 8) / 2;
        // The centre lies 52 below the cell's top, so the label spans 110 to 132 of the cell's 140
        // and stays clear of the next row.
        label->y = cy + 58;
        layer->addChild(label);
    }
    // A second of frames: animations under way, glows grown, overloads faded.
    for (int f = 0; f < 30; ++f) {
        // Reapplied before every update, so each body is redrawn from the state its label names.
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (cells[i].state) cells[i].state(*bodies[i]->part);
        for (auto& b : bodies) b->update();
        stage->advanceTime(1.0 / 30);
    }
    // Every kind of the part-kind table has a cell, so a new kind shows here.
    int missing = 0;
    // Compares the table with the kinds that were really built, not with the labels. A kind
    // without a cell is named on stderr and makes the exit code 1, but the picture is still
    // written.
    for (const PartKindDesc& k : partKinds())
        if (!drawn.count(k.kind)) {
            std::fprintf(stderr, "lumora-body-sheet: no cell draws a %s\n", k.name);
            ++missing;
        }
    // Asked for before the step, so that the frame drawn in that step is the one saved.
    app.requestScreenshot(argv[1]);
    // Only renders and ignores the time passed in, so the picture shows the animations exactly
    // where the 30 frames left them.
    app.step([&](double) { stage->renderFrame(); });
    // The draw-call count is that of the last frame, so it is read after the step.
    std::printf("%s: %zu drawings, %d draw calls\n", argv[1], bodies.size(), app.renderer().lastFrameDrawCalls());
    // The order matters: bodies go while their parts still exist, the root leaves the stage before
    // the stage goes, and the space with its parts goes last. The app outlives them all, as the
    // stage holds a pointer to its renderer.
    for (auto& b : bodies) b->destroy();
    bodies.clear();
    root->removeFromParent(true);
    root.reset();
    stage.reset();
    space.reset();
    return missing ? 1 : 0;
}
