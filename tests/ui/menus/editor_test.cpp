// The level editor: its document (edits, locks, history, the free copy the
// field shows), the shipped levels through it, and the screen on a stage.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <fstream>
#include <numbers>
#include <sstream>

#include "game/level_loader.h"
#include "game/optics/abstract_segm_opt.h"
#include "game/space.h"
#include "managers/language.h"
#include "screen_test.h"
#include "ui/editor/level_doc.h"
#include "ui/editor/level_editor.h"
#include "ui/editor/my_levels.h"
#include "ui/editor/palette.h"
#include "ui/key_control.h"
#include "ui/level_packs_list.h"
#include "ui/title_menu.h"
#include "ui/ui_button.h"
#include "ui/top_menu_gameplay.h"
#include "view/controllers.h"
#include "view/controllers/optic_controller.h"

namespace lumora::test {
namespace {

using nlohmann::json;

// Exercises the level editor in three settings: the document alone, the document loaded into a
// Space, and the whole screen on a stage. The document tests edit a LevelDoc, then read a part's
// JSON back or load the result into this struct's space, which is fixed at 1024 by 768 and reset
// on destruction. The screen fixtures skip when the art is not built; otherwise they build the UI
// and run a frame before the test body. Their tests drive the editor by taps, keys or direct
// calls, then compare its document with the optics and controllers on the field. OwnLevels also
// keeps saved levels in a vector, so saving, listing and trying can be followed from end to end.
struct Field {
    Xoshiro256 rng{3};
    Space space{rng};
    Field() { space.init(1024, 768); }
    ~Field() { space.reset(); }
};

// Returns a copy, so a caller may change the entry without touching the palette. An unknown label
// records a failure that does not stop the test, and the caller goes on with a null value.
json entryOf(const std::string& label) {
    for (const PaletteItem& item : paletteItems())
        if (item.label == label) return item.entry;
    ADD_FAILURE() << "no palette item " << label;
    return {};
}

// A file that cannot be opened gives an empty string, not an error here; parsing that string as
// JSON then throws.
std::string readLevel(int id) {
    std::ifstream in(std::string(LUMORA_TEST_LEVELS_DIR) + "/levels/level" + std::to_string(id) + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LevelDoc, EveryPaletteItemLoadsAndEveryKindIsOffered) {
    Field f;
    std::set<std::string> kinds;
    for (const PaletteItem& item : paletteItems()) {
        LevelDoc doc;
        doc.add(item.entry);
        // All items load into the same space, so finding exactly one optic each time also shows
        // that a load replaces what the previous one left.
        ASSERT_NO_THROW(LevelLoader::loadFromObject(f.space, doc.editable())) << item.label;
        ASSERT_EQ(f.space.optics.size(), 1u) << item.label;
        kinds.insert(item.entry["partClassName"].get<std::string>());
    }
    // The set counts two items of one kind once, so this is the number of kinds, not of palette
    // entries. Offering a further kind means raising it.
    EXPECT_EQ(kinds.size(), 14u);
}

TEST(LevelDoc, FieldStepsStayInRangeAndCycle) {
    struct Case {
        const char* item;
        const char* key;
        int dir, times;
        json expected;
    };
    // Each row starts from a fresh palette entry, so the expected value depends on the entry's own
    // start. The emitter's flux starts at 2: one step up gives 3, while five steps down stop at 1.
    // The breakable flag flips on each step, so two steps bring it back to false.
    const Case cases[] = {
        {"EDITOR_KIND_Emitter", "flux", +1, 1, 3},
        {"EDITOR_KIND_Emitter", "flux", -1, 5, 1},  // never below one photon
        {"EDITOR_KIND_Emitter", "color", +1, 1, Space::RED},  // WHITE wraps round to RED
        {"EDITOR_KIND_Emitter", "color", -1, 1, Space::BLUE},
        {"EDITOR_KIND_Mirror", "backState", +1, 5, 3},
        {"EDITOR_KIND_Magnet", "force", +1, 20, 1.0},
        {"EDITOR_KIND_Receiver", "breakable", +1, 1, true},
        {"EDITOR_KIND_Receiver", "breakable", +1, 2, false},
        {"EDITOR_KIND_Lens", "ior", +1, 3, 0.65},  // no float noise after steps
    };
    for (const Case& c : cases) {
        LevelDoc doc;
        doc.add(entryOf(c.item));
        for (int k = 0; k < c.times; ++k) doc.stepField(0, c.key, c.dir);
        // The comparison is exact, so stepping has to round its result; plain repeated addition
        // could miss 0.65 in the last digits.
        EXPECT_EQ(doc.part(0)[c.key], c.expected) << c.item << " " << c.key;
    }
}

TEST(LevelDoc, FieldsAreThePartsOwnValues) {
    LevelDoc doc;
    doc.add(entryOf("EDITOR_KIND_Emitter"));
    Field f;
    // The lock is set first so that the part holds lock keys too; the check below then shows that
    // fields() leaves them out.
    doc.setLocked(0, EditorLock::Rotation, true, f.space);
    const std::vector<std::string> fields = doc.fields(0);
    EXPECT_EQ(std::set<std::string>(fields.begin(), fields.end()),
              (std::set<std::string>{"spread", "speed", "color", "flux"}));
}

TEST(LevelDoc, UndoAndRedoWalkTheHistory) {
    LevelDoc doc;
    // The history is walked from end to end: adding and stepping make two steps, two undos lead
    // back to the empty document, and a third has nothing to take and returns false. Redo mirrors
    // this.
    EXPECT_FALSE(doc.canUndo());
    doc.add(entryOf("EDITOR_KIND_Mirror"));
    doc.stepField(0, "backState", +1);
    EXPECT_EQ(doc.part(0)["backState"], 2);
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.part(0)["backState"], 1);
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.size(), 0u);
    EXPECT_FALSE(doc.undo());
    ASSERT_TRUE(doc.redo());
    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(doc.part(0)["backState"], 2);
    EXPECT_FALSE(doc.redo());
    // A new edit after an undo drops what could have been redone.
    doc.undo();
    doc.stepField(0, "backState", +1);
    EXPECT_FALSE(doc.canRedo());
    // An edit that changes nothing is no step.
    const std::size_t depth = doc.undoDepth();
    // Writing the value already held returns false and adds nothing to the history, so a caller
    // can use the result to tell whether anything changed.
    EXPECT_FALSE(doc.set(0, "backState", doc.part(0)["backState"]));
    EXPECT_EQ(doc.undoDepth(), depth);
}

TEST(LevelDoc, HistoryIsBounded) {
    LevelDoc doc;
    doc.add(entryOf("EDITOR_KIND_Emitter"));
    // The speed differs on each pass because setting an equal value is no step. With 50 edits
    // beyond the limit, the depth must stop at MAX_HISTORY.
    for (std::size_t k = 0; k < LevelDoc::MAX_HISTORY + 50; ++k) doc.set(0, "speed", double(k));
    EXPECT_EQ(doc.undoDepth(), LevelDoc::MAX_HISTORY);
}

TEST(LevelDoc, LocksLoadAsTheLevelWillPlay) {
    Field f;
    LevelDoc doc;
    json e = entryOf("EDITOR_KIND_Mirror");
    // Away from the middle of the field, a circle centred on some default place instead of on this
    // part would be noticed.
    e["x"] = 0.25;
    e["y"] = 0.75;
    doc.add(e);
    for (EditorLock lock : {EditorLock::Position, EditorLock::Rotation, EditorLock::Size, EditorLock::Parameter})
        ASSERT_TRUE(doc.setLocked(0, lock, true, f.space));
    LevelLoader::loadFromObject(f.space, doc.level());
    const AbstractOpt& p = *f.space.optics.front();
    EXPECT_TRUE(p.positionLocked && p.rotationLocked && p.diameterLocked && p.parameterLocked);
    // The circle is centred on the part's solved place.
    EXPECT_NEAR(p.lockedPositionCenter.x, p.x, 1);
    EXPECT_NEAR(p.lockedPositionCenter.y, p.y, 1);
    // The solved size lies inside the size range.
    EXPECT_LE(p.lockedMinDiameter * f.space.diag * 0.25, p.radius);
    // The limits are stored as fractions of the field's diagonal measure; diag * 0.25 turns such a
    // diameter into a radius that can be compared with the part's. Together with the line above,
    // this brackets the solved radius.
    EXPECT_GE(p.lockedMaxDiameter * f.space.diag * 0.25, p.radius);
    EXPECT_EQ(p.lockedParameterType, ParamType::OnewayBlackBack);
    // Off again: no lock key is left behind.
    for (EditorLock lock : {EditorLock::Position, EditorLock::Rotation, EditorLock::Size, EditorLock::Parameter})
        doc.setLocked(0, lock, false, f.space);
    // Comparing the whole entry means that unlocking must remove every key that locking added. A
    // key left behind with the value false would fail here.
    EXPECT_EQ(doc.part(0), e);
}

TEST(LevelDoc, RoundPartsTakeNoRotationLock) {
    Field f;
    LevelDoc doc;
    doc.add(entryOf("EDITOR_KIND_Magnet"));
    // The refusal is reported by the return value and leaves the lock off, so callers can tell a
    // refused lock from one that was set.
    EXPECT_FALSE(doc.setLocked(0, EditorLock::Rotation, true, f.space));
    EXPECT_FALSE(doc.locked(0, EditorLock::Rotation));
}

TEST(LevelDoc, ParameterTypesAreThoseTheLoaderTakes) {
    struct Case {
        const char* kind;
        std::vector<std::string> types;
    };
    // An empty list means that the kind has no parameter to lock, as with RoundBlackBody.
    const Case cases[] = {
        {"RoundBlackBody", {}},
        {"Mirror", {"UI_OnewayBlackBack"}},
        {"SegmentBlackBody", {"UI_BackBlack"}},
        {"Magnet", {"UI_Force"}},
    };
    // Contents and order must both match here, while the emitter below is only searched for two of
    // its types, so its list may hold others.
    for (const Case& c : cases) EXPECT_EQ(LevelDoc::parameterTypes(c.kind), c.types) << c.kind;
    // An emitter's flux, colour and width can all be locked.
    const auto emitter = LevelDoc::parameterTypes("Emitter");
    for (const char* t : {"UI_Flux", "UI_ColorPicker4"})
        EXPECT_NE(std::find(emitter.begin(), emitter.end(), t), emitter.end()) << t;
}

TEST(LevelDoc, NumericParameterLockStartsAtTheSolvedValue) {
    Field f;
    LevelDoc doc;
    doc.add(entryOf("EDITOR_KIND_Magnet"));
    ASSERT_TRUE(doc.setLocked(0, EditorLock::Parameter, true, f.space));
    // 0.5 is the force the palette's magnet comes with. The range opens at that value and extends
    // above it, so the solution lies inside the range from the start.
    EXPECT_EQ(doc.part(0)["lockedParameterMin"], 0.5);
    EXPECT_GT(doc.part(0)["lockedParameterMax"].get<double>(), 0.5);
}

TEST(LevelDoc, SizeRangeNeverTurnsInsideOut) {
    Field f;
    LevelDoc doc;
    doc.add(entryOf("EDITOR_KIND_Lens"));
    doc.setLocked(0, EditorLock::Size, true, f.space);
    // Two hundred steps up would carry the minimum past the maximum if nothing held it back. Both
    // limits are stored as strings, hence the stod calls below.
    for (int k = 0; k < 200; ++k) doc.stepLockField(0, "minDiameter", +1);
    EXPECT_LE(std::stod(doc.part(0)["minDiameter"].get<std::string>()),
              std::stod(doc.part(0)["maxDiameter"].get<std::string>()));
}

TEST(LevelDoc, EditableFreesEveryPartAndKeepsTheSolvedLayout) {
    Field f;
    LevelDoc doc(json::parse(readLevel(40)));
    // editable() builds a separate description for the field to show. The closing comparison with
    // the file would fail if freeing the parts changed the document.
    LevelLoader::loadFromObject(f.space, doc.editable());
    for (const AbstractOpt* p : f.space.optics) {
        // In this format a locked flag marks something the player gets a handle for. A part that
        // is free to move therefore has its position lock set, and a clear parameter flag means no
        // parameter handle.
        EXPECT_TRUE(p->positionLocked);
        EXPECT_FALSE(p->parameterLocked);
        // Only segments have an angle to turn; round parts take no rotation lock, so asking for
        // one here would fail on them.
        if (p->asSegment()) {
            EXPECT_TRUE(p->rotationLocked);
            EXPECT_GE(p->lockedMaxDeltaRotation, 1);
        }
    }
    // The document itself still holds the level's own locks.
    EXPECT_EQ(doc.level(), json::parse(readLevel(40)));
}

TEST(LevelDoc, GeometryFromTheFieldIsOneStep) {
    Field f;
    LevelDoc doc;
    doc.add(entryOf("EDITOR_KIND_Mirror"));
    LevelLoader::loadFromObject(f.space, doc.editable());
    AbstractOpt& p = *f.space.optics.front();
    // The live part is moved directly, as a handle would do it: 256 on a field 1024 wide is stored
    // as 0.25.
    p.setX(256);
    p.asSegment()->setAngle(1);
    const std::size_t depth = doc.undoDepth();
    // Position and angle have both changed, yet they are taken in one call and make one undo step.
    // The second call further down finds the document already up to date and returns false.
    ASSERT_TRUE(doc.takeGeometry(0, f.space, 0));
    EXPECT_EQ(doc.undoDepth(), depth + 1);
    EXPECT_DOUBLE_EQ(doc.part(0)["x"].get<double>(), 0.25);
    EXPECT_DOUBLE_EQ(doc.part(0)["angle"].get<double>(), 1);
    EXPECT_FALSE(doc.takeGeometry(0, f.space, 0));
}

TEST(LevelDoc, SnapsToGridAndFifteenDegrees) {
    // Rounds to the nearest multiple: 0.51 / 0.05 is 10.2, which goes to 10 and gives 0.5; 0.526 /
    // 0.05 is 10.52, which goes to 11 and gives 0.55.
    EXPECT_DOUBLE_EQ(LevelDoc::snapToGrid(0.51, 0.05), 0.5);
    EXPECT_DOUBLE_EQ(LevelDoc::snapToGrid(0.526, 0.05), 0.55);
    const double deg = std::numbers::pi / 180;
    EXPECT_NEAR(LevelDoc::snapAngle(22 * deg), 15 * deg, 1e-12);
    EXPECT_NEAR(LevelDoc::snapAngle(-7 * deg), 0, 1e-12);
    // The result is brought into one turn from 0 up to 360 degrees. -8 rounds to -15 and becomes
    // 345; 359 rounds to 360 and becomes 0.
    EXPECT_NEAR(LevelDoc::snapAngle(-8 * deg), 345 * deg, 1e-12);
    EXPECT_NEAR(LevelDoc::snapAngle(359 * deg), 0, 1e-12);
}

// Every shipped level opens in the editor and, saved back, plays the same.
TEST(LevelDoc, ShippedLevelsSaveBackToTheSameState) {
    for (int id = 0; id < 160; ++id) {
        const std::string text = readLevel(id);
        ASSERT_FALSE(text.empty()) << id;
        // Separate fields whose generators start from the same seed: the two loads draw the same
        // random numbers, so a differing hash points to the saved text and not to chance.
        Field a, b, free;
        LevelLoader::loadFromString(a.space, text);
        LevelDoc doc(json::parse(text));
        // What the field shows loads too.
        ASSERT_NO_THROW(LevelLoader::loadFromObject(free.space, doc.editable())) << id;
        LevelLoader::loadFromString(b.space, doc.text());
        EXPECT_EQ(a.space.stateHash(), b.space.stateHash()) << "level " << id;
    }
}

// The screen on a stage: the title's button, placing, the handles, undo.
class EditorScreen : public ScreenTest {
protected:
    void SetUp() override {
        // A skip in SetUp returns at once and keeps the test body from running, so no test touches
        // a UI that was not built.
        if (!art.ok) GTEST_SKIP() << "art not built";
        makeUi();
        g.frame();
    }
    LevelEditor& editor() { return *g.session.editor; }
};

TEST_F(EditorScreen, TitleButtonOpensAnEmptyEditor) {
    // The title gets this much time before its button is looked for, and opening the editor gets
    // another 600 ms before isOpen() is checked.
    g.advanceMs(2100);
    g.frame(2);
    TitleMenu& title = *g.session.titleMenu;
    ASSERT_TRUE(title.editorButton);
    title.onEditor();
    g.advanceMs(600);
    g.frame();
    EXPECT_TRUE(editor().isOpen());
    EXPECT_EQ(editor().doc.size(), 0u);
    EXPECT_FALSE(title.shown);
    // There is one button per item, in the same order, so an index into paletteItems() also picks
    // the button and is what place() takes.
    EXPECT_EQ(editor().paletteButtons.size(), paletteItems().size());
}

// A language chosen while the editor is open relabels its palette and tools.
TEST_F(EditorScreen, ALanguageChangeRelabelsPaletteAndTools) {
    g.advanceMs(2100);
    g.frame(2);
    g.session.titleMenu->onEditor();
    g.advanceMs(600);
    g.frame();
    ASSERT_TRUE(editor().isOpen());
    g.language->setLang(Language::LANG_DE);
    g.frame();
    EXPECT_EQ(editor().undoButton->text(), g.language->getStringByID("EDITOR_UNDO"));
    EXPECT_EQ(editor().backButton->text(), g.language->getStringByID("BACK"));
    EXPECT_EQ(editor().paletteButtons[0]->text(), g.language->getStringByID(paletteItems()[0].label));
    // If a lookup handed back its own ID, both sides of the comparisons above could agree without
    // any translation. Differing from the ID rules that out for this button.
    EXPECT_NE(editor().backButton->text(), "BACK");
}

TEST_F(EditorScreen, PlacedPartsGetFreeHandlesAndUndoRemovesThem) {
    editor().open();
    g.frame();
    tap(*editor().paletteButtons[0]);  // emitter
    g.frame();
    ASSERT_EQ(g.space->optics.size(), 1u);
    // Controllers stand in the same order as the parts, so controller 0 belongs to part 0.
    ASSERT_EQ(g.session.controllers->controllers.size(), 1u);
    auto* c = dynamic_cast<OpticController*>(g.session.controllers->controllers[0].get());
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->dragger && c->rotator && c->scaler);
    // The free copy leaves the parameter unlocked, so there is no handle for it; in the editor the
    // part's values are changed through the panel.
    EXPECT_FALSE(c->changer);
    EXPECT_EQ(editor().selected, 0);
    EXPECT_FALSE(editor().panelButtons.empty());
    editor().undo();
    EXPECT_EQ(g.space->optics.size(), 0u);
    // Selection is an index into the document's parts, with -1 for none. It has to be dropped when
    // undo removes the part, or it would point past the end.
    EXPECT_EQ(editor().selected, -1);
    editor().redo();
    EXPECT_EQ(g.space->optics.size(), 1u);
}

