/*
 * Runs the level editor screen: palette, tools and a panel over the play field, plus a small strip
 * shown while a level is tried. An edit changes doc first; edited then clears old notices, reloads
 * the field if asked, and rebuilds the panel. A drag goes the other way: the part moves in the
 * space, and its geometry is taken into doc on release. An entry in doc, its part and its
 * controller share one index, so the field must be reloaded after parts are added or removed.
 * resume and leave switch the screen's listeners on and off.
 */
#include "ui/editor/level_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include <chrono>

#include "display/stage.h"
#include "display/touch.h"
#include "game/level_loader.h"
#include "game/optics/abstract_segm_opt.h"
#include "game/space.h"
#include "quick_check.h"
#include "base/input.h"
#include "ui/background.h"
#include "ui/editor/my_levels.h"
#include "ui/editor/palette.h"
#include "ui/key_control.h"
#include "ui/ui.h"
#include "ui/ui_button.h"
#include "ui/level_man.h"
#include "ui/top_menu_gameplay.h"
#include "ui/screen_kit.h"
#include "ui/session_slot.h"
#include "ui/strings.h"
#include "ui/title_menu.h"
#include "view/controllers.h"
#include "view/optics.h"
#include "view/space_renderer.h"
#include "view/ui_sizes.h"

namespace lumora {

using nlohmann::json;

namespace {
constexpr double GAP = 3;
constexpr std::uint32_t PANEL_COLOUR = 0x0B1220;
constexpr double PANEL_ALPHA = 0.82;
constexpr std::uint64_t MAX_SEED = 99999;

// Zeros are stripped only as far as the point: 100.000 becomes "100." and then "100". A tiny
// negative such as -0.0001 prints as -0.000, shrinks to "-0" and is shown as 0.
std::string numberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    // 0.500 reads better as 0.5.
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string colourName(const GameSession& session, std::uint32_t c) {
    if (c == Space::RED) return stringByID(session, "EDITOR_COLOUR_RED");
    if (c == Space::GREEN) return stringByID(session, "EDITOR_COLOUR_GREEN");
    if (c == Space::BLUE) return stringByID(session, "EDITOR_COLOUR_BLUE");
    if (c == Space::WHITE) return stringByID(session, "EDITOR_COLOUR_WHITE");
    return std::to_string(c);
}

// The checks by key come before the general number case, or a colour would show as a plain number.
// Text values are lock fields stored as strings: "0.25000" is shown as 0.25.
std::string valueText(const GameSession& session, const std::string& key, const json& v) {
    if (v.is_boolean()) return stringByID(session, v.get<bool>() ? "EDITOR_ON" : "EDITOR_OFF");
    if (key == "color" && v.is_number()) return colourName(session, v.get<std::uint32_t>());
    if (key == "lockedParameterType" && v.is_string()) return stringByID(session, "EDITOR_" + v.get<std::string>());
    if (v.is_number()) return numberText(v.get<double>());
    if (v.is_string()) return numberText(std::atof(v.get_ref<const std::string&>().c_str()));
    return v.dump();
}

const char* lockLabel(EditorLock lock) {
    switch (lock) {
        case EditorLock::Position: return "EDITOR_LOCK_POSITION";
        case EditorLock::Rotation: return "EDITOR_LOCK_ROTATION";
        case EditorLock::Size: return "EDITOR_LOCK_SIZE";
        case EditorLock::Parameter: return "EDITOR_LOCK_PARAMETER";
    }
    return "";
}
}  // namespace

// ---------------------------------------------------------------------------

EditorButton::EditorButton(const GameSession& session, const std::string& text, double w, double h, std::function<void()> action)
    : action_(std::move(action)) {
    bg = std::make_shared<DisplayQuad>(w, h, COLOUR);
    addChild(bg);
    label = std::make_shared<TextField>(w - 6, h, text, textFont(session), 0.62 * h, 0xFFFFFF);
    label->x = 3;
    label->setHAlign(HAlign::Center);
    label->setVAlign(VAlign::Center);
    label->setAutoScale(true);
    label->touchable = false;
    addChild(label);
    addEventListener(TouchEvent::TOUCH, [this](Event& e) {
        auto* te = e.as<TouchEvent>();
        if (te && touchable && te->getTap(this)) press();
    });
}

void EditorButton::setText(const std::string& text) { label->setText(text); }

void EditorButton::setOn(bool on) {
    on_ = on;
    bg->color = on ? ON_COLOUR : COLOUR;
}

// A disabled button still receives touches; press is what ignores them. The same check holds for a
// caller that uses press directly.
void EditorButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    label->color = enabled ? 0xFFFFFF : OFF_TEXT;
}

void EditorButton::press() {
    if (enabled_ && action_) action_();
}

// ---------------------------------------------------------------------------

LevelEditor::LevelEditor(GameSession& session) : session_(session) {
    claimSlot(session_.editor, this, "LevelEditor");
    visible = false;
    touchable = false;
    // Building waits for the parent, because buildTryStrip adds its strip there. built_ matters as
    // resume adds the editor to its parent again.
    addEventListener(Event::ADDED, [this](Event& e) {
        if (e.target() == this && !built_) build();
    });
    // The key focus is polled once a frame, and only while the editor is open.
    addEventListener(Event::ENTER_FRAME, [this](Event&) {
        if (open_) followKeyFocus();
    });
}

LevelEditor::~LevelEditor() {
    // The strip is a child of the editor's parent, not of the editor, so it has to be taken away
    // separately.
    if (tryStrip) tryStrip->removeFromParent();
    removeBackListener(session_, backListener_);
    if (fieldListener_ && session_.controllers) session_.controllers->removeEventListener(TouchEvent::TOUCH, fieldListener_);
    if (languageListener_) removeLanguageListener(session_, languageListener_);
    releaseSlot(session_.editor, this);
}

