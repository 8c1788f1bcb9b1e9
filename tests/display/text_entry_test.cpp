// Typing into a one-line text box: the editing rules on their own, then the
// box on a stage (focus, Enter and Escape on release, the platform's switch).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/input.h"
#include "display/stage.h"
#include "display/text_entry.h"

namespace lumora {
namespace {

// Typed text and keys in order; a key is a positive code, text a string.
struct Step {
    std::string text;
    // Zero marks a text step. Any other value makes the step a key, and its text is then not
    // looked at.
    int key = 0;
};

// Each row runs on a fresh TextEdit. The start text is typed like the rest, so the cap and the
// character filter apply to it too, and the cursor stands behind it when the steps begin.
TEST(TextEdit, TypingAndKeys) {
    struct Case {
        const char* what;
        std::string start;
        std::size_t cap;
        std::vector<Step> steps;
        std::string expected;
        std::size_t cursor;
    };
    // Row two, traced: "ac" leaves the cursor at 2, Left moves it to 1, "b" goes in there, giving
    // "abc" with the cursor at 2. Some literals are split, as in "\x7f" "d", because a hex escape
    // takes every hex digit that follows it and would swallow the d.
    const Case cases[] = {
        {"text goes in at the end", "", 10, {{"abc"}}, "abc", 3},
        {"and at the cursor", "ac", 10, {{"", KEY_LEFT}, {"b"}}, "abc", 2},
        {"backspace takes the character before", "abc", 10, {{"", KEY_BACKSPACE}}, "ab", 2},
        {"backspace at the start does nothing", "abc", 10, {{"", KEY_HOME}, {"", KEY_BACKSPACE}}, "abc", 0},
        {"delete takes the character after", "abc", 10, {{"", KEY_HOME}, {"", KEY_DELETE}}, "bc", 0},
        {"delete at the end does nothing", "abc", 10, {{"", KEY_DELETE}}, "abc", 3},
        {"the cursor stops at both ends", "ab", 10, {{"", KEY_RIGHT}, {"", KEY_LEFT}, {"", KEY_LEFT}, {"", KEY_LEFT}}, "ab", 0},
        {"end goes back to the end", "ab", 10, {{"", KEY_HOME}, {"", KEY_END}, {"c"}}, "abc", 3},
        {"the cap cuts what is typed past it", "", 4, {{"abcdef"}}, "abcd", 4},
        {"a full box takes nothing more", "abcd", 4, {{"", KEY_HOME}, {"x"}}, "abcd", 0},
        {"the cap counts characters, not bytes", "", 3, {{"ÉЖ中文"}}, "ÉЖ中", 3},
        {"backspace takes a whole character", "Жё", 10, {{"", KEY_BACKSPACE}}, "Ж", 1},
        {"control characters are dropped", "", 10, {{"a\nb\tc\x7f" "d\x1b"}}, "abcd", 4},
        {"C1 controls are dropped", "", 10, {{"a\xc2\x85" "b"}}, "ab", 2},
        {"malformed bytes are dropped", "", 10, {{"a\xff\xfe" "b\xc3"}}, "ab", 2},
        {"line separators are dropped", "", 10, {{"a\xe2\x80\xa8" "b"}}, "ab", 2},
        {"an emoji is one character", "", 10, {{"\xf0\x9f\x92\xa1"}}, "\xf0\x9f\x92\xa1", 1},
        {"other keys change nothing", "ab", 10, {{"", 'G'}, {"", KEY_UP}}, "ab", 2},
    };
    for (const Case& c : cases) {
        TextEdit e;
        // Set before the start text goes in, so that "abcd" with a cap of 4 is already a full box
        // when the steps run.
        e.maxChars = c.cap;
        typeText(e, c.start);
        for (const Step& s : c.steps) {
            if (s.key) typeKey(e, s.key);
            else typeText(e, s.text);
        }
        EXPECT_EQ(toUtf8(e.text), c.expected) << c.what;
        // The cursor counts characters, while the text is compared as UTF-8: "Ж" is two bytes but
        // leaves the cursor at 1.
        EXPECT_EQ(e.cursor, c.cursor) << c.what;
    }
}

// typeKey only reports that typing should end. The text stays "x" even for Cancelled, so putting
// the old text back is left to the box.
TEST(TextEdit, KeysThatEndTyping) {
    const std::pair<int, TextKey> cases[] = {
        {KEY_ENTER, TextKey::Done},        {PAD_A, TextKey::Done},          {KEY_ESCAPE, TextKey::Cancelled},
        {KEY_BACK, TextKey::Cancelled},    {PAD_B, TextKey::Cancelled},     {KEY_SPACE, TextKey::Ignored},
    };
    for (const auto& [key, expected] : cases) {
        TextEdit e;
        typeText(e, "x");
        EXPECT_EQ(typeKey(e, key), expected) << key;
        EXPECT_EQ(toUtf8(e.text), "x") << key;
    }
}

// Records both outward calls, the platform switch and the finished texts, so tests can check their
// number and order as well as the final state.
class OnStage : public ::testing::Test {
protected:
    Stage stage{400, 300};
    std::vector<bool> switches;  // what the platform was told
    std::shared_ptr<TextEntry> box = std::make_shared<TextEntry>(200, 30, "gothic", 20, 8);
    std::vector<std::string> done;
    void SetUp() override {
        stage.wantsText = [this](bool on) { switches.push_back(on); };
        box->onDone = [this](const std::string& t) { done.push_back(t); };
        stage.addChild(box);
    }
    // Returns the stage's answer: true when the typing box took the key, false when it goes on to
    // others.
    bool key(int code, bool down) {
        KeyEvent k;
        k.keyCode = code;
        k.down = down;
        return stage.processTextKey(k);
    }
    // Both halves are needed, since Enter and Escape act on the release and only after a press.
    void press(int code) {
        key(code, true);
        key(code, false);
    }
    // Both phases carry the same id, so the stage sees one touch that begins and ends on the box.
    void tapBox() {
        for (TouchPhase ph : {TouchPhase::Began, TouchPhase::Ended}) {
            TouchPoint p;
            p.id = 1;
            p.phase = ph;
            p.x = 10;
            p.y = 10;
            stage.processTouch(p);
        }
    }
};

TEST_F(OnStage, ATapStartsTypingAndEnterKeepsIt) {
    box->setText("old");
    tapBox();
    ASSERT_TRUE(box->editing());
    EXPECT_EQ(stage.textFocus(), box.get());
    EXPECT_EQ(switches, (std::vector<bool>{true}));
    // Takes the "d" from "old", which shows that the tap left the cursor at the end; "d!" then
    // makes "old!".
    press(KEY_BACKSPACE);
    stage.processText(TextInput{"d!"});
    EXPECT_EQ(box->text(), "old!");
    EXPECT_TRUE(box->caret->visible);
    press(KEY_ENTER);
    EXPECT_FALSE(box->editing());
    EXPECT_EQ(done, (std::vector<std::string>{"old!"}));
    EXPECT_EQ(stage.textFocus(), nullptr);
    EXPECT_EQ(switches, (std::vector<bool>{true, false}));
    // Typed text with nobody asking goes nowhere.
    stage.processText(TextInput{"zz"});
    EXPECT_EQ(box->text(), "old!");
}

TEST_F(OnStage, EscapePutsTheOldTextBack) {
    box->setText("old");
    box->begin();
    stage.processText(TextInput{"er"});
    press(KEY_ESCAPE);
    EXPECT_EQ(box->text(), "old");
    // Cancelling does not call onDone; "older" is dropped without the owner hearing of it.
    EXPECT_TRUE(done.empty());
    EXPECT_FALSE(box->editing());
}

TEST_F(OnStage, TheEnterThatOpenedTheBoxDoesNotCloseIt) {
    // The key focus taps on Enter's press; its release reaches the box.
    key(KEY_ENTER, true);
    // Typing starts between the press and the release, so the box gets a release whose press it
    // never had. It takes that key but must go on editing.
    box->begin();
    EXPECT_TRUE(key(KEY_ENTER, false));
    EXPECT_TRUE(box->editing());
    // Every key is the box's while it types, but the modifiers go on.
    EXPECT_TRUE(key('G', true));
    EXPECT_FALSE(key(KEY_SHIFT, true));
}

TEST_F(OnStage, AnotherBoxTakingTheFocusKeepsWhatWasTyped) {
    auto other = std::make_shared<TextEntry>(200, 30, "gothic", 20, 8);
    other->y = 100;
    stage.addChild(other);
    box->begin();
    stage.processText(TextInput{"abc"});
    other->begin();
    EXPECT_FALSE(box->editing());
    // The box losing the focus finishes as if Enter had been pressed, so onDone gets its text.
    EXPECT_EQ(done, (std::vector<std::string>{"abc"}));
    EXPECT_EQ(stage.textFocus(), other.get());
    // Typing stays on across the hand-over.
    EXPECT_EQ(switches, (std::vector<bool>{true}));
}

TEST_F(OnStage, ABoxLeavingTheStageStopsTyping) {
    box->begin();
    stage.processText(TextInput{"abc"});
    // The fixture's own pointer keeps the box alive after removal, so its state can still be
    // checked. Leaving the stage keeps the text, as Enter does, and switches the platform's typing
    // off.
    box->removeFromParent();
    EXPECT_FALSE(box->editing());
    EXPECT_EQ(done, (std::vector<std::string>{"abc"}));
    EXPECT_EQ(switches, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace lumora