TEST_F(EditorScreen, DraggingAHandleMovesOnTheGridAndIsOneEdit) {
    editor().open();
    editor().place(2);  // mirror
    g.frame();
    auto* c = dynamic_cast<OpticController*>(g.session.controllers->controllers[0].get());
    ASSERT_TRUE(c && c->dragger);
    // The handle's origin is converted to stage coordinates because touches are given in those.
    const Point from = c->dragger->localToGlobal({0, 0});
    const std::size_t depth = editor().doc.undoDepth();
    touch(TouchPhase::Began, from.x, from.y);
    touch(TouchPhase::Moved, from.x - 101, from.y + 37);
    touch(TouchPhase::Ended, from.x - 101, from.y + 37);
    g.frame();
    // However far the handle travels between Began and Ended, the history grows by one, so a
    // single undo takes back the whole drag.
    EXPECT_EQ(editor().doc.undoDepth(), depth + 1);
    const double y = editor().doc.part(0)["y"].get<double>();
    // A value on the grid survives rounding to the nearest step; the tolerance only covers
    // floating-point noise. This step belongs to y, and x has its own, GRID_X_STEP.
    EXPECT_NEAR(std::round(y / LevelDoc::GRID_STEP) * LevelDoc::GRID_STEP, y, 1e-9);
    EXPECT_NE(editor().doc.part(0)["x"].get<double>(), 0.5);
}