// The order counts. The panel's place is worked out first, as the tool row fills the space beside
// it. buildNameRows then takes its share from the top of the panel area before the panel is
// positioned, and the refreshes come last because they need the buttons.
void LevelEditor::build() {
    built_ = true;
    const double W = stageW(session_), H = stageH(session_);
    upright_ = W < H;
    buttonH_ = std::max(20.0, 0.62 * UiSizes::textButtonHeight);
    const auto& items = paletteItems();
    if (!upright_) {
        paletteW_ = std::max(100.0, 0.13 * W);
        panelW_ = std::max(160.0, 0.23 * W);
        panelX_ = W - panelW_ - GAP;
        panelY_ = GAP;
        panelH_ = H - 2 * GAP;
    } else {
        // Four columns with five gaps: a stage 415 wide gives (415 - 15) / 4 = 100 for each
        // button.
        paletteW_ = (W - 5 * GAP) / 4;
        panelW_ = W - 2 * GAP;
        panelX_ = GAP;
        // Below the design frame, which is centred top to bottom.
        const double frameBottom = (H + W * 3.0 / 4.0) / 2;
        // The frame is three quarters as high as the stage is wide. For 600 by 1000 it is 450 high
        // and ends at (1000 + 450) / 2 = 725, so the panel area starts at 728.
        panelY_ = frameBottom + GAP;
        panelH_ = H - panelY_ - GAP;
    }
    for (std::size_t k = 0; k < items.size(); ++k) {
        auto b = std::make_shared<EditorButton>(session_, stringByID(session_, items[k].label), paletteW_, buttonH_, [this, k] { place(k); });
        if (!upright_) b->setPosition(GAP, GAP + double(k) * (buttonH_ + GAP));
        else b->setPosition(GAP + double(k % 4) * (paletteW_ + GAP), GAP + double(k / 4) * (buttonH_ + GAP));
        addChild(b);
        paletteButtons.push_back(b);
        // The string id is kept beside its button so that the language listener can label it
        // again.
        labelled_.emplace_back(b, items[k].label);
    }
    struct Tool {
        // Points at the member that will hold the button. The loop below fills it, so the members
        // are null until then.
        EditorButtonPtr* slot;
        const char* id;
        std::function<void()> action;
    };
    const std::vector<Tool> tools = {
        {&undoButton, "EDITOR_UNDO", [this] { undo(); }},
        {&redoButton, "EDITOR_REDO", [this] { redo(); }},
        {&gridButton, "EDITOR_GRID", [this] { toggleGrid(); }},
        {&angleButton, "EDITOR_ANGLE_STEPS", [this] { toggleAngleSteps(); }},
        {&previewButton, "EDITOR_PREVIEW", [this] { togglePreview(); }},
        {&checkButton, "EDITOR_CHECK", [this] { check(); }},
        {&tryButton, "EDITOR_TRY", [this] { tryLevel(); }},
        {&saveButton, "EDITOR_SAVE", [this] { save(); }},
        {&linkButton, "EDITOR_COPY_LINK", [this] { copyLink(); }},
        {&myLevelsButton, "MY_LEVELS", [this] { openMyLevels(); }},
        {&backButton, "BACK", [this] { close(); }},
    };
    // Landscape: a row along the top between palette and panel; upright: a
    // row under the palette.
    const double rowX = upright_ ? GAP : paletteW_ + 2 * GAP;
    const double rowW = upright_ ? W - 2 * GAP : panelX_ - rowX - GAP;
    // The palette's rows are counted by rounding up: ten items in fours take three rows, and the
    // tools start below them.
    const double rowY = upright_ ? GAP + std::ceil(double(items.size()) / 4) * (buttonH_ + GAP) + GAP : GAP;
    // Two rows: the edits and switches, then what is done with the level.
    const std::size_t perRow = (tools.size() + 1) / 2;
    // Eleven tools give (11 + 1) / 2 = 6 in a row, so the first row ends with the check button and
    // the second holds five.
    const double toolW = (rowW - GAP * double(perRow - 1)) / double(perRow);
    for (std::size_t k = 0; k < tools.size(); ++k) {
        auto b = std::make_shared<EditorButton>(session_, stringByID(session_, tools[k].id), toolW, buttonH_, tools[k].action);
        b->setPosition(rowX + double(k % perRow) * (toolW + GAP), rowY + double(k / perRow) * (buttonH_ + GAP));
        addChild(b);
        *tools[k].slot = b;
        labelled_.emplace_back(b, tools[k].id);
    }
    buildNameRows();
    panel = std::make_shared<Sprite>();
    panel->setPosition(panelX_, panelY_);
    addChild(panel);
    languageListener_ = onLanguageChange(session_, [this] {
        for (const auto& [button, id] : labelled_) button->setText(stringByID(session_, id));
        nameLabel->setText(stringByID(session_, "EDITOR_NAME"));
        authorLabel->setText(stringByID(session_, "EDITOR_AUTHOR"));
        nameLabel->setFontName(textFont(session_));
        authorLabel->setFontName(textFont(session_));
        nameEntry->setFontName(textFont(session_));
        authorEntry->setFontName(textFont(session_));
        nameEntry->setPlaceholder(stringByID(session_, "EDITOR_UNNAMED"));
        refreshPanel();
    });
    buildTryStrip();
    refreshTools();
    refreshPanel();
}

void LevelEditor::open() { open(LevelDoc().level()); }

// A new document starts with its first part selected, or -1 if it has none. trySeed 0 means that
// the next try draws a new seed.
void LevelEditor::open(json level) {
    doc = LevelDoc(std::move(level));
    trySeed = 0;
    selected = doc.size() > 0 ? 0 : -1;
    preview = false;
    resume();
}

