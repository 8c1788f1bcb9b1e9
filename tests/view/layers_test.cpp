// The three play-field layers: photon images that live and die with their
// photons, the part-drawing and handle layers with their fades and stacking.
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "view/bodies/abstract_body.h"
#include "view/colour_symbols.h"
#include "view_fixture.h"

namespace lumora::testing {
namespace {

class PhotonLayerTest : public ViewFixture {
protected:
    void SetUp() override {
        // The base set-up runs first because space and root are used right after it.
        ViewFixture::SetUp();
        layer = std::make_shared<SpaceRenderer>(space.get());
        root->addChild(layer);  // first attachment: textures looked up
        space->setPhotonLayer(layer.get());
    }
    void TearDown() override {
        // The space holds a plain pointer to the layer, so it is unhooked before the layer is
        // released and before the base tears the space down.
        space->setPhotonLayer(nullptr);
        layer.reset();
        ViewFixture::TearDown();
    }
    // Takes speed before angle, the reverse of createPhoton, so that most tests can name a colour
    // and a speed and leave the angle at 0.
    Photon& photon(std::uint32_t c, double s = 2, double a = 0) {
        Photon& p = space->createPhoton(100, 100, a, s, c);
        space->addPhoton(p);
        return p;
    }
    // The cast is unchecked and the result is dereferenced, so call this only for a photon that
    // has an image at the moment.
    static PhotonSprite& spriteOf(Photon& p) { return *static_cast<PhotonSprite*>(p.sprite); }
    std::shared_ptr<SpaceRenderer> layer;
};

TEST_F(PhotonLayerTest, LayerIsAdditiveAndIgnoresTouches) {
    EXPECT_EQ(layer->blendMode, BlendMode::Add);
    EXPECT_FALSE(layer->touchable);
    ASSERT_TRUE(layer->blackField);
    // One coat of black at 0.07 leaves 0.93 of what lay beneath, the factor the Trail test expects
    // from a single paint.
    EXPECT_DOUBLE_EQ(layer->blackField->alpha, 0.07);
    EXPECT_EQ(layer->blackField->color, 0x000000u);
}

TEST_F(PhotonLayerTest, TextureByColourAnythingElseIsWhite) {
    // Colours are matched by exact value: 0xFF0000 is a red, but not Space::RED, and so gets the
    // white image. cachedColor still keeps the photon's own value, not the white that is shown.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {Space::RED, "red"}, {Space::GREEN, "green"}, {Space::BLUE, "blue"},
        {Space::WHITE, "white"}, {0x123456, "white"}, {0xFF0000, "white"},
    };
    for (const auto& [c, frame] : cases) {
        Photon& p = photon(c);
        ASSERT_NE(spriteOf(p).texture(), nullptr);
        EXPECT_EQ(spriteOf(p).texture()->name, frame) << std::hex << c;
        EXPECT_EQ(spriteOf(p).cachedColor, c);
        EXPECT_EQ(spriteOf(p).blendMode, BlendMode::Add);
    }
}

// Under the colour symbols each colour's beam draws its own pattern along its
// way (share of the period painted): red and white solid, green dashed, blue
// dotted; without them every photon paints.
TEST_F(PhotonLayerTest, UnderTheSymbolsBeamsOfEachColourDrawTheirOwnPattern) {
    struct Row {
        std::uint32_t colour;
        double share;
    };
    const Row rows[] = {{Space::RED, 1}, {Space::WHITE, 1}, {Space::GREEN, 0.5}, {Space::BLUE, 0.18}};
    const double speed = 6, period = PhotonSprite::DASH_PERIOD_PER_SPEED * (speed + 2);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.colour);
        Photon& p = photon(row.colour, speed);
        int painted = 0, shown = 0;
        const int steps = 400;
        for (int i = 0; i < steps; ++i) {
            // The loop stops one step short of the end, so the 400 samples cover three whole
            // periods and no phase counts twice. A share of 0.18 means about 72 painted samples,
            // and the tolerance of 0.02 allows 8 either way.
            p.x = 100 + period * 3 * i / steps;  // three periods along +x
            // The switch is flipped on and off again at each position, so both ways of drawing see
            // the same photon. Ending on false also leaves the static switch off for later tests.
            ColourSymbols::on = true;
            layer->update();
            painted += spriteOf(p).visible ? 1 : 0;
            ColourSymbols::on = false;
            layer->update();
            shown += spriteOf(p).visible ? 1 : 0;
        }
        EXPECT_NEAR(double(painted) / steps, row.share, 0.02);
        EXPECT_EQ(shown, steps);
        // Removes this row's photon so that the next row measures its own beam alone.
        p.destroy(*space);
        space->clearRemovePhotonsList();
    }
}

