/*
 * Lists the player's own levels, one row each with a play and an edit button, and hands over to
 * the game, the editor or the title menu. show() clears the play field, refills the rows through
 * rebuild() and puts the screen above its siblings. The ways out, play(), edit(), newLevel() and
 * back(), all call hide() before another screen opens. The row buttons carry only an index into
 * levels, so the buttons and that list have to be refilled together.
 */
#include "ui/editor/my_levels.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "display/text_edit.h"

#include "managers/cookies.h"
#include "ui/background.h"
#include "ui/level_man.h"
#include "ui/screen_kit.h"
#include "ui/session_slot.h"
#include "ui/strings.h"
#include "ui/title_menu.h"
#include "ui/top_menu_gameplay.h"
#include "view/controllers.h"
#include "view/optics.h"
#include "game/space.h"
#include "view/ui_sizes.h"

namespace lumora {

namespace {
// As the editor's box would take it: printable and capped, so a file from
// elsewhere cannot break the row into lines or run it off the screen.
std::string cleaned(const std::string& text, std::size_t cap) {
    TextEdit e;
    e.maxChars = cap;
    typeText(e, text);
    return toUtf8(e.text);
}
}  // namespace

// Prefers the name inside the level text and falls back to level.name when that is missing, not a
// string or only spaces. The author follows in brackets if it has any non-space character: "Maze"
// by "Bo" gives "Maze (Bo)".
std::string ownLevelTitle(const OwnLevel& level) {
    std::string name, author;
    try {
        const nlohmann::json j = nlohmann::json::parse(level.text);
        if (j.is_object()) {
            if (auto it = j.find("name"); it != j.end() && it->is_string()) name = it->get<std::string>();
            if (auto it = j.find("author"); it != j.end() && it->is_string()) author = it->get<std::string>();
        }
    } catch (const std::exception&) {
        // A file that is not a level at all still gets its row, by file name.
    }
    // Cleaned before the blank test, so a name that cleaned() reduces to nothing also gets the
    // fallback.
    name = cleaned(name, LevelEditor::MAX_NAME_CHARS);
    author = cleaned(author, LevelEditor::MAX_AUTHOR_CHARS);
    std::string title = name.find_first_not_of(' ') == std::string::npos ? level.name : name;
    if (author.find_first_not_of(' ') != std::string::npos) title += " (" + author + ")";
    return title;
}

MyLevels::MyLevels(GameSession& session) : session_(session) {
    claimSlot(session_.myLevels, this, "MyLevels");
    visible = false;
    touchable = false;
}

// The back listener captures this, so it has to go before the object does.
MyLevels::~MyLevels() {
    removeBackListener(session_, backListener_);
    releaseSlot(session_.myLevels, this);
}

void MyLevels::rebuild() {
    removeChildren(true);
    playButtons.clear();
    editButtons.clear();
    // Without the listing hook the list is simply empty and the empty message shows.
    levels = session_.listOwnLevels ? session_.listOwnLevels() : std::vector<OwnLevel>{};
    // Drops from the front, so the last MAX_ROWS entries stay: with a cap of 8 and 10 levels, the
    // first 2 go.
    if (levels.size() > MAX_ROWS) levels.erase(levels.begin(), levels.end() - std::ptrdiff_t(MAX_ROWS));
    const double W = stageW(session_), H = stageH(session_);
    const double h = std::max(22.0, 0.8 * UiSizes::textButtonHeight);
    const double gap = 0.2 * h;
    // Shares of the stage width. At W = 1000 the title runs from 100 to 600, play takes the next
    // 140 after one gap, and edit ends at 880 plus two gaps.
    const double left = 0.1 * W, nameW = 0.5 * W, buttonW = 0.14 * W;
    auto text = [&](const std::string& s, double x, double y, double w, std::uint32_t colour, HAlign align) {
        auto t = std::make_shared<TextField>(w, h, s, textFont(session_), 0.62 * h, colour);
        t->setHAlign(align);
        t->setVAlign(VAlign::Center);
        t->setAutoScale(true);
        t->touchable = false;
        t->setPosition(x, y);
        addChild(t);
    };
    text(stringByID(session_, "MY_LEVELS"), 0, 0.06 * H, W, 0xFFE070, HAlign::Center);
    double y = 0.06 * H + 1.6 * h;
    if (levels.empty()) text(stringByID(session_, "MY_LEVELS_EMPTY"), 0.05 * W, y, 0.9 * W, 0xC8D4E8, HAlign::Center);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string mark = passed(i) ? "  " + stringByID(session_, "MY_LEVELS_PASSED") : "";
        text(ownLevelTitle(levels[i]) + mark, left, y, nameW, passed(i) ? 0x9CFF9C : 0xFFFFFF, HAlign::Left);
        // The index is captured by value, as i changes with the loop. The this-> is needed because
        // the local variable play hides the method of the same name.
        auto play = std::make_shared<EditorButton>(session_, stringByID(session_, "PLAY"), buttonW, h, [this, i] { this->play(i); });
        play->setPosition(left + nameW + gap, y);
        addChild(play);
        playButtons.push_back(play);
        auto edit = std::make_shared<EditorButton>(session_, stringByID(session_, "EDITOR_EDIT"), buttonW, h, [this, i] { this->edit(i); });
        edit->setPosition(left + nameW + buttonW + 2 * gap, y);
        addChild(edit);
        editButtons.push_back(edit);
        y += h + gap;
    }
    const double bw = 0.3 * W;
    newButton = std::make_shared<EditorButton>(session_, stringByID(session_, "EDITOR_NEW"), bw, h, [this] { newLevel(); });
    newButton->setPosition(0.5 * W - bw - gap, H - 2 * h);
    addChild(newButton);
    backButton = std::make_shared<EditorButton>(session_, stringByID(session_, "BACK"), bw, h, [this] { back(); });
    backButton->setPosition(0.5 * W + gap, H - 2 * h);
    addChild(backButton);
}