// The entries are finished first, while the editor is still open, so a name being typed reaches
// doc before tryLevel takes its text.
void LevelEditor::leave() {
    // What was being typed is kept, as a tap elsewhere would keep it.
    if (nameEntry) nameEntry->finish(true);
    if (authorEntry) authorEntry->finish(true);
    removeBackListener(session_, backListener_);
    open_ = false;
    visible = false;
    touchable = false;
    if (fieldListener_ && session_.controllers) session_.controllers->removeEventListener(TouchEvent::TOUCH, fieldListener_);
    fieldListener_ = 0;
}

void LevelEditor::close() {
    if (!open_) return;
    leave();
    if (Space* sp = session_.space) sp->reset();
    if (session_.optics) session_.optics->reset();
    if (session_.controllers) session_.controllers->reset();
    if (session_.titleMenu) session_.titleMenu->show();
}

void LevelEditor::rebuildField() {
    Space* sp = session_.space;
    if (!sp) return;
    // The handles are built anew: a focus on one goes to the new ones.
    KeyControl* keys = session_.ui ? session_.ui->keys.get() : nullptr;
    // Asked before the load, while the focused button can still be traced to a controller. The
    // focus is set again at the end, once the selection is known to be in range.
    const bool onHandle = keys && entryOfTarget(keys->focusedButton().get()) >= 0;
    try {
        // A preview loads the level with its real locks. Editing loads the copy from editable,
        // whose wide locks let the parts be moved.
        LevelLoader::loadFromObject(*sp, preview ? doc.level() : doc.editable());
    } catch (const std::exception&) {
        // Every edit keeps the level loadable; a refused one shows an empty field.
        sp->reset();
    }
    if (session_.optics) session_.optics->focus();
    if (session_.controllers) session_.controllers->focus();
    // Undo can leave fewer parts than before: with three left, a selection of 3 becomes 2, and
    // with none left it becomes -1.
    if (selected >= int(doc.size())) selected = int(doc.size()) - 1;
    if (onHandle) focusHandleOf(selected);
}

void LevelEditor::refreshNames() {
    // Undo, redo and opening a level change them under the boxes.
    if (nameEntry && !nameEntry->editing()) nameEntry->setText(doc.name());
    if (authorEntry && !authorEntry->editing()) authorEntry->setText(doc.author());
}

void LevelEditor::refreshTools() {
    refreshNames();
    // The tools don't exist before build has run.
    if (!undoButton) return;
    undoButton->setEnabled(doc.canUndo() && !preview);
    redoButton->setEnabled(doc.canRedo() && !preview);
    gridButton->setOn(grid);
    angleButton->setOn(angleSteps);
    previewButton->setOn(preview);
}

// y is the running height of the panel: the row is placed there and y moves on below it. step gets
// -1 or +1 from the two buttons.
void LevelEditor::addPanelRow(double& y, const std::string& label, const std::string& value,
                              std::function<void(int)> step) {
    const double w = panelW_ - 2 * GAP;
    const double h = buttonH_;
    auto name = std::make_shared<TextField>(0.5 * w, h, label, textFont(session_), 0.55 * h, 0xC8D4E8);
    name->setVAlign(VAlign::Center);
    name->setAutoScale(true);
    name->touchable = false;
    name->setPosition(GAP, y);
    panel->addChild(name);
    // Fills what the label and the two square buttons leave. With w 200 and h 20 it is 100 - 40 -
    // 6 = 54 wide, from 103 to 157; minus starts at 160 and plus at 183.
    auto val = std::make_shared<TextField>(0.5 * w - 2 * h - 2 * GAP, h, value, textFont(session_), 0.55 * h, 0xFFFFFF);
    val->setHAlign(HAlign::Center);
    val->setVAlign(VAlign::Center);
    val->setAutoScale(true);
    val->touchable = false;
    val->setPosition(GAP + 0.5 * w, y);
    panel->addChild(val);
    auto minus = std::make_shared<EditorButton>(session_, "-", h, h, [step] { step(-1); });
    auto plus = std::make_shared<EditorButton>(session_, "+", h, h, [step] { step(+1); });
    minus->setPosition(GAP + w - 2 * h - GAP, y);
    plus->setPosition(GAP + w - h, y);
    panel->addChild(minus);
    panel->addChild(plus);
    panelButtons.push_back(minus);
    panelButtons.push_back(plus);
    y += h + GAP;
}

void LevelEditor::addPanelSwitch(double& y, const std::string& label, bool on, std::function<void()> toggle) {
    auto b = std::make_shared<EditorButton>(session_, label + ": " + stringByID(session_, on ? "EDITOR_ON" : "EDITOR_OFF"),
                                            panelW_ - 2 * GAP, buttonH_, std::move(toggle));
    b->setOn(on);
    b->setPosition(GAP, y);
    panel->addChild(b);
    panelButtons.push_back(b);
    y += buttonH_ + GAP;
}

