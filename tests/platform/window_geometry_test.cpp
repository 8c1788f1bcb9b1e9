#include "platform/window_geometry.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

TEST(WindowGeometry, FirstWindowIsTheLargestFourByThreeThatFits) {
    struct Case {
        int w, h, fw, fh;
    } cases[] = {
        {1366, 738, 984, 738},   // a 1366 × 768 desktop under a 30-pixel panel
        {1920, 1080, 1440, 1080},
        {1024, 768, 1024, 768},  // exactly 4:3
        {800, 1280, 800, 600},   // portrait: width decides
        {1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const PixelRect r = largestFourByThree(c.w, c.h);
        EXPECT_EQ(r.w, c.fw) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.fh) << c.w << "x" << c.h;
        EXPECT_LE(r.w, c.w);
        EXPECT_LE(r.h, c.h);
    }
    EXPECT_EQ(largestFourByThree(0, 600), PixelRect{});
}

TEST(WindowGeometry, LetterboxKeepsTheStageProportions) {
    struct Case {
        int lw, lh, ow, oh;
        PixelRect box;
    } cases[] = {
        {1024, 768, 1024, 768, {0, 0, 1024, 768}},    // unchanged: the whole output
        {1024, 768, 2048, 768, {512, 0, 1024, 768}},  // wide: bars left and right
        {1024, 768, 1024, 1000, {0, 116, 1024, 768}}, // tall: bars above and below
        {1024, 768, 2048, 1536, {0, 0, 2048, 1536}},  // same shape, larger
        {984, 738, 1366, 768, {171, 0, 1024, 768}},   // the first window made full screen
    };
    for (const Case& c : cases) {
        EXPECT_EQ(letterbox(c.lw, c.lh, c.ow, c.oh), c.box) << c.ow << "x" << c.oh;
        // Input goes through the same box: its corners are the stage's.
        const StagePoint tl = outputToStage(c.box, c.lw, c.lh, float(c.box.x), float(c.box.y));
        const StagePoint br = outputToStage(c.box, c.lw, c.lh, float(c.box.x + c.box.w), float(c.box.y + c.box.h));
        EXPECT_FLOAT_EQ(tl.x, 0);
        EXPECT_FLOAT_EQ(tl.y, 0);
        EXPECT_NEAR(br.x, c.lw, 1e-3);
        EXPECT_NEAR(br.y, c.lh, 1e-3);
    }
    // A point on a bar lies outside the stage.
    const StagePoint bar = outputToStage({512, 0, 1024, 768}, 1024, 768, 100, 300);
    EXPECT_LT(bar.x, 0);
}

TEST(WindowGeometry, ARestoredWindowIsKeptInsideTheDesktop) {
    struct Case {
        int w, h, areaW, areaH;
        PixelRect want;
    } cases[] = {
        {800, 600, 1366, 740, {283, 70, 800, 600}},          // fits: centred as it is
        {16384, 16384, 1366, 740, {0, 0, 1366, 740}},        // a hand's size: the whole area
        {1920, 1080, 1366, 740, {0, 0, 1366, 740}},          // saved on a larger screen
        {1200, 1000, 1366, 740, {83, 0, 1200, 740}},         // too tall only
        {1366, 740, 1366, 740, {0, 0, 1366, 740}},           // exactly the area
        {640, 480, 0, 0, {0, 0, 640, 480}},                  // no desktop known: as saved
    };
    for (const Case& c : cases) {
        const PixelRect r = fitInside(c.w, c.h, c.areaW, c.areaH);
        EXPECT_EQ(r, c.want) << c.w << "x" << c.h << " in " << c.areaW << "x" << c.areaH;
        if (c.areaW > 0) {
            EXPECT_GE(r.x, 0);
            EXPECT_LE(r.x + r.w, c.areaW);
            EXPECT_LE(r.y + r.h, c.areaH);
        }
    }
}

}  // namespace
}  // namespace lumora