TEST_F(EditorScreen, PreviewShowsTheLevelsOwnLocks) {
    editor().open(json::parse(readLevel(40)));
    g.frame();
    editor().togglePreview();
    g.frame();
    bool anyParameterHandle = false, allFree = true;
    for (const AbstractOpt* p : g.space->optics) {
        anyParameterHandle |= p->parameterLocked;
        // Stays true only if every part can be moved, which is how the editing view loads them.
        // One part without a position lock shows that the preview uses the level's own locks
        // instead.
        allFree &= p->positionLocked;
    }
    EXPECT_FALSE(allFree);
    EXPECT_TRUE(anyParameterHandle);
    // Edits wait until the preview is left.
    const std::size_t depth = editor().doc.undoDepth();
    editor().place(0);
    EXPECT_EQ(editor().doc.undoDepth(), depth);
}

TEST_F(EditorScreen, BackReturnsToTheTitleAndEmptiesTheField) {
    editor().open(json::parse(readLevel(40)));
    g.frame();
    // Closing does three things at once: it ends the editor, clears the optics off the field and
    // brings the title back.
    editor().close();
    EXPECT_FALSE(editor().isOpen());
    EXPECT_TRUE(g.space->optics.empty());
    EXPECT_TRUE(g.session.titleMenu->shown);
}