// Builds the rows anew from doc and the notices each time, so there is no row to update in place.
// Pointers to earlier panel buttons must not be kept across a call.
void LevelEditor::refreshPanel() {
    if (!panel) return;
    panel->removeChildren(true);
    panelButtons.clear();
    deleteButton.reset();
    const double w = panelW_ - 2 * GAP;
    double y = GAP;
    auto title = [&](const std::string& text, std::uint32_t colour) {
        auto t = std::make_shared<TextField>(w, buttonH_, text, textFont(session_), 0.62 * buttonH_, colour);
        t->setHAlign(HAlign::Center);
        t->setVAlign(VAlign::Center);
        t->setAutoScale(true);
        t->touchable = false;
        t->setPosition(GAP, y);
        panel->addChild(t);
        y += buttonH_ + GAP;
    };
    if (!savedAs.empty()) title(stringByID(session_, "EDITOR_SAVED") + " " + savedAs, 0x9CFF9C);
    if (!copiedLink.empty())
        title(stringByID(session_, copiedLink == "-" ? "EDITOR_LINK_NOT_COPIED" : "EDITOR_LINK_COPIED"), 0x9CFF9C);
    // Check results take the place of the part's rows, hence the early return. They stay until an
    // edit or a selection clears them.
    if (!checkResults.empty()) {
        title(stringByID(session_, "EDITOR_CHECK"), 0xFFE070);
        for (const CheckLine& line : checkResults) {
            auto name = std::make_shared<TextField>(0.68 * w, buttonH_, stringByID(session_, "EDITOR_CHECK_" + std::to_string(line.check)),
                                                    textFont(session_), 0.55 * buttonH_, 0xC8D4E8);
            name->setVAlign(VAlign::Center);
            name->setAutoScale(true);
            name->touchable = false;
            name->setPosition(GAP, y);
            panel->addChild(name);
            auto verdict = std::make_shared<TextField>(0.3 * w, buttonH_, stringByID(session_, line.pass ? "EDITOR_PASS" : "EDITOR_FAIL"),
                                                       textFont(session_), 0.6 * buttonH_, line.pass ? 0x7CFF7C : 0xFF6A5A);
            verdict->setHAlign(HAlign::Right);
            verdict->setVAlign(VAlign::Center);
            verdict->touchable = false;
            verdict->setPosition(GAP + 0.7 * w, y);
            panel->addChild(verdict);
            y += buttonH_ + GAP;
            if (!line.pass && !line.message.empty()) {
                // The checker's own words, so a designer can look them up in lumora-levels.
                auto why = std::make_shared<TextField>(w, 1.6 * buttonH_, line.message, "gothic", 0.4 * buttonH_, 0xFFB0A8);
                why->setAutoScale(true);
                why->touchable = false;
                why->setPosition(GAP, y);
                panel->addChild(why);
                y += 1.6 * buttonH_ + GAP;
            }
        }
        // Made last, when y has grown to the full height of the rows, but put at index 0 so that
        // it is drawn behind them.
        auto back = std::make_shared<DisplayQuad>(panelW_, std::min(panelH_, y), PANEL_COLOUR);
        back->alpha = PANEL_ALPHA;
        panel->addChildAt(back, 0);
        return;
    }
    if (selected < 0 || selected >= int(doc.size())) {
        title(stringByID(session_, "EDITOR_NO_SELECTION"), 0xC8D4E8);
    } else {
        const std::size_t i = std::size_t(selected);
        title(stringByID(session_, kindLabel(doc.kind(i))), 0xFFE070);
        for (const std::string& key : doc.fields(i)) {
            const json& v = doc.part(i)[key];
            const std::string label = stringByID(session_, "EDITOR_FIELD_" + key);
            // The key is captured by value, because the list it comes from is gone once the loop
            // ends.
            if (v.is_boolean()) addPanelSwitch(y, label, v.get<bool>(), [this, key] { stepField(key, 1); });
            else addPanelRow(y, label, valueText(session_, key, v), [this, key](int d) { stepField(key, d); });
        }
        for (EditorLock lock : {EditorLock::Position, EditorLock::Rotation, EditorLock::Size, EditorLock::Parameter}) {
            // setLocked refuses a rotation lock on a part without an angle, and a parameter lock
            // on a kind without types, so neither switch is offered.
            if (lock == EditorLock::Rotation && !doc.isSegment(i)) continue;
            if (lock == EditorLock::Parameter && LevelDoc::parameterTypes(doc.kind(i)).empty()) continue;
            addPanelSwitch(y, stringByID(session_, lockLabel(lock)), doc.locked(i, lock), [this, lock] { toggleLock(lock); });
            for (const std::string& key : doc.lockFields(i, lock))
                addPanelRow(y, stringByID(session_, "EDITOR_FIELD_" + key), valueText(session_, key, doc.part(i)[key]),
                            [this, key](int d) { stepLockField(key, d); });
        }
        deleteButton = std::make_shared<EditorButton>(session_, stringByID(session_, "EDITOR_DELETE"), w, buttonH_, [this] { deleteSelected(); });
        deleteButton->bg->color = 0x5A1E24;
        deleteButton->setPosition(GAP, y);
        panel->addChild(deleteButton);
        panelButtons.push_back(deleteButton);
        y += buttonH_ + GAP;
    }
    // The backdrop under the rows, as tall as they need and no taller.
    auto back = std::make_shared<DisplayQuad>(panelW_, std::min(panelH_, y), PANEL_COLOUR);
    back->alpha = PANEL_ALPHA;
    panel->addChildAt(back, 0);
}

// ---------------------------------------------------------------------------

void LevelEditor::place(std::size_t k) {
    const auto& items = paletteItems();
    if (k >= items.size() || preview) return;
    json entry = items[k].entry;
    // New parts go to the middle; each one a little further so they don't stack.
    const double shift = double(doc.size() % 8);
    // With three parts already there the new one sits three grid steps from the middle on both
    // axes. The eighth remainder wraps, so a ninth part starts at the middle again.
    entry["x"] = LevelDoc::snapX(0.5 + shift * LevelDoc::GRID_X_STEP);
    entry["y"] = LevelDoc::snapY(0.5 + shift * LevelDoc::GRID_STEP);
    // add returns the new part's index, which has to be selected before edited reloads the field
    // and draws the panel.
    selected = int(doc.add(std::move(entry)));
    edited(true);
}

// Call it after a change to doc. Pass false when the field needs no reload: after a drag it
// already shows the change, and names and locks don't alter what is loaded for editing. The
// notices are cleared because they spoke of the level before the edit.
void LevelEditor::edited(bool fieldChanged) {
    checkResults.clear();
    savedAs.clear();
    copiedLink.clear();
    if (fieldChanged) rebuildField();
    refreshTools();
    refreshPanel();
}

