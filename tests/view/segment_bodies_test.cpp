// Bodies built from the segment strip, and the body base.
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "view/bodies/all_bodies.h"
#include "view_fixture.h"

namespace lumora::testing {
namespace {

using BodyTest = ViewFixture;

// Builds an expected matrix by running the steps on a fresh filter. Taking the same steps in the
// same order as the body gives the same rounding, so the tests can compare matrices exactly.
ColorMatrix matrixOf(std::function<void(ColorMatrixFilter&)> steps) {
    ColorMatrixFilter f;
    steps(f);
    return f.matrix;
}

// Makes the body through the GET_BODY lookup, checks its type and updates it once, so it already
// reflects the part when the test first looks. A body of another type records a failure and gives
// null. The part must outlive the body, which reads it again at each update.
template <class B, class P>
std::shared_ptr<B> bodyOf(P& part) {
    auto b = std::dynamic_pointer_cast<B>(AbstractBody::GET_BODY(part));
    EXPECT_TRUE(b) << part.toString();
    if (b) b->update();
    return b;
}

TEST_F(BodyTest, EveryKindGetsTheBodyOfItsName) {
    // The position in this list links each part to its check below: parts[i] belongs to ok[i]. A
    // new kind has to be added at the same place in both.
    std::vector<std::unique_ptr<AbstractOpt>> parts;
    parts.push_back(std::make_unique<Emitter>(10, 10, 20, 0, 0, 3, Space::RED));
    parts.push_back(std::make_unique<Mirror>(10, 10, 20, 0));
    parts.push_back(std::make_unique<SegmentBlackBody>(10, 10, 20, 0));
    parts.push_back(std::make_unique<Moderator>(10, 10, 20, 0));
    parts.push_back(std::make_unique<Stabilisator>(10, 10, 20, 0));
    parts.push_back(std::make_unique<Luminophore>(10, 10, 20, 0, Space::RED));
    parts.push_back(std::make_unique<ColorFilter>(10, 10, 20, 0, Space::RED));
    parts.push_back(std::make_unique<Director>(10, 10, 20, 0));
    parts.push_back(std::make_unique<Lens>(10, 10, 20, 0));
    parts.push_back(std::make_unique<LensMirror>(10, 10, 20, 0));
    parts.push_back(std::make_unique<Prism>(10, 10, 20, 0));
    parts.push_back(std::make_unique<RoundBlackBody>(10, 10, 20));
    parts.push_back(std::make_unique<Magnet>(10, 10, 20));
    parts.push_back(std::make_unique<Receiver>(10, 10, 20, Space::RED));
    std::vector<bool> ok{
        bool(std::dynamic_pointer_cast<EmitterBody>(AbstractBody::GET_BODY(*parts[0]))),
        bool(std::dynamic_pointer_cast<MirrorBody>(AbstractBody::GET_BODY(*parts[1]))),
        bool(std::dynamic_pointer_cast<SegmentBlackBodyBody>(AbstractBody::GET_BODY(*parts[2]))),
        bool(std::dynamic_pointer_cast<ModeratorBody>(AbstractBody::GET_BODY(*parts[3]))),
        bool(std::dynamic_pointer_cast<StabilisatorBody>(AbstractBody::GET_BODY(*parts[4]))),
        bool(std::dynamic_pointer_cast<LuminophoreBody>(AbstractBody::GET_BODY(*parts[5]))),
        bool(std::dynamic_pointer_cast<ColorFilterBody>(AbstractBody::GET_BODY(*parts[6]))),
        bool(std::dynamic_pointer_cast<DirectorBody>(AbstractBody::GET_BODY(*parts[7]))),
        bool(std::dynamic_pointer_cast<LensBody>(AbstractBody::GET_BODY(*parts[8]))),
        bool(std::dynamic_pointer_cast<LensMirrorBody>(AbstractBody::GET_BODY(*parts[9]))),
        bool(std::dynamic_pointer_cast<PrismBody>(AbstractBody::GET_BODY(*parts[10]))),
        bool(std::dynamic_pointer_cast<RoundBlackBodyBody>(AbstractBody::GET_BODY(*parts[11]))),
        bool(std::dynamic_pointer_cast<MagnetBody>(AbstractBody::GET_BODY(*parts[12]))),
        bool(std::dynamic_pointer_cast<ReceiverBody>(AbstractBody::GET_BODY(*parts[13]))),
    };
    for (std::size_t i = 0; i < ok.size(); ++i) EXPECT_TRUE(ok[i]) << parts[i]->toString();
    // A cross-check that the cast can fail: the luminophore at index 5 must not pass for a colour
    // filter, although both are tinted segments.
    EXPECT_FALSE(std::dynamic_pointer_cast<ColorFilterBody>(AbstractBody::GET_BODY(*parts[5])));
}

TEST_F(BodyTest, AKindWithoutBodyIsAnError) {
    // It derives from RoundBlackBody, which has a body, so a lookup by C++ type would find one.
    // The throw shows that GET_BODY goes by kind(), and that a value past the end of the table is
    // caught rather than used as an index.
    struct Wormhole : RoundBlackBody {
        Wormhole() : RoundBlackBody(0, 0, 1) {}
        std::string toString() const override { return "Wormhole"; }
        // A kind with no entry in the view table.
        PartKind kind() const override { return PartKind(PART_KIND_COUNT + 5); }
    } w;
    EXPECT_THROW(AbstractBody::GET_BODY(w), std::invalid_argument);
}

TEST_F(BodyTest, BodyMovesOnlyWhenThePartMoved) {
    Mirror m(100, 200, 40, 0);
    auto b = bodyOf<MirrorBody>(m);
    EXPECT_DOUBLE_EQ(b->x, 100);
    EXPECT_DOUBLE_EQ(b->y, 200);
    // The value 5 serves as a marker. If update wrote the position each time, x would jump back to
    // 100.
    b->x = 5;  // nobody else moves a body; a redraw without a move leaves it
    b->update();
    EXPECT_DOUBLE_EQ(b->x, 5);
    // Now the part differs from what the body last saw, so the position is written again and
    // replaces the marker.
    m.setX(150);
    b->update();
    EXPECT_DOUBLE_EQ(b->x, 150);
    EXPECT_DOUBLE_EQ(b->y, 200);
    EXPECT_FALSE(b->touchable);
}

TEST_F(BodyTest, SegmentFollowsAngleAndRadius) {
    Mirror m(100, 200, 40, 0.3);
    auto b = bodyOf<MirrorBody>(m);
    EXPECT_DOUBLE_EQ(b->segment->rotation, 0.3);
    EXPECT_DOUBLE_EQ(b->segment->width(), 40);
    m.setAngle(-1.1);
    m.setRadius(70);
    b->update();
    // Compared with the angle the part holds, not with -1.1, so the check does not depend on the
    // form in which setAngle stores it.
    EXPECT_DOUBLE_EQ(b->segment->rotation, m.angle);
    EXPECT_DOUBLE_EQ(b->segment->width(), 70);
    // The thickness comes from the button height alone, 0.6 × 40 = 24, and stays so when the
    // radius changes.
    EXPECT_DOUBLE_EQ(b->segment->body->areaHeight(), 0.6 * T);
}

TEST_F(BodyTest, MirrorOverlayShowsTheBackState) {
    Mirror m(0, 0, 40, 0, Mirror::BACK_MIRROR);
    auto b = bodyOf<MirrorBody>(m);
    EXPECT_EQ(b->segment->overlayID(), "bars_asimm");
    // The body starts on the mirror state, and the steps end on it, so each update has a real
    // change to notice and the way back is covered too.
    const std::pair<int, const char*> steps[] = {
        {Mirror::BACK_BLACK, "half_segment"}, {Mirror::BACK_TRANSPARENT, "tris"}, {Mirror::BACK_MIRROR, "bars_asimm"}};
    for (const auto& [state, frame] : steps) {
        m.backState = state;
        b->update();
        EXPECT_EQ(b->segment->overlayID(), frame);
        ASSERT_TRUE(b->segment->overlay);
        // The id is what was asked for and the texture name is what is drawn; both must follow the
        // state.
        EXPECT_EQ(b->segment->overlay->texture()->name, frame);
    }
}

TEST_F(BodyTest, OneWayAbsorberUsesTheHalfFrames) {
    SegmentBlackBody s(0, 0, 40, 0, true);
    auto b = bodyOf<SegmentBlackBodyBody>(s);
    EXPECT_EQ(b->segment->bodyID(), "half_segment");
    EXPECT_EQ(b->segment->tipID(), "half_tip");
    // The flag is set straight on the field with no setter call, so update itself has to compare
    // it with what it last drew.
    s.oneway = false;
    b->update();
    EXPECT_EQ(b->segment->bodyID(), "segment");
    EXPECT_EQ(b->segment->tipID(), "tip");
}

TEST_F(BodyTest, StabiliserHasItsOverlay) {
    Stabilisator s(0, 0, 40, 0);
    auto b = bodyOf<StabilisatorBody>(s);
    EXPECT_EQ(b->segment->overlayID(), "stabilizer");
}

TEST_F(BodyTest, LuminophoreAndFilterTintsPerColour) {
    Luminophore l(0, 0, 40, 0, Space::RED);
    auto b = bodyOf<LuminophoreBody>(l);
    // Filter and tint are one object, so a new matrix in tint reaches the segment without being
    // assigned again.
    EXPECT_EQ(b->segment->filter, b->tint);
    EXPECT_DOUBLE_EQ(b->segment->body->areaHeight(), 1.2 * T);
    EXPECT_EQ(b->segment->overlayID(), "bars_luminophore");
    // Red is the colour of the art and needs no change. The order matters: green after blue must
    // give a hue of 0.5 alone, not added to -0.7, and white after green must return to the
    // identity. An unknown colour such as 0x808080 is left untinted.
    const std::pair<std::uint32_t, ColorMatrix> cases[] = {
        {Space::RED, ColorMatrix{}},
        {Space::BLUE, matrixOf([](auto& f) { f.adjustHue(-0.7); })},
        {Space::GREEN, matrixOf([](auto& f) { f.adjustHue(0.5); })},
        {Space::WHITE, ColorMatrix{}},
        {0x808080, ColorMatrix{}},
    };
    for (const auto& [c, m] : cases) {
        l.color = c;
        b->update();
        EXPECT_EQ(b->tint->matrix, m) << std::hex << c;
    }
    ColorFilter f(0, 0, 40, 0, Space::GREEN);
    auto fb = bodyOf<ColorFilterBody>(f);
    // A colour filter shares the tints but has no overlay, which sets it apart from a luminophore.
    EXPECT_EQ(fb->segment->overlay, nullptr);
    EXPECT_EQ(fb->tint->matrix, matrixOf([](auto& m) { m.adjustHue(0.5); }));
}

TEST_F(BodyTest, EmitterIsAdditiveAndBrightenedByColour) {
    Emitter e(0, 0, 20, 0, 0, 3, Space::WHITE);
    auto b = bodyOf<EmitterBody>(e);
    EXPECT_EQ(b->blendMode, BlendMode::Add);
    // The tint sits on the whole body here, where a luminophore has it on the segment.
    EXPECT_EQ(b->filter, b->tint);
    EXPECT_DOUBLE_EQ(b->segment->body->areaHeight(), 1.2 * T);
    // White takes the saturation out before brightening. The steps multiply matrices, so swapping
    // them could give another result. A colour outside the four gets no brightening either.
    const std::pair<std::uint32_t, ColorMatrix> cases[] = {
        {Space::WHITE, matrixOf([](auto& f) { f.adjustSaturation(-1).adjustBrightness(1); })},
        {Space::RED, matrixOf([](auto& f) { f.adjustBrightness(0.5); })},
        {Space::GREEN, matrixOf([](auto& f) { f.adjustHue(0.5).adjustBrightness(0.5); })},
        {Space::BLUE, matrixOf([](auto& f) { f.adjustHue(-0.7).adjustBrightness(0.5); })},
        {0x123456, ColorMatrix{}},
    };
    for (const auto& [c, m] : cases) {
        e.color = c;
        b->update();
        EXPECT_EQ(b->tint->matrix, m) << std::hex << c;
    }
}

TEST_F(BodyTest, TintAndAnimationStayWhenOnlyTheLengthChanges) {
    Luminophore l(0, 0, 40, 0, Space::BLUE);
    auto b = bodyOf<LuminophoreBody>(l);
    const ColorMatrix before = b->tint->matrix;
    // A change of radius must reach the segment's width without resetting the blue tint.
    l.setRadius(90);
    b->update();
    EXPECT_EQ(b->tint->matrix, before);
    EXPECT_DOUBLE_EQ(b->segment->width(), 90);
}

TEST_F(BodyTest, DirectorMarksBoundTheConcentrationStretch) {
    Director d(0, 0, 50, 0.4, 1, false);
    auto b = bodyOf<DirectorBody>(d);
    // The marks exist even when the director does not concentrate; they are merely hidden, so
    // switching the flag needs no new objects.
    EXPECT_FALSE(b->emittingLine1->visible);
    EXPECT_FALSE(b->emittingLine2->visible);
    d.isConcentrator = true;
    b->update();
    EXPECT_TRUE(b->emittingLine1->visible);
    EXPECT_TRUE(b->emittingLine2->visible);
    // Width percentage 1: the marks at the two ends.
    EXPECT_DOUBLE_EQ(b->emittingLine1->x, 50);
    EXPECT_DOUBLE_EQ(b->emittingLine2->x, -50);
    // The container carries the part's angle, so the x of a mark is a distance along the segment.
    EXPECT_DOUBLE_EQ(b->linesContainer->rotation, 0.4);
    // Each mark lies at radius × percentage from the centre: 50 × 0.5 = 25 on either side.
    d.setConcentrationWidthPerc(0.5);
    b->update();
    EXPECT_DOUBLE_EQ(b->emittingLine1->x, 25);
    EXPECT_DOUBLE_EQ(b->emittingLine2->x, -25);
    // Each mark reaches 2 t to either side of the segment.
    auto* half = static_cast<DisplayImage*>(b->emittingLine1->getChildAt(0));
    EXPECT_DOUBLE_EQ(half->scaleX * 128, 2 * T);
    EXPECT_DOUBLE_EQ(half->rotation, 3 * std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(static_cast<DisplayImage*>(b->emittingLine1->getChildAt(1))->rotation, std::numbers::pi / 2);
}

TEST(ModeratorTable, EntriesByValuesBelowOneAndCurrentValue) {
    // Row n is how many of the four values lie below one, column i the current value. Below one
    // the entry is negative. The value nearest to one on each side has size 1, and each step away
    // takes off 0.25: with two below, the row reads -0.75, -1, 1, 0.75.
    const double table[5][4] = {
        {1, 0.75, 0.5, 0.25}, {-1, 1, 0.75, 0.5}, {-0.75, -1, 1, 0.75}, {-0.5, -0.75, -1, 1}, {-0.25, -0.5, -0.75, -1},
    };
    for (int n = 0; n <= 4; ++n)
        for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(ModeratorBody::animationEntry(n, i), table[n][i]) << n << "," << i;
    // The period is 1.5 times the size of the entry, whatever its sign: -0.75 gives 1.125. The
    // sign decides the direction.
    EXPECT_DOUBLE_EQ(ModeratorBody::periodFor(-0.25), 0.375);
    EXPECT_DOUBLE_EQ(ModeratorBody::periodFor(0.5), 0.75);
    EXPECT_DOUBLE_EQ(ModeratorBody::periodFor(-0.75), 1.125);
    EXPECT_DOUBLE_EQ(ModeratorBody::periodFor(1), 1.5);
}

// Sets up a moderator with four locked speeds of which one, 0.9, is below one, so the tests use
// row n = 1 of the table: -1, 1, 0.75, 0.5. The base SetUp has to run first, since it provides the
// stage whose juggler moves the lines.
class ModeratorTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        m = std::make_unique<Moderator>(0, 0, 50, 0, 0.9);
        m->parameterLocked = true;
        m->lockedParameterType = ParamType::Force;
        m->lockedParameterValues = {0.9, 1.2, 1.5, 1.8};
    }
    std::unique_ptr<Moderator> m;
};

TEST_F(ModeratorTest, SlowestValueDrawsLinesDriftingInward) {
    // Row 1, column 0 gives -1: inward, with a period of 1.5.
    m->currentValueID = 0;
    auto b = bodyOf<ModeratorBody>(*m);
    EXPECT_TRUE(b->inward);
    EXPECT_DOUBLE_EQ(b->period, 1.5);
    EXPECT_DOUBLE_EQ(b->line[0]->y, 0.4 * T);
    EXPECT_DOUBLE_EQ(b->line[2]->y, -0.4 * T);
    EXPECT_DOUBLE_EQ(b->line[0]->alpha, 0);
    advance(0.75);
    EXPECT_NEAR(b->line[0]->y, 0.2 * T, 1e-9);
    EXPECT_NEAR(b->line[2]->y, -0.2 * T, 1e-9);
    EXPECT_NEAR(b->line[0]->alpha, 1, 1e-9);
    EXPECT_DOUBLE_EQ(b->line[1]->y, 0.4 * T);  // half a period later
    EXPECT_DOUBLE_EQ(b->line[1]->alpha, 0);
    // Lines are as long as the part.
    EXPECT_DOUBLE_EQ(b->line[0]->scaleX * 128, 100);
}

TEST_F(ModeratorTest, FastestValueDrawsLinesDriftingOutwardTwiceAsFast) {
    // Index and speed are set together, as a step of the locked parameter would leave them. Column
    // 3 gives 0.5, so the period is 0.5 × 1.5 = 0.75.
    m->currentValueID = 3;
    m->speed = 1.8;
    auto b = bodyOf<ModeratorBody>(*m);
    EXPECT_FALSE(b->inward);
    EXPECT_DOUBLE_EQ(b->period, 0.75);
    EXPECT_DOUBLE_EQ(b->line[0]->y, 0);
    advance(0.375);
    EXPECT_NEAR(b->line[0]->y, 0.2 * T, 1e-9);
    EXPECT_NEAR(b->line[3]->y, 0, 1e-9);
    advance(0.375);
    EXPECT_NEAR(b->line[3]->y, -0.2 * T, 1e-9);
}

TEST_F(ModeratorTest, SteppingTheSpeedRestartsTheAnimationButTheLengthDoesNot) {
    auto b = bodyOf<ModeratorBody>(*m);
    advance(0.3);
    const double y = b->line[0]->y;
    m->setRadius(80);
    b->update();
    // No time passes between the two readings, so an exact match shows that the running animation
    // was kept; a restart would put the line back at its starting place.
    EXPECT_DOUBLE_EQ(b->line[0]->y, y);
    m->currentValueID = 3;
    m->speed = 1.8;
    b->update();
    EXPECT_FALSE(b->inward);
    // The new animation runs outward and so begins at the centre, at once and without an advance.
    EXPECT_DOUBLE_EQ(b->line[0]->y, 0);
}

TEST_F(ModeratorTest, UnlockedModeratorShowsItsOwnSpeed) {
    // With no locked values there is no row to look up. The part's own speed against one gives the
    // sign, and the size is 1.
    Moderator fast(0, 0, 50, 0, 1.5), slow(0, 0, 50, 0, 0.5);
    EXPECT_DOUBLE_EQ(ModeratorBody::animationEntryFor(fast), 1);
    EXPECT_DOUBLE_EQ(ModeratorBody::animationEntryFor(slow), -1);
}

TEST_F(ModeratorTest, DestroyStopsTheLines) {
    auto b = bodyOf<ModeratorBody>(*m);
    const auto running = stage->juggler.size();
    b->destroy();
    // The short advance lets the juggler drop entries that were merely marked as finished before
    // they are counted.
    advance(0.01);
    EXPECT_LE(stage->juggler.size(), running - 8);
}

}  // namespace
}  // namespace lumora::testing