TEST_F(PhotonLayerTest, ImageLivesExactlyAsLongAsItsPhoton) {
    Photon& a = photon(Space::RED);
    Photon& b = photon(Space::GREEN);
    Photon& c = photon(Space::BLUE);
    EXPECT_EQ(layer->numPhotonSprites(), 3u);
    ASSERT_NE(b.sprite, nullptr);
    b.destroy(*space);
    space->clearRemovePhotonsList();
    EXPECT_EQ(layer->numPhotonSprites(), 2u);
    layer->update();
    // Creation order is kept.
    ASSERT_EQ(layer->photonSprites.size(), 2u);
    // a and c are references taken before b was removed, so this also relies on the space not
    // moving the remaining photons when one leaves.
    EXPECT_EQ(layer->photonSprites[0]->target, &a);
    EXPECT_EQ(layer->photonSprites[1]->target, &c);
    // A photon made after the removal (its memory may be b's) gets a fresh image on top.
    Photon& d = photon(Space::WHITE);
    layer->update();
    ASSERT_EQ(layer->photonSprites.size(), 3u);
    EXPECT_EQ(layer->photonSprites[2]->target, &d);
    EXPECT_EQ(layer->photonSprites[2]->texture()->name, "white");
}

TEST_F(PhotonLayerTest, ReusedImageIsLikeAFreshOne) {
    // A fast red photon leaves an image with its texture, rotation and stretch...
    Photon& a = photon(Space::RED, 6, 0.5);
    layer->update();
    // Kept for its address alone: the comparison below proves that b got this very image and not a
    // new one.
    PhotonSprite* used = &spriteOf(a);
    a.destroy(*space);
    space->clearRemovePhotonsList();
    // ...which the next photon gets back, set up as for a new one.
    Photon& b = photon(Space::WHITE, 2, 0);
    b.x = 40;
    b.y = 50;
    // Has to be made after b, because the returned image goes to the first photon created after
    // the removal. fresh is then the yardstick for how an image should be set up.
    Photon& fresh = photon(Space::WHITE, 2, 0);
    ASSERT_EQ(&spriteOf(b), used);
    PhotonSprite& s = spriteOf(b);
    PhotonSprite& f = spriteOf(fresh);
    EXPECT_EQ(s.target, &b);
    EXPECT_EQ(s.texture()->name, f.texture()->name);
    EXPECT_EQ(s.cachedColor, Space::WHITE);
    // The first photon had angle 0.5 and speed 6, this one has 0 and 2, so a rotation or stretch
    // left over from it would show up here.
    EXPECT_DOUBLE_EQ(s.rotation, f.rotation);
    EXPECT_DOUBLE_EQ(s.scaleX, f.scaleX);
    EXPECT_DOUBLE_EQ(s.pivotX, f.pivotX);
    EXPECT_DOUBLE_EQ(s.pivotY, f.pivotY);
    EXPECT_DOUBLE_EQ(s.x, 100);  // placed where b was made
    layer->update();
    EXPECT_DOUBLE_EQ(s.x, 40);
    EXPECT_DOUBLE_EQ(s.y, 50);
    EXPECT_EQ(layer->numPhotonSprites(), 2u);
}

TEST_F(PhotonLayerTest, RemovingAPhotonWithoutImageChangesNothing) {
    Photon& p = photon(Space::RED);
    layer->removePhotonSprite(p);
    EXPECT_EQ(p.sprite, nullptr);
    // The photon no longer has an image, so this call has to leave both the photon and the count
    // alone.
    layer->removePhotonSprite(p);
    EXPECT_EQ(layer->numPhotonSprites(), 0u);
}