void LevelEditor::check() {
    Space* sp = session_.space;
    if (!sp) return;
    const auto start = std::chrono::steady_clock::now();
    levels::LevelInput input;
    input.name = doc.name().empty() ? "editor" : doc.name();
    // The document itself is checked, with its real locks, not the loosened copy that the field
    // shows.
    input.text = doc.level().dump();
    // The checker builds its own spaces; the editor's field stays as it is.
    const auto figures = levels::quickCheck(input, levels::SpaceSize{sp->w, sp->h},
                                            levels::ScreenSize{int(stageW(session_)), int(stageH(session_)), 96});
    checkResults.clear();
    for (const auto& f : figures) checkResults.push_back({f.check, f.pass, f.message});
    checkSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    refreshPanel();
}

// A level keeps its seed from one try to the next, so it comes back with the same scramble until
// anotherSeed moves it on or open sets it to 0.
void LevelEditor::tryLevel() {
    if (!session_.levels || doc.size() == 0) return;
    // From the run's own source, so a replay tries the same scramble.
    if (trySeed == 0 && session_.space) trySeed = 1 + std::uint64_t(session_.space->uniform() * (MAX_SEED - 1));
    // Still 0 if there is no space to draw from; 0 is kept to mean that no seed was chosen.
    if (trySeed == 0) trySeed = 1;
    leave();
    startTry();
}

void LevelEditor::startTry() {
    LoadedLevel level;
    level.text = doc.text();
    level.name = doc.name().empty() ? "editor" : doc.name();
    level.seed = trySeed;
    // The editor is looked up through the session when the level is passed, so the callback holds
    // no pointer to this object.
    level.onPassed = [s = &session_] {
        if (s->editor) s->editor->resume();
    };
    trying_ = true;
    // If the level is refused, the flag is taken back and the editor returns, since leave has
    // already hidden it.
    if (!session_.levels->playLoadedLevel(std::move(level))) {
        trying_ = false;
        resume();
        return;
    }
    updateTryStrip();
}

// A flag alone isn't enough, as another loaded level may have started since. The seed must match
// the one the editor handed out.
bool LevelEditor::trying() const {
    if (!trying_ || open_ || !session_.levels) return false;
    const LoadedLevel* l = session_.levels->loadedLevel();
    return l && l->seed == trySeed;
}

// Works only during a try with play going on. Seeds run from 1 to MAX_SEED and wrap: 42 gives 43,
// and 99999 % 99999 + 1 = 1.
bool LevelEditor::anotherSeed() {
    if (!trying() || !session_.topMenu || !session_.topMenu->inPlay()) return false;
    // Seeds stay short enough to read out and type back.
    trySeed = trySeed % MAX_SEED + 1;
    startTry();
    return true;
}

void LevelEditor::buildNameRows() {
    // Above the panel, kept while the panel's rows come and go, so typing
    // survives every rebuild of the panel.
    const double rows = 2 * (buttonH_ + GAP);
    const double y0 = panelY_;
    // Takes the space of two rows from the top of the panel area. With buttons 30 high that is 66,
    // so the panel starts 66 lower and has 66 less to fill.
    panelY_ += rows;
    panelH_ -= rows;
    const double w = panelW_ - 2 * GAP, labelW = 0.34 * w;
    auto back = std::make_shared<DisplayQuad>(panelW_, rows + GAP, PANEL_COLOUR);
    back->alpha = PANEL_ALPHA;
    back->setPosition(panelX_, y0 - GAP);
    addChild(back);
    // Builds one label and its box. label and entry refer to members, and set names the LevelDoc
    // method that takes the text, so the same code serves name and author.
    auto row = [&](const char* id, std::size_t cap, double y, TextFieldPtr& label, TextEntryPtr& entry,
                   void (LevelDoc::*set)(const std::string&)) {
        label = std::make_shared<TextField>(labelW - GAP, buttonH_, stringByID(session_, id), textFont(session_), 0.55 * buttonH_, 0xC8D4E8);
        label->setVAlign(VAlign::Center);
        label->setHAlign(HAlign::Left);
        label->setAutoScale(true);
        label->touchable = false;
        label->setPosition(std::round(panelX_ + GAP), std::round(y));
        addChild(label);
        entry = std::make_shared<TextEntry>(std::round(w - labelW), std::round(buttonH_), textFont(session_), 0.6 * buttonH_, cap);
        entry->setPosition(std::round(panelX_ + GAP + labelW), std::round(y));
        entry->onDone = [this, set](const std::string& text) {
            // The setters return nothing, so the change is found by comparing before and after.
            // Finishing a box without changing its text then leaves check results and notices
            // alone.
            const std::string before = doc.name() + '\n' + doc.author();
            (doc.*set)(text);
            if (doc.name() + '\n' + doc.author() != before) edited(false);
        };
        addChild(entry);
    };
    row("EDITOR_NAME", MAX_NAME_CHARS, y0, nameLabel, nameEntry, &LevelDoc::setName);
    row("EDITOR_AUTHOR", MAX_AUTHOR_CHARS, y0 + buttonH_ + GAP, authorLabel, authorEntry, &LevelDoc::setAuthor);
    nameEntry->setPlaceholder(stringByID(session_, "EDITOR_UNNAMED"));
}