// Looked up by a key made from the level's text, not its file name. A bad index or missing cookies
// count as not passed.
bool MyLevels::passed(std::size_t i) const {
    return i < levels.size() && session_.cookies && session_.cookies->isPassed(LevelMan::progressKey(levels[i].text));
}

void MyLevels::show() {
    // Coming back from a level: its play field and top bar go.
    if (session_.topMenu) session_.topMenu->hide();
    if (Space* sp = session_.space) sp->reset();
    if (session_.optics) session_.optics->reset();
    if (session_.controllers) session_.controllers->reset();
    // Runs on every show, so a level just passed or edited appears in its present state.
    rebuild();
    shown_ = true;
    visible = true;
    touchable = true;
    if (auto self = weak_from_this().lock())
        if (DisplayObjectContainer* p = parent()) p->addChild(self);  // above the other screens
    if (session_.background) session_.background->show();
    addBackListener(session_, backListener_, [this] { back(); });
}

void MyLevels::hide() {
    shown_ = false;
    visible = false;
    touchable = false;
    removeBackListener(session_, backListener_);
}

void MyLevels::play(std::size_t i) {
    if (i >= levels.size() || !session_.levels) return;
    LoadedLevel level;
    level.text = levels[i].text;
    level.name = levels[i].name;
    // Passed: back to the list, which now shows the tick.
    level.onPassed = [s = &session_] {
        // Goes through the session's slot instead of capturing this, so an empty slot makes it do
        // nothing.
        if (s->myLevels) s->myLevels->show();
    };
    hide();
    if (session_.background) session_.background->hide();
    // The list is already hidden here, so a level that does not start must bring it and the
    // background back.
    if (!session_.levels->playLoadedLevel(std::move(level))) show();
}

void MyLevels::edit(std::size_t i) {
    if (i >= levels.size() || !session_.editor) return;
    // A copy, so the text does not depend on levels, which a later show() refills.
    const std::string text = levels[i].text;
    hide();
    try {
        session_.editor->open(nlohmann::json::parse(text));
    } catch (const std::exception&) {
        show();
    }
}

void MyLevels::newLevel() {
    // Checked before hide(), so without an editor the list stays on screen.
    if (!session_.editor) return;
    hide();
    session_.editor->open();
}

void MyLevels::back() {
    hide();
    if (session_.titleMenu) {
        session_.titleMenu->placeButtons();
        session_.titleMenu->show();
    }
}

}  // namespace lumora