TEST_F(PhotonLayerTest, ImageFollowsPositionDirectionAndSpeed) {
    Photon& p = photon(Space::RED, 6, 0.5);
    p.x = 321;
    p.y = 123;
    layer->update();
    PhotonSprite& s = spriteOf(p);
    EXPECT_DOUBLE_EQ(s.x, 321);
    EXPECT_DOUBLE_EQ(s.y, 123);
    EXPECT_DOUBLE_EQ(s.rotation, p.a);
    EXPECT_DOUBLE_EQ(s.scaleX, 4);  // four frames long at speed 6
    EXPECT_DOUBLE_EQ(s.scaleY, 1);
    EXPECT_DOUBLE_EQ(s.pivotX, 16);
    EXPECT_DOUBLE_EQ(s.pivotY, 16);
    p.setS(2);
    layer->update();
    // The stretch is not proportional to speed: 6 gives 4 and 2 gives 2. Both fit (speed + 2) / 2.
    EXPECT_DOUBLE_EQ(s.scaleX, 2);
}

TEST_F(PhotonLayerTest, ColourChangeShowsFromTheNextUpdate) {
    Photon& p = photon(Space::WHITE);
    p.c = Space::GREEN;  // a colour filter turned it
    // Writing the photon's colour does not touch the image; texture and cachedColor change
    // together in the layer's next update.
    EXPECT_EQ(spriteOf(p).texture()->name, "white");
    layer->update();
    EXPECT_EQ(spriteOf(p).texture()->name, "green");
    EXPECT_EQ(spriteOf(p).cachedColor, Space::GREEN);
}

TEST_F(PhotonLayerTest, SpaceStepPaintsOnceAndTheRootPaintsAgain) {
    const auto before = layer->paints();
    // The space reaches the layer through the pointer set in SetUp, which accounts for one of the
    // two paints; the direct update below is the other.
    space->update();
    layer->update();
    EXPECT_EQ(layer->paints(), before + 2);
}

TEST_F(PhotonLayerTest, DestroyedLayerLeavesTheSpaceWithoutDanglingHooks) {
    Photon& p = photon(Space::RED);
    // The parent shares ownership, so without this the reset below would drop one reference and
    // the layer would live on.
    root->removeChild(layer.get());
    layer.reset();
    EXPECT_EQ(p.sprite, nullptr);
    space->update();  // must not reach the dead layer
}

TEST(Trail, FadesToPoint93PowerN) {
    EXPECT_DOUBLE_EQ(SpaceRenderer::trailLeft(0), 1);
    EXPECT_NEAR(SpaceRenderer::trailLeft(1), 0.93, 1e-12);
    // 0.93 to the tenth power is about 0.484. With two paints to a frame, as counted above, ten
    // paints take five frames.
    EXPECT_NEAR(SpaceRenderer::trailLeft(10), 0.484, 0.001);  // about half after 5 frames
}

// ---------------------------------------------------------------------------

class PartLayersTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        screen = std::make_shared<Sprite>();
        root->addChild(screen);
        optics = std::make_shared<Optics>(space.get());
        handles = std::make_shared<Controllers>(space.get());
        screen->addChild(optics);
        screen->addChild(handles);
        // Added after both layers, so they start out below it and a test can see show() lift a
        // layer over it.
        top = std::make_shared<Sprite>();  // stands for the top bar
        screen->addChild(top);
    }
    void TearDown() override {
        // The factories are static and hold lambdas that capture a test's locals by reference.
        // Left in place, they would be called by the next test after those locals are gone.
        Controllers::handleFactory = nullptr;
        Controllers::draggingAreaFactory = nullptr;
        optics.reset();
        handles.reset();
        ViewFixture::TearDown();
    }
    // The order matters: tests compare indices in the layers with this order of insertion.
    void addParts() {
        space->add(std::make_unique<Mirror>(100, 100, 40, 0));
        space->add(std::make_unique<Receiver>(300, 300, 30, Space::RED));
        space->add(std::make_unique<Lens>(500, 200, 50, 0.3, 0.5));
    }
    std::shared_ptr<Sprite> screen, top;
    std::shared_ptr<Optics> optics;
    std::shared_ptr<Controllers> handles;
};