void LevelEditor::buildTryStrip() {
    const double W = stageW(session_), H = stageH(session_);
    // Whole pixels, so the strip's edges stay crisp.
    const double w = std::round(std::min(W - 2 * GAP, std::max(260.0, 0.34 * W)));
    // On a stage 1000 wide the strip is 340 wide, and the split falls at 142.8, rounded to 143:
    // the seed goes left of it, the button right.
    const double split = std::round(0.42 * w);
    tryStrip = std::make_shared<Sprite>();
    auto back = std::make_shared<DisplayQuad>(w, buttonH_ + 2 * GAP, PANEL_COLOUR);
    back->alpha = PANEL_ALPHA;
    tryStrip->addChild(back);
    seedLabel = std::make_shared<TextField>(split - 2 * GAP, buttonH_, "", textFont(session_), 0.55 * buttonH_, 0xC8D4E8);
    seedLabel->setVAlign(VAlign::Center);
    seedLabel->setAutoScale(true);
    seedLabel->touchable = false;
    seedLabel->setPosition(2 * GAP, GAP);
    tryStrip->addChild(seedLabel);
    anotherSeedButton = std::make_shared<EditorButton>(session_, "", w - split - 2 * GAP, buttonH_, [this] { anotherSeed(); });
    anotherSeedButton->setPosition(split + GAP, GAP);
    tryStrip->addChild(anotherSeedButton);
    // Bottom left, clear of the top bar.
    tryStrip->setPosition(GAP, std::round(H - buttonH_ - 3 * GAP));
    tryStrip->visible = false;
    tryStrip->touchable = false;
    // It follows the play: gone with the in-game menu, back with the level.
    tryStrip->addEventListener(Event::ENTER_FRAME, [this](Event&) { updateTryStrip(); });
    // Added beside the editor, not inside it, because the editor is invisible during a try and
    // would hide the strip too.
    if (DisplayObjectContainer* p = parent()) p->addChild(tryStrip);
}

// Runs each frame from the strip's own listener, as well as when a try starts or the editor
// returns. The texts are set anew while it shows, so a new seed or language appears without
// further calls.
void LevelEditor::updateTryStrip() {
    if (!tryStrip) return;
    const bool show = trying() && session_.topMenu && session_.topMenu->inPlay();
    if (show) {
        seedLabel->setText(stringByID(session_, "EDITOR_SEED") + " " + std::to_string(trySeed));
        anotherSeedButton->setText(stringByID(session_, "EDITOR_ANOTHER_SEED") + " (" +
                                   std::string(1, char(KeyControl::ANOTHER_SEED_KEY)) + ")");
        // Above the screens that came up since.
        if (DisplayObjectContainer* p = parent(); p && p->numChildren() && p->getChildAt(p->numChildren() - 1) != tryStrip.get())
            p->addChild(tryStrip);
    }
    tryStrip->visible = show;
    tryStrip->touchable = show;
}

void LevelEditor::resume() {
    // On top of every screen, over the play field.
    open_ = true;
    trying_ = false;
    // Comes after open_ and trying_ are set, so that trying() is false and the strip goes at once.
    updateTryStrip();
    visible = true;
    touchable = true;
    // Adding the editor to its parent again is what brings it to the front. That takes a shared
    // pointer, which weak_from_this supplies.
    if (auto self = weak_from_this().lock())
        if (DisplayObjectContainer* p = parent()) p->addChild(self);
    if (session_.titleMenu) session_.titleMenu->hide();
    if (session_.background) session_.background->hide();
    if (session_.topMenu) session_.topMenu->hide();
    // fieldListener_ is tested so that a second resume without a leave doesn't register the touch
    // handler twice.
    if (Controllers* c = session_.controllers; c && !fieldListener_)
        fieldListener_ = c->addEventListener(TouchEvent::TOUCH, [this](Event& e) { onFieldTouch(e); });
    // The back key (Escape, Backspace) does what BACK does.
    addBackListener(session_, backListener_, [this] { close(); });
    // A try or another screen may have used the space meanwhile, so the field is loaded again from
    // doc.
    rebuildField();
    refreshTools();
    refreshPanel();
}

// The field is cleared as in close, but doc is left as it is.
void LevelEditor::openMyLevels() {
    if (!session_.myLevels) return;
    leave();
    if (Space* sp = session_.space) sp->reset();
    if (session_.optics) session_.optics->reset();
    if (session_.controllers) session_.controllers->reset();
    session_.myLevels->show();
}

void LevelEditor::copyLink() {
    if (!session_.copyLevelLink || doc.size() == 0) return;
    copiedLink = session_.copyLevelLink(doc.text());
    // "-" marks a copy that failed, which the panel shows as not copied. An empty copiedLink means
    // that there is nothing to tell.
    if (copiedLink.empty()) copiedLink = "-";
    refreshPanel();
}

void LevelEditor::save() {
    // The editor's own saveLevel, if set, goes before the session's hook. With neither, saving
    // does nothing.
    auto& saver = saveLevel ? saveLevel : session_.saveOwnLevel;
    if (!saver) return;
    savedAs = saver(doc.text());
    if (savedAs.empty()) savedAs = "-";
    refreshPanel();
}

// An index out of range clears the selection to -1. selected is set before the focus is moved,
// because focusSelectedHandle compares the focused part with it.
void LevelEditor::select(int entry) {
    checkResults.clear();
    selected = entry >= 0 && entry < int(doc.size()) ? entry : -1;
    focusSelectedHandle();
    refreshPanel();
}

void LevelEditor::followKeyFocus() {
    KeyControl* keys = session_.ui ? session_.ui->keys.get() : nullptr;
    if (!keys) return;
    auto focus = keys->focusedButton();
    if (focus == seenFocus_.lock()) return;  // only when it moved
    // Held weakly, so remembering a handle doesn't keep it alive after the controllers are
    // rebuilt.
    seenFocus_ = focus;
    const int entry = entryOfTarget(focus.get());
    // This can't run in circles: select sets selected to the part that already has the focus, so
    // focusSelectedHandle finds nothing to move.
    if (entry >= 0 && entry != selected) select(entry);
}