TEST_F(EditorScreen, CheckShowsEveryFigureAndASolvedLevelPasses) {
    editor().open(json::parse(readLevel(40)));
    g.frame();
    // The results are ready when the call returns; no frame has to run in between.
    editor().check();
    ASSERT_EQ(editor().checkResults.size(), 6u);
    EXPECT_TRUE(editor().checkResults[0].pass) << editor().checkResults[0].message;  // solvable
    // An edit makes the figures stale.
    editor().place(0);
    EXPECT_TRUE(editor().checkResults.empty());
}

TEST_F(EditorScreen, CheckFailsAnUnsolvableLevel) {
    editor().open();
    editor().place(0);  // an emitter alone: no receiver to light
    editor().check();
    ASSERT_EQ(editor().checkResults.size(), 6u);
    bool anyFail = false;
    // Any failing line will do, so the test does not depend on which of the six figures rejects
    // the level.
    for (const auto& line : editor().checkResults) anyFail |= !line.pass;
    EXPECT_TRUE(anyFail);
}

TEST_F(EditorScreen, SaveHandsTheLevelTextOver) {
    std::string saved;
    // The editor leaves storage to this callback: it passes the level as text and keeps the
    // returned name in savedAs.
    editor().saveLevel = [&saved](const std::string& text) {
        saved = text;
        return std::string("mylevel-1");
    };
    editor().open();
    editor().place(0);
    editor().save();
    EXPECT_EQ(json::parse(saved), editor().doc.level());
    EXPECT_EQ(editor().savedAs, "mylevel-1");
}

}  // namespace
}  // namespace lumora::test