TEST_F(PartLayersTest, LayersOfAnotherSpaceShowOnlyItsParts) {
    addParts();
    Space other(random);
    other.init(1024, 768);
    other.add(std::make_unique<Mirror>(200, 200, 40, 0));
    auto otherOptics = std::make_shared<Optics>(&other);
    auto otherHandles = std::make_shared<Controllers>(&other);
    screen->addChild(otherOptics);
    screen->addChild(otherHandles);
    optics->focus();
    handles->focus();
    otherOptics->focus();
    otherHandles->focus();
    EXPECT_EQ(optics->optics.size(), 3u);
    EXPECT_EQ(handles->controllers.size(), 3u);
    ASSERT_EQ(otherOptics->optics.size(), 1u);
    ASSERT_EQ(otherHandles->controllers.size(), 1u);
    EXPECT_EQ(otherOptics->optics[0]->part, other.optics[0]);
    EXPECT_NE(otherHandles->draggingArea(), handles->draggingArea());
    // The screen shares ownership of these layers and outlives the local space, so they are taken
    // off while the space they point to still exists.
    otherOptics->removeFromParent(true);
    otherHandles->removeFromParent(true);
}

TEST_F(PartLayersTest, FocusOnAnEmptySpaceLeavesOnlyTheDraggingArea) {
    optics->focus();
    handles->focus();
    EXPECT_TRUE(optics->optics.empty());
    EXPECT_TRUE(handles->controllers.empty());
    // The dragging area is a child of the layer but not an entry in controllers, so the child
    // count is one more than the number of parts.
    ASSERT_EQ(handles->numChildren(), 1u);
    EXPECT_EQ(handles->getChildAt(0), handles->draggingArea().get());
    EXPECT_FALSE(optics->touchable);
}

TEST_F(PartLayersTest, FocusBuildsOneBodyAndOneHandleSetPerPartInOrder) {
    addParts();
    std::vector<AbstractOpt*> asked;
    Controllers::handleFactory = [&](AbstractOpt& part, Controllers&) {
        asked.push_back(&part);
        return std::make_shared<HandleSet>();
    };
    optics->focus();
    handles->focus();
    ASSERT_EQ(optics->optics.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(optics->optics[i]->part, space->optics[i]);
        EXPECT_EQ(optics->getChildIndex(optics->optics[i].get()), int(i));  // later parts on top
    }
    // Checked before the second focus, which builds the handles anew and would add further entries
    // to the list.
    EXPECT_EQ(asked, space->optics);
    ASSERT_EQ(handles->controllers.size(), 3u);
    EXPECT_EQ(handles->getChildAt(0), handles->draggingArea().get());
    // Handle sets sit one place higher than their part's index because the dragging area takes
    // place 0.
    EXPECT_EQ(handles->getChildIndex(handles->controllers[2].get()), 3);
    // Focusing again rebuilds rather than adds.
    optics->focus();
    handles->focus();
    EXPECT_EQ(optics->optics.size(), 3u);
    EXPECT_EQ(optics->numChildren(), 3u);
    EXPECT_EQ(handles->numChildren(), 4u);
}