void LevelEditor::focusSelectedHandle() {
    KeyControl* keys = session_.ui ? session_.ui->keys.get() : nullptr;
    if (!keys) return;
    const int on = entryOfTarget(keys->focusedButton().get());
    // A palette or tool button keeps the focus; only a part's handle follows.
    if (on >= 0 && on != selected) focusHandleOf(selected);
}

// Looks through the part's controller, container by container, for the first UIButton that is
// visible and touchable. With an index out of range or no such button, handle stays null.
void LevelEditor::focusHandleOf(int entry) {
    KeyControl* keys = session_.ui ? session_.ui->keys.get() : nullptr;
    const Controllers* c = session_.controllers;
    if (!keys || !c) return;
    std::shared_ptr<DisplayObject> handle;
    if (entry >= 0 && std::size_t(entry) < c->controllers.size()) {
        std::vector<DisplayObjectContainer*> open{dynamic_cast<DisplayObjectContainer*>(c->controllers[entry].get())};
        while (!open.empty() && !handle) {
            DisplayObjectContainer* box = open.back();
            open.pop_back();
            // The casts give null for a child that isn't a container; it is skipped here rather
            // than tested at each push.
            if (!box) continue;
            for (const auto& child : box->children()) {
                if (dynamic_cast<UIButton*>(child.get()) && child->visible && child->touchable) {
                    handle = child;
                    break;
                }
                open.push_back(dynamic_cast<DisplayObjectContainer*>(child.get()));
            }
        }
    }
    keys->focusButton(handle);
    // Remembered here too, so that the next followKeyFocus doesn't take this for a move by the
    // user.
    seenFocus_ = handle;
}

void LevelEditor::deleteSelected() {
    if (selected < 0 || preview) return;
    doc.remove(std::size_t(selected));
    // Removing a part in the middle leaves the index on the one that followed it. Removing the
    // last of three moves the selection from 2 to 1, and removing the only part gives -1.
    if (selected >= int(doc.size())) selected = int(doc.size()) - 1;
    edited(true);
}

void LevelEditor::undo() {
    if (preview || !doc.undo()) return;
    edited(true);
}

void LevelEditor::redo() {
    if (preview || !doc.redo()) return;
    edited(true);
}

void LevelEditor::toggleGrid() {
    grid = !grid;
    refreshTools();
}

void LevelEditor::toggleAngleSteps() {
    angleSteps = !angleSteps;
    refreshTools();
}

// doc isn't changed, so check results and notices stay. Going back reloads from doc, which drops
// whatever was moved during the preview.
void LevelEditor::togglePreview() {
    preview = !preview;
    rebuildField();
    refreshTools();
}

void LevelEditor::stepField(const std::string& key, int dir) {
    if (selected < 0 || preview || !doc.stepField(std::size_t(selected), key, dir)) return;
    edited(true);
}

void LevelEditor::toggleLock(EditorLock lock) {
    if (selected < 0 || preview || !session_.space) return;
    const std::size_t i = std::size_t(selected);
    if (!doc.setLocked(i, lock, !doc.locked(i, lock), *session_.space)) return;
    // The field isn't reloaded, since editable puts its own locks in place of the part's and would
    // load the same thing.
    edited(false);
}

void LevelEditor::stepLockField(const std::string& key, int dir) {
    if (selected < 0 || preview || !doc.stepLockField(std::size_t(selected), key, dir)) return;
    edited(false);
}

// ---------------------------------------------------------------------------

int LevelEditor::entryOfTarget(const DisplayObject* target) const {
    // Climbs from the touched object through its parents until one is a part's controller, and
    // returns that index. A null target, or one outside the controllers, gives -1.
    const Controllers* c = session_.controllers;
    if (!c) return -1;
    for (const DisplayObject* o = target; o; o = o->parent())
        for (std::size_t k = 0; k < c->controllers.size(); ++k)
            if (c->controllers[k].get() == o) return int(k);
    return -1;
}

void LevelEditor::onFieldTouch(Event& e) {
    auto* te = e.as<TouchEvent>();
    if (!open_ || !te || te->touches().empty()) return;
    // Only the first touch counts, so a second finger doesn't start an edit of its own.
    const Touch& t = te->touches().front();
    const int entry = entryOfTarget(t.target.get());
    if (entry < 0) return;
    if (t.phase == TouchPhase::Began) {
        // Moves are followed only for the part on which the touch began.
        dragging_ = entry;
        if (selected != entry) select(entry);
    } else if (t.phase == TouchPhase::Moved && entry == dragging_) {
        if (!preview) snapPart(std::size_t(entry));
    } else if (t.phase == TouchPhase::Ended) {
        // doc is written on release only, so a whole drag is one undo step. takeGeometry returns
        // false if nothing changed, and then a plain tap adds none.
        dragging_ = -1;
        // The preview plays with real locks: what is tried there is not an edit.
        if (!preview && session_.space && doc.takeGeometry(std::size_t(entry), *session_.space, std::size_t(entry))) {
            edited(false);
        }
    }
}

void LevelEditor::nudge(int dx, int dy) {
    if (selected < 0 || preview) return;
    const std::size_t i = std::size_t(selected);
    // One grid step from the nearest grid point, or a small step without the grid.
    const double sx = grid ? LevelDoc::GRID_X_STEP : 0.005, sy = grid ? LevelDoc::GRID_STEP : 0.005;
    // An entry without coordinates counts as being in the middle.
    const double x = doc.part(i).value("x", 0.5), y = doc.part(i).value("y", 0.5);
    // Snapping happens before and after the step. If the grid step were 0.05, y 0.52 would go to
    // 0.5 and one step down would give 0.55. With the grid on, the axis that isn't moved is
    // snapped as well.
    const json moved = {{"x", grid ? LevelDoc::snapX(LevelDoc::snapX(x) + dx * sx) : x + dx * sx},
                        {"y", grid ? LevelDoc::snapY(LevelDoc::snapY(y) + dy * sy) : y + dy * sy}};
    if (!doc.update(i, moved)) return;
    edited(true);
}

