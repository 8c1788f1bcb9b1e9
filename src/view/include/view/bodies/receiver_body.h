#pragma once
// A receiver, the player's main feedback: its ring with pulsing triangles of
// its colour around the rim; a glow of its colour that grows with the light it
// gets; when overloaded the whole drawing dims to 0.6, a cross shows in the
// middle and the triangles change to "nextLevelButton0000"; ticks on the rim
// when it is transparent, strokes toward the centre when speed-sensitive.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "display/display_image.h"
#include "display/filter.h"
#include "view/bodies/abstract_body.h"
#include "view/primitives/receiver_triangle.h"

namespace lumora {

class Receiver;

class ReceiverBody : public AbstractBody {
public:
    static constexpr int maxArrows = 64;
    static constexpr double BROKEN_ALPHA = 0.6;
    // Triangles for a radius: 4 + 2 × int(r / 15), at most maxArrows.
    static int triangleCount(double r);
    // Rim marks, fixed at creation: 4 + 2 × int(R / 15 × stageScaleFactor).
    static int markCount(double R, double stageScaleFactor);
    // Glow side for a glow value (0..1) and the ring's drawn width: the whole
    // part of value × width × 1.5; opacity side / 2r, at most 1.
    static double glowSize(double value, double ringWidth);
    static double glowAlpha(double size, double r);

    explicit ReceiverBody(Receiver& part);
    Receiver* receiver;
    DisplayImagePtr indicator, glowingRing, glowingRingSmall, glowingRingVerySmall;
    ColorMatrixFilterPtr indicatorFilter;
    std::shared_ptr<Sprite> trianglesCont;
    std::vector<std::shared_ptr<ReceiverTriangle>> triangles;
    DisplayImagePtr brokenCross;
    std::shared_ptr<Sprite> linesCont, linesCont2;

    double receiverValue = 0;  // the glow value shown
    double cachedRadius = std::numeric_limits<double>::quiet_NaN();
    std::uint64_t cachedColor = ~std::uint64_t(0);
    int cachedBroken = -1;  // never drawn
    int cachedSymbols = -1;  // whether the triangles show the colour's shape

    void redraw() override;
    void destroy() override;

    // The indicator's drawn side (0 while unlit).
    double glowShown() const;

private:
    void makeMarks();
};

}  // namespace lumora