TEST_F(PartLayersTest, ResetDestroysLastFirstAndKeepsTheDraggingArea) {
    addParts();
    std::vector<int> destroyed;
    // Writes its id to the log when destroyed, then lets the base do its work. The log is held by
    // reference, so the vector has to outlive the probes' last destroy call.
    struct Probe : HandleSet {
        Probe(std::vector<int>& log, int id) : log(log), id(id) {}
        void destroy() override {
            log.push_back(id);
            HandleSet::destroy();
        }
        std::vector<int>& log;
        int id;
    };
    int next = 0;
    // Ids are handed out in building order, 0, 1, 2, so a log of 2, 1, 0 proves that the last one
    // built goes first.
    Controllers::handleFactory = [&](AbstractOpt&, Controllers&) { return std::make_shared<Probe>(destroyed, next++); };
    handles->focus();
    optics->focus();
    // A shared copy keeps the body alive through the reset, so that its parent can still be read
    // afterwards.
    auto first = optics->optics[0];
    handles->reset();
    optics->reset();
    EXPECT_EQ(destroyed, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(optics->numChildren(), 0u);
    EXPECT_EQ(handles->numChildren(), 1u);
}

TEST_F(PartLayersTest, DraggingAreaFromTheFactoryIsTheFirstChild) {
    auto area = std::make_shared<Sprite>();
    Controllers::draggingAreaFactory = [&] { return area; };
    // The layer from SetUp was built before the factory was set and already has its own area, so a
    // new one is made to see the factory used.
    screen->removeChild(handles.get());
    handles.reset();
    handles = std::make_shared<Controllers>(space.get());
    screen->addChild(handles);
    EXPECT_EQ(handles->draggingArea(), area);
    EXPECT_EQ(handles->getChildAt(0), area.get());
}

TEST_F(PartLayersTest, ShowPutsTheLayerOnTopAndFadesIn) {
    optics->alpha = 0;
    optics->show();
    EXPECT_EQ(screen->getChildIndex(optics.get()), int(screen->numChildren()) - 1);
    advance(0.25);
    // Half way after 0.25 s, so the fade in lasts 0.5 s. The next 0.3 s overshoots the end, where
    // alpha has to stop at exactly 1.
    EXPECT_NEAR(optics->alpha, 0.5, 1e-9);
    advance(0.3);
    EXPECT_DOUBLE_EQ(optics->alpha, 1);
}

TEST_F(PartLayersTest, OpticsHideFadesOutThenLeaves) {
    optics->hide();
    advance(0.2);
    // The fade out is shorter, 0.4 s: half is gone after 0.2 s. The layer stays attached until the
    // end, as a detached one could not be seen fading.
    EXPECT_NEAR(optics->alpha, 0.5, 1e-9);
    EXPECT_EQ(optics->parent(), screen.get());
    advance(0.25);
    EXPECT_DOUBLE_EQ(optics->alpha, 0);
    EXPECT_EQ(optics->parent(), nullptr);
    optics->show();  // back where it was first attached
    EXPECT_EQ(optics->parent(), screen.get());
}

TEST_F(PartLayersTest, HideThenShowWithinTheFadeComesBackFromWhereItStood) {
    optics->hide();
    handles->hide();
    EXPECT_EQ(handles->parent(), nullptr);  // handles vanish at once
    advance(0.2);
    EXPECT_NEAR(handles->alpha, 0.5, 1e-9);  // the fade runs on the detached layer
    optics->show();
    handles->show();
    EXPECT_EQ(handles->parent(), screen.get());
    EXPECT_NEAR(optics->alpha, 0.5, 1e-9);
    advance(0.25);
    // The new fade starts from 0.5 and spreads the remaining half over the full 0.5 s, so 0.25 s
    // adds 0.25. A fade at constant speed would already have reached 1.
    EXPECT_NEAR(optics->alpha, 0.75, 1e-9);
    EXPECT_NEAR(handles->alpha, 0.75, 1e-9);
    advance(0.5);
    EXPECT_EQ(optics->parent(), screen.get());  // the cancelled hide never detaches it
    EXPECT_DOUBLE_EQ(optics->alpha, 1);
}

TEST_F(PartLayersTest, HandlesComeAboveTheTutorialOverlayWhichComesAboveTheParts) {
    auto tutorial = std::make_shared<Sprite>();
    // Put at the very bottom on purpose, so that the order checked below has to come from the
    // focus calls.
    screen->addChildAt(tutorial, 0);
    handles->tutorialOverlay = tutorial;
    optics->focus();
    handles->focus();
    // The bar is already a child; adding it again moves it to the end, above the handles that
    // focus has just raised.
    screen->addChild(top);  // the top bar shows last
    const int parts = screen->getChildIndex(optics.get());
    const int tut = screen->getChildIndex(tutorial.get());
    const int hand = screen->getChildIndex(handles.get());
    EXPECT_LT(parts, tut);
    EXPECT_LT(tut, hand);
    EXPECT_LT(hand, screen->getChildIndex(top.get()));
}

TEST_F(PartLayersTest, SolveAsksTheHandleLayerToRebuild) {
    addParts();
    int built = 0;
    Controllers::handleFactory = [&](AbstractOpt&, Controllers&) {
        ++built;
        return std::make_shared<HandleSet>();
    };
    // handles->focus() is not called in this test, so the three builds counted below can come from
    // solve() alone.
    space->setControllersFocus(handles.get());
    space->solve();
    EXPECT_EQ(built, 3);
    // The space keeps a plain pointer, which has to go before TearDown releases the layer.
    space->setControllersFocus(nullptr);
}

}  // namespace
}  // namespace lumora::testing