void LevelEditor::turn(int dir) {
    if (selected < 0 || preview || !doc.isSegment(std::size_t(selected))) return;
    const std::size_t i = std::size_t(selected);
    const double step = (angleSteps ? LevelDoc::ANGLE_STEP_DEGREES : 1) * std::numbers::pi / 180;
    const double a = doc.part(i).value("angle", 0.0);
    // With angle steps the old angle is snapped first, so a turn ends on a step: if steps were 15
    // degrees, 20 would become 15 and then 30. Without them a turn is one degree.
    const double turned = angleSteps ? LevelDoc::snapAngle(LevelDoc::snapAngle(a) + dir * step) : a + dir * step;
    if (!doc.set(i, "angle", std::round(turned * 1e5) / 1e5)) return;
    edited(true);
}

void LevelEditor::resize(int dir) {
    if (selected < 0 || preview) return;
    const std::size_t i = std::size_t(selected);
    const double r = doc.part(i).value("radius", 0.05);
    // Growing and shrinking use inverse factors, so one undoes the other: 0.05 grows to 0.055 and
    // shrinks back to 0.05. At either limit the value stays the same, and set reports no change.
    const double next = std::clamp(r * (dir > 0 ? 1.1 : 1 / 1.1), 0.005, LevelLoader::MAX_RADIUS);
    if (!doc.set(i, "radius", std::round(next * 1e5) / 1e5)) return;
    edited(true);
}

// Moves the part in the space while it is dragged, leaving doc alone until release. The grid is
// defined in design units, so the position is converted, snapped and converted back.
void LevelEditor::snapPart(std::size_t entry) {
    Space* sp = session_.space;
    if (!sp || entry >= sp->optics.size()) return;
    AbstractOpt& p = *sp->optics[entry];
    if (grid) {
        const double dx = LevelLoader::toDesign(*sp, "x", p.x), dy = LevelLoader::toDesign(*sp, "y", p.y);
        p.setX(LevelLoader::toSpace(*sp, "x", LevelDoc::snapX(dx)));
        p.setY(LevelLoader::toSpace(*sp, "y", LevelDoc::snapY(dy)));
    }
    if (angleSteps)
        if (AbstractSegmOpt* s = p.asSegment()) s->setAngle(LevelDoc::snapAngle(s->angle));
}

// True means that the editor has used the key; false leaves it to whoever asks next, such as the
// key focus or the back listener.
bool LevelEditor::onKey(int code, bool down) {
    if (!open_) return false;
    if (code == KEY_CTRL) {
        // Follows press and release, so that later keys can be read as Ctrl combinations.
        ctrl_ = down;
        return true;
    }
    // Shift goes on to the key focus too; with it held the arrows walk the
    // editor's buttons (Enter or Space taps the focused one), as the
    // gamepad's D-pad and A always do.
    if (code == KEY_SHIFT) {
        shift_ = down;
        return false;
    }
    // Gamepad buttons, Enter and Space belong to the key focus, which taps the focused button with
    // them.
    if (code >= PAD_BASE || code == KEY_ENTER || code == KEY_SPACE) return false;
    const bool arrow = code == KEY_LEFT || code == KEY_RIGHT || code == KEY_UP || code == KEY_DOWN;
    if (arrow && shift_) return false;
    // The release of a key is swallowed without acting, since its press did the work. Escape and
    // Backspace match nothing below on press, so both halves get through to the back listener.
    if (!down) return code != KEY_ESCAPE && code != KEY_BACKSPACE;  // back keys act on release, as elsewhere
    // Tab goes round the parts: with three of them, 2 is followed by (2 + 1) % 3 = 0, and without
    // a selection it starts at 0. Digits pick palette items from 1, so '1' is item 0, and place
    // ignores a digit beyond the list.
    const int n = int(doc.size());
    if (ctrl_ && (code == 'z' || code == 'Z')) undo();
    else if (ctrl_ && (code == 'y' || code == 'Y')) redo();
    else if (code == KEY_TAB && n > 0) select(selected < 0 ? 0 : (selected + 1) % n);
    else if (code == 127 || code == 'x' || code == 'X') deleteSelected();
    else if (code == 'g' || code == 'G') toggleGrid();
    else if (code == 'p' || code == 'P') togglePreview();
    else if (code == 'c' || code == 'C') check();
    else if (ctrl_ && (code == 's' || code == 'S')) save();
    else if (code == 't' || code == 'T') tryLevel();
    else if (code >= '1' && code <= '9') place(std::size_t(code - '1'));
    else if (code == KEY_LEFT || code == KEY_RIGHT || code == KEY_UP || code == KEY_DOWN) {
        // y grows downwards, so the up arrow is -1.
        const int dx = code == KEY_LEFT ? -1 : code == KEY_RIGHT ? 1 : 0;
        const int dy = code == KEY_UP ? -1 : code == KEY_DOWN ? 1 : 0;
        nudge(dx, dy);
    } else if (code == 'e' || code == 'E') turn(+1);
    else if (code == 'q' || code == 'Q') turn(-1);
    else if (code == KEY_EQUALS) resize(+1);
    else if (code == KEY_MINUS) resize(-1);
    else if (code == 'r' || code == 'R') toggleLock(EditorLock::Rotation);
    else if (code == 'm' || code == 'M') toggleLock(EditorLock::Position);
    else if (code == 'l' || code == 'L') openMyLevels();
    else if (code == 'k' || code == 'K') copyLink();
    else return false;
    return true;
}

}  // namespace lumora