namespace lumora::test {
namespace {

using nlohmann::json;

// MY LEVELS and TRY, on the game's own level flow.
class OwnLevels : public ScreenTest {
protected:
    void SetUp() override {
        if (!art.ok) GTEST_SKIP() << "art not built";
        // The lambda returns a copy of the vector, so the list screen holds its own levels and
        // sees later saves only when it asks again.
        g.session.listOwnLevels = [this] { return saved; };
        g.session.saveOwnLevel = [this](const std::string& text) {
            // The name is built before the entry is added, so the first save into an empty list is
            // mylevel-1 and the next is mylevel-2.
            saved.push_back({"mylevel-" + std::to_string(saved.size() + 1), text});
            return saved.back().name;
        };
        makeUi();
        g.frame();
    }
    // Stands in for the stored files. A test can push a level here before showing the list,
    // without going through the editor.
    std::vector<OwnLevel> saved;
    // A key pressed and released through the screen root, as the window gives it.
    void key(int code) {
        for (bool down : {true, false}) {
            KeyEvent k;
            k.keyCode = code;
            k.down = down;
            ui->onKey(k);
        }
    }
};

TEST_F(OwnLevels, SavedLevelsAreListedAndPlayedThroughTheLevelFlow) {
    saved.push_back({"mylevel-1", readLevel(40)});
    MyLevels& my = *g.session.myLevels;
    my.show();
    ASSERT_EQ(my.playButtons.size(), 1u);
    EXPECT_FALSE(my.passed(0));
    tap(*my.playButtons[0]);
    EXPECT_FALSE(my.shown());
    ASSERT_TRUE(g.levels->loadedLevel());
    EXPECT_FALSE(g.space->optics.empty());
    // Passed: marked by its content, and the list comes back with it.
    g.levels->passLoadedLevel();
    EXPECT_TRUE(my.shown());
    EXPECT_TRUE(my.passed(0));
    EXPECT_TRUE(g.space->optics.empty());
}

TEST_F(OwnLevels, EditOpensTheLevelInTheEditor) {
    saved.push_back({"mylevel-1", readLevel(40)});
    g.session.myLevels->show();
    g.session.myLevels->edit(0);
    EXPECT_TRUE(g.session.editor->isOpen());
    EXPECT_EQ(g.session.editor->doc.level(), json::parse(readLevel(40)));
}

TEST_F(OwnLevels, TryPlaysTheLevelAndPassingComesBackToTheEditor) {
    LevelEditor& ed = *g.session.editor;
    ed.open(json::parse(readLevel(40)));
    // This edit gives the document a history, so the depth compared after the try is more than
    // zero.
    ed.place(0);
    const std::size_t depth = ed.doc.undoDepth();
    ed.tryLevel();
    EXPECT_FALSE(ed.isOpen());
    ASSERT_TRUE(g.levels->loadedLevel());
    g.levels->passLoadedLevel();
    EXPECT_TRUE(ed.isOpen());
    EXPECT_EQ(ed.doc.undoDepth(), depth);  // the history came along
    // The optics are counted against the document because the field has held the level being
    // played and must show the edited parts again.
    EXPECT_EQ(g.space->optics.size(), ed.doc.size());
}

// Where every part stands, turns and how large it is: what a scramble sets.
std::vector<double> arrangement(const Space& sp) {
    std::vector<double> out;
    // Adds three numbers for a round part and four for a segment, in the order of the optics. Two
    // results can be compared directly as long as they come from the same level.
    for (const AbstractOpt* p : sp.optics) {
        out.insert(out.end(), {p->x, p->y, p->radius});
        if (const AbstractSegmOpt* s = p->asSegment()) out.push_back(s->angle);
    }
    return out;
}

TEST_F(OwnLevels, AnotherSeedScramblesAfreshAndASeedAlwaysGivesTheSameStart) {
    LevelEditor& ed = *g.session.editor;
    ed.open(json::parse(readLevel(40)));
    EXPECT_FALSE(ed.anotherSeed());  // nothing is being tried
    ed.tryLevel();
    g.frame();
    const std::uint64_t first = ed.trySeed;
    ASSERT_GT(first, 0u);
    const std::vector<double> start = arrangement(*g.space);
    // The seed is shown over the field while the try is played.
    ASSERT_TRUE(ed.tryStrip && ed.tryStrip->visible);
    EXPECT_NE(ed.seedLabel->text().find(std::to_string(first)), std::string::npos);
    // A move, so the attempt has a history to lose.
    ASSERT_TRUE(g.session.topMenu->inPlay());
    // Tab comes first so that a part is chosen for the turning key to act on.
    key(KEY_TAB);
    key('E');  // level 40's emitter turns
    ASSERT_TRUE(g.session.controllers->canUndo());
    struct Case {
        const char* how;
        std::function<void()> press;
    };
    // The button, the key and the pad must all lead to the same restart, so each row holds an
    // action and the loop makes the same checks after it.
    const Case cases[] = {
        {"the button", [&] { tap(*ed.anotherSeedButton); }},
        {"the N key", [&] { key(KeyControl::ANOTHER_SEED_KEY); }},
        {"the pad's Select", [&] { key(PAD_SELECT); }},
    };
    std::uint64_t seed = first;
    std::vector<double> before = start;
    for (const Case& c : cases) {
        c.press();
        g.frame();
        // The seed goes up by one for each press, so after the three rows it stands at first + 3.
        // The arrangement is compared with the one just before it, not with the first.
        EXPECT_EQ(ed.trySeed, seed + 1) << c.how;
        seed = ed.trySeed;
        EXPECT_FALSE(g.session.controllers->canUndo()) << c.how;  // the history begins afresh
        EXPECT_FALSE(ed.isOpen()) << c.how;
        const std::vector<double> now = arrangement(*g.space);
        EXPECT_NE(now, before) << c.how;
        before = now;
        EXPECT_NE(ed.seedLabel->text().find(std::to_string(seed)), std::string::npos) << c.how;
    }
    // Passing comes back to the editor, the strip goes; the same seed again
    // gives the same start.
    g.levels->passLoadedLevel();
    g.frame();
    EXPECT_TRUE(ed.isOpen());
    EXPECT_FALSE(ed.tryStrip->visible);
    // tryLevel() plays the seed held here, so putting the first one back repeats that start. The
    // arrangements are compared exactly, number by number.
    ed.trySeed = first;
    ed.tryLevel();
    EXPECT_EQ(ed.trySeed, first);
    EXPECT_EQ(arrangement(*g.space), start);
}

TEST_F(OwnLevels, NameAndAuthorAreTypedInAndShownInMyLevels) {
    LevelEditor& ed = *g.session.editor;
    ed.open();
    ed.place(0);
    g.frame();
    tap(*ed.nameEntry);
    ASSERT_TRUE(ed.nameEntry->editing());
    // Letters are the box's now, not the editor's shortcuts (G: the grid).
    const bool grid = ed.grid;
    key('G');
    EXPECT_EQ(ed.grid, grid);
    // Typed characters reach the box as text input through the stage, separately from key events.
    // Enter then commits them to the document.
    g.stage->processText(TextInput{"Prism Garden"});
    key(KEY_ENTER);
    EXPECT_EQ(ed.doc.name(), "Prism Garden");
    tap(*ed.authorEntry);
    g.stage->processText(TextInput{std::string(40, 'a')});  // past the cap
    key(KEY_ENTER);
    EXPECT_EQ(ed.doc.author(), std::string(LevelEditor::MAX_AUTHOR_CHARS, 'a'));
    // Escape puts the old text back and leaves the editor open.
    tap(*ed.nameEntry);
    g.stage->processText(TextInput{"!!"});
    key(KEY_ESCAPE);
    EXPECT_EQ(ed.doc.name(), "Prism Garden");
    EXPECT_EQ(ed.nameEntry->text(), "Prism Garden");
    EXPECT_TRUE(ed.isOpen());
    // A name is an edit like any other: undo takes it back, box and all.
    ed.undo();
    // The typing dropped with Escape made no step, so this undo reaches the last committed edit,
    // which is the author and not the name.
    EXPECT_EQ(ed.doc.author(), "");
    EXPECT_EQ(ed.authorEntry->text(), "");
    ed.redo();
    ed.save();
    EXPECT_EQ(saved.back().name, "mylevel-1");  // the file keeps its own name
    ed.openMyLevels();
    ASSERT_EQ(g.session.myLevels->levels.size(), 1u);
    // The title is made from the saved text, so this shows that the name and the shortened author
    // both went into the file.
    EXPECT_EQ(ownLevelTitle(g.session.myLevels->levels[0]),
              "Prism Garden (" + std::string(LevelEditor::MAX_AUTHOR_CHARS, 'a') + ")");
}

TEST(MyLevelsTitle, NameAndAuthorFromTheFile) {
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    // Name and author are judged separately: an unusable name falls back to the file's name, and
    // an unusable author is left out along with its brackets. Text that cannot be parsed must not
    // throw, because one broken file would otherwise stop the list from being shown.
    const Case cases[] = {
        {"name and author", R"({"name":"Dusk","author":"Ana","optics":[]})", "Dusk (Ana)"},
        {"name alone", R"({"name":"Dusk","optics":[]})", "Dusk"},
        {"no name: the file's", R"({"author":"Ana","optics":[]})", "mylevel-3 (Ana)"},
        {"a blank name: the file's", R"({"name":"   ","optics":[]})", "mylevel-3"},
        {"not a string", R"({"name":7,"author":["x"],"optics":[]})", "mylevel-3"},
        {"not a level at all", "{broken", "mylevel-3"},
        {"line breaks dropped", R"({"name":"Two\nLines"})", "TwoLines"},
        {"capped", R"({"name":")" + std::string(80, 'n') + R"("})", std::string(LevelEditor::MAX_NAME_CHARS, 'n')},
    };
    for (const Case& c : cases) EXPECT_EQ(ownLevelTitle({"mylevel-3", c.text}), c.expected) << c.what;
}

TEST_F(OwnLevels, SaveThenMyLevelsListsIt) {
    LevelEditor& ed = *g.session.editor;
    ed.open();
    ed.place(0);
    ed.save();
    EXPECT_EQ(ed.savedAs, "mylevel-1");
    ed.openMyLevels();
    EXPECT_FALSE(ed.isOpen());
    ASSERT_TRUE(g.session.myLevels->shown());
    ASSERT_EQ(g.session.myLevels->levels.size(), 1u);
    // Compared as parsed JSON, so spacing and key order in the saved text do not matter.
    EXPECT_EQ(json::parse(g.session.myLevels->levels[0].text), ed.doc.level());
}

TEST_F(OwnLevels, KeysMoveTurnAndResizeOnTheGrid) {
    LevelEditor& ed = *g.session.editor;
    ed.open();
    ed.place(2);  // a mirror, upright
    const double x = ed.doc.part(0)["x"].get<double>();
    ed.onKey(KEY_RIGHT, true);
    EXPECT_NEAR(ed.doc.part(0)["x"].get<double>(), x + LevelDoc::GRID_X_STEP, 1e-5);  // five decimals, as files hold
    ed.onKey('Q', true);
    // The upright mirror starts at 90 degrees and Q takes off one 15 degree step, leaving 75.
    EXPECT_NEAR(ed.doc.part(0)["angle"].get<double>(), std::numbers::pi / 2 - std::numbers::pi / 12, 1e-5);
    const double r = ed.doc.part(0)["radius"].get<double>();
    ed.onKey(KEY_EQUALS, true);
    EXPECT_GT(ed.doc.part(0)["radius"].get<double>(), r);
    ed.onKey('R', true);
    EXPECT_TRUE(ed.doc.locked(0, EditorLock::Rotation));
    // Ctrl+Z takes the steps back one by one.
    ed.onKey(KEY_CTRL, true);
    // Four undos match the four edits above: move, turn, resize and lock. The editor follows Ctrl
    // through its own press and release, so Z counts as undo only in between.
    for (int k = 0; k < 4; ++k) ed.onKey('Z', true);
    ed.onKey(KEY_CTRL, false);
    EXPECT_NEAR(ed.doc.part(0)["x"].get<double>(), x, 1e-12);
}

TEST_F(OwnLevels, PackListOpensMyLevels) {
    LevelPacksList& list = *g.session.levelPacksList;
    list.show();
    g.advanceMs(1100);
    ASSERT_TRUE(list.myLevelsButton);
    list.myLevelsButton->show();
    g.frame(30);
    tap(*list.myLevelsButton);
    // The list screen opens only after this delay, so the clock is run just past it.
    g.advanceMs(LevelPacksList::TITLE_DELAY_MS + 10);
    EXPECT_TRUE(g.session.myLevels->shown());
}

}  // namespace
}  // namespace lumora::test

