/*
 * Draws a receiver as additive rings, a glow that grows with the received value, a circle of
 * triangles and a cross for the broken state. The constructor makes all the pieces once, and
 * redraw() then compares the receiver with cached values and redoes only what changed. The glow is
 * worked out on every redraw, because a broken receiver fades over several of them.
 */
#include "view/bodies/receiver_body.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "body_util.h"
#include "view/bodies/round_black_body_body.h"
#include "view/bodies/tints.h"
#include "view/colour_symbols.h"
#include "view/game_parts.h"
#include "view/render_root.h"
#include "view/ui_sizes.h"

namespace lumora {

namespace {
constexpr double PI = std::numbers::pi;

DisplayImagePtr ring(const char* frame, Sprite& into) {
    auto img = bodyutil::image(frame);
    bodyutil::centrePivot(*img);
    img->blendMode = BlendMode::Add;
    img->touchable = false;
    into.addChild(img);
    return img;
}
}  // namespace

// Four triangles, and two more for each full 15 of radius, up to maxArrows: a radius of 40 holds
// two full steps and asks for 8.
int ReceiverBody::triangleCount(double r) {
    const double k = std::max(0.0, std::floor(r / 15));
    return int(std::min<double>(maxArrows, 4 + 2 * k));
}

// Scales before rounding down, so larger stages get more marks: R 40 at scale 2 gives 5.33, then
// 5, then 14 marks.
int ReceiverBody::markCount(double R, double stageScaleFactor) {
    return 4 + 2 * int(std::max(0.0, std::floor(R / 15 * stageScaleFactor)));
}

// Full value gives one and a half ring widths: value 0.5 on a ring 80 wide gives 60.
double ReceiverBody::glowSize(double value, double ringWidth) { return std::floor(value * ringWidth * 1.5); }

// Opaque once the glow is as wide as the receiver: size 60 at radius 40 gives 0.75. The check on r
// avoids dividing by zero.
double ReceiverBody::glowAlpha(double size, double r) { return r > 0 ? std::min(1.0, size / (2 * r)) : 1; }

ReceiverBody::ReceiverBody(Receiver& p) : AbstractBody(p), receiver(&p) {
    indicator = ring("receiverGlow0000", *this);
    indicatorFilter = std::make_shared<ColorMatrixFilter>();
    indicator->filter = indicatorFilter;
    glowingRing = ring("blackRing0000", *this);
    glowingRingSmall = ring("blackRing0000", *this);
    glowingRingVerySmall = ring("buttonBG0000", *this);

    trianglesCont = std::make_shared<Sprite>();
    trianglesCont->touchable = false;
    // All maxArrows triangles are made here, so a change of radius only shows, hides and places
    // them.
    for (int i = 0; i < maxArrows; ++i) {
        auto tri = std::make_shared<ReceiverTriangle>(i % 2 == 1);
        trianglesCont->addChild(tri);
        triangles.push_back(tri);
    }
    addChild(trianglesCont);

    brokenCross = bodyutil::image("blackCross0000");
    bodyutil::centrePivot(*brokenCross);
    brokenCross->touchable = false;
    brokenCross->visible = false;
    addChild(brokenCross);

    makeMarks();
}

void ReceiverBody::makeMarks() {
    linesCont = std::make_shared<Sprite>();
    linesCont2 = std::make_shared<Sprite>();
    linesCont->touchable = linesCont2->touchable = false;
    const double R = receiver->radius;
    const int m = markCount(R, RenderRoot::stageScaleFactor);
    for (int k = 0; k < m; ++k) {
        const double theta = 2 * PI * k / m;
        const double px = R * std::cos(theta), py = R * std::sin(theta);

        auto tick = bodyutil::image("line");
        bodyutil::centrePivot(*tick);
        bodyutil::sizeTo(*tick, 0.3 * t(), 0.05 * t());
        tick->rotation = theta;
        tick->setPosition(px, py);
        linesCont->addChild(tick);

        auto stroke = bodyutil::image("emittingLine");
        // Pivoting on the left end and turning by a further PI makes the stroke run from the
        // circle inwards, over half the radius.
        stroke->pivotX = 0;
        stroke->pivotY = bodyutil::frameH(*stroke) / 2;
        const double w = bodyutil::frameW(*stroke);
        stroke->scaleX = w > 0 ? 0.5 * R / w : 0;
        stroke->scaleY = 4 * stroke->scaleX;
        stroke->rotation = theta + PI;
        stroke->setPosition(px, py);
        linesCont2->addChild(stroke);
    }
    linesCont->visible = receiver->transparent;
    linesCont2->visible = receiver->speedSensitive;
    addChild(linesCont);
    addChild(linesCont2);
}

double ReceiverBody::glowShown() const { return bodyutil::shownW(*indicator); }

void ReceiverBody::redraw() {
    const double r = receiver->radius;
    if (differs(cachedRadius, r)) {
        cachedRadius = r;
        bodyutil::sizeTo(*glowingRing, 2 * r, 2 * r);
        bodyutil::sizeTo(*glowingRingSmall, 2 * r, 2 * r);
        glowingRingSmall->alpha = smallRingAlpha(bodyutil::frameW(*glowingRingSmall), r);
        bodyutil::sizeTo(*glowingRingVerySmall, 2.2 * r, 2.2 * r);
        const double k = r > 0 ? 0.3 * bodyutil::frameW(*glowingRingVerySmall) / (2.2 * r) : 1;
        // The fourth power fades this ring quickly as the receiver grows: a frame 110 wide at
        // radius 30 gives k 0.5 and alpha 0.0625.
        glowingRingVerySmall->alpha = std::min(1.0, k * k * k * k);
        // The lower bound keeps the cross readable on small receivers.
        const double cross = std::max(0.5 * r, 0.7 * UiSizes::roundButtonHeight);
        bodyutil::sizeTo(*brokenCross, cross, cross);
        const int n = triangleCount(r);
        for (int i = 0; i < maxArrows; ++i) {
            ReceiverTriangle& tri = *triangles[i];
            tri.visible = i < n;
            if (i >= n) continue;
            const double turn = 2 * PI * i / n;
            tri.x = r * std::cos(turn);
            tri.y = r * std::sin(turn);
            tri.rotation = turn;
        }
    }
    const int symbols = colourSymbols ? 1 : 0;
    if (cachedColor != receiver->color || cachedSymbols != symbols) {
        // The tint depends on colour, not on the symbols setting, so switching symbols changes
        // only the triangles' texture.
        if (cachedColor != receiver->color) tints::receiver(*indicatorFilter, receiver->color, receiverValue);
        cachedColor = receiver->color;
        cachedSymbols = symbols;
        const char* shape = symbols ? ColourSymbols::frame(receiver->color) : nullptr;
        // A colour without a symbol of its own falls back to the usual triangle.
        const TextureRegion* frame = RenderRoot::getTexture(shape ? shape : tints::receiverTriangleFrame(receiver->color));
        for (auto& tri : triangles) tri->setTexture(frame);
    }
    const int broken = receiver->broken ? 1 : 0;
    if (broken != cachedBroken) {
        // The first redraw of a sound receiver has nothing to undo.
        const bool first = cachedBroken < 0;
        cachedBroken = broken;
        if (broken || !first) {
            for (auto& tri : triangles) tri->setBroken(broken == 1);
            alpha = broken ? BROKEN_ALPHA : 1;
            brokenCross->visible = broken == 1;
        }
    }
    // A broken receiver ignores its live value and fades from the last one shown: 1, 0.8, 0.64 and
    // so on, one step per redraw.
    receiverValue = broken ? receiverValue * 0.8 : receiver->value;
    if (!(receiverValue > 0)) receiverValue = 0;  // NaN too
    if (receiverValue > 1) receiverValue = 1;
    const double s = glowSize(receiverValue, 2 * r);
    // The indicator's own width serves as the cache here, so an unchanged glow isn't resized.
    if (s != glowShown()) {
        bodyutil::sizeTo(*indicator, s, s);
        indicator->alpha = glowAlpha(s, r);
    }
    AbstractBody::redraw();
}

void ReceiverBody::destroy() {
    for (auto& tri : triangles) tri->destroy();
    triangles.clear();
    AbstractBody::destroy();
}

}  // namespace lumora