namespace lumora::test {
namespace {

TEST_F(EditorScreen, TheBackKeyLeavesForTheTitle) {
    editor().open();
    editor().place(0);
    // The key must leave the same state behind as close() does: editor shut, field empty, title
    // shown.
    back();
    EXPECT_FALSE(editor().isOpen());
    EXPECT_TRUE(g.space->optics.empty());
    EXPECT_TRUE(g.session.titleMenu->shown);
}

}  // namespace
}  // namespace lumora::test

namespace lumora::test {
namespace {

// The part whose handle has the key focus is the part the panel shows.
TEST_F(EditorScreen, KeyFocusAndSelectionAreOne) {
    editor().open(json::parse(readLevel(40)));
    g.frame();
    KeyControl& keys = *ui->keys;
    const Controllers& layer = *g.session.controllers;
    // Climbs from the focused button through its parents until it meets one of the controllers,
    // whose index is the part's index. It gives -1 when nothing has the focus or the focus lies
    // outside the field, as on the palette.
    auto partOfFocus = [&]() -> int {
        auto f = keys.focusedButton();
        for (const DisplayObject* o = f.get(); o; o = o->parent())
            for (std::size_t k = 0; k < layer.controllers.size(); ++k)
                if (layer.controllers[k].get() == o) return int(k);
        return -1;
    };
    // Searches a controller's tree with an explicit stack and returns the first visible button it
    // meets. Children are taken from the back, so later ones come first; null means the part has
    // no visible handle.
    auto handleOf = [&](std::size_t part) -> std::shared_ptr<DisplayObject> {
        std::vector<std::shared_ptr<DisplayObject>> open{layer.controllers[part]};
        while (!open.empty()) {
            auto o = open.back();
            open.pop_back();
            if (dynamic_cast<UIButton*>(o.get()) && o->visible) return o;
            if (auto* c = dynamic_cast<DisplayObjectContainer*>(o.get()))
                for (const auto& child : c->children()) open.push_back(child);
        }
        return nullptr;
    };
    // Parts up to index 3 are used below.
    ASSERT_GE(layer.controllers.size(), 4u);
    editor().select(0);
    // The focus walks onto another part's handle: that part is selected.
    auto h = handleOf(2);
    ASSERT_TRUE(h);
    keys.focusButton(h);
    // Selection catches up with the focus during a frame, so it is checked only after one has run.
    g.frame();
    EXPECT_EQ(editor().selected, 2);
    // Tab selects the next part: the focus follows onto its handle.
    editor().onKey(KEY_TAB, true);
    editor().onKey(KEY_TAB, false);
    EXPECT_EQ(editor().selected, 3);
    // In this direction no frame is needed: selecting by Tab moves the focus within the key call
    // itself.
    EXPECT_EQ(partOfFocus(), 3);
    // A move builds the handles anew; the focus stays with the part.
    editor().onKey(KEY_UP, true);
    editor().onKey(KEY_UP, false);
    g.frame();
    EXPECT_EQ(editor().selected, 3);
    EXPECT_EQ(partOfFocus(), 3);
    // A focus on the palette stays there whatever is selected.
    keys.focusButton(editor().paletteButtons[0]);
    g.frame();
    editor().select(1);
    // The focus follows the selection only when it is already on a part's handle. Otherwise
    // selecting a part would pull the user away from the palette.
    EXPECT_EQ(keys.focusedButton(), editor().paletteButtons[0]);
    EXPECT_EQ(editor().selected, 1);
}

// Every button of the editor is in reach of the key focus: the gamepad's
// D-pad and A, or Shift+arrows and Enter.
TEST_F(EditorScreen, KeyFocusReachesTheEditorsButtons) {
    editor().open();
    g.frame();
    // Press and release are sent separately so that Shift can be held down while another key is
    // pressed.
    auto key = [this](int code, bool down) {
        KeyEvent k;
        k.keyCode = code;
        k.down = down;
        ui->onKey(k);
    };
    // Down enters at the top left: the palette's first item, the emitter.
    key(PAD_DOWN, true);
    key(PAD_DOWN, false);
    key(PAD_A, true);
    key(PAD_A, false);
    g.frame();
    ASSERT_EQ(editor().doc.size(), 1u);
    // Down only moves the focus; it is A that presses the focused button and places the part.
    EXPECT_EQ(editor().doc.kind(0), "Emitter");
    // Shift+Down walks to the next palette item, Enter places it.
    key(KEY_SHIFT, true);
    key(KEY_DOWN, true);
    key(KEY_DOWN, false);
    key(KEY_SHIFT, false);
    key(KEY_ENTER, true);
    key(KEY_ENTER, false);
    g.frame();
    ASSERT_EQ(editor().doc.size(), 2u);
    EXPECT_EQ(editor().doc.kind(1), "Receiver");
    // Without Shift the arrows move the selected part.
    const double x = editor().doc.part(1)["x"].get<double>();
    key(KEY_RIGHT, true);
    key(KEY_RIGHT, false);
    EXPECT_GT(editor().doc.part(1)["x"].get<double>(), x);
}

}  // namespace
}  // namespace lumora::test
