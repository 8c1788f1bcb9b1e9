/*
 * Saves window settings into a scratch data folder, loads them back and checks which values
 * survive. The fixture makes a new data home for each test, so the first load finds no file; the
 * second test writes the JSON by hand to feed the loader unusable sizes.
 */
#include "platform/window_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "test_assets.h"

namespace lumora {
namespace {

class WindowSettingsTest : public ::testing::Test {
protected:
    test::ScopedDataHome home_;
    const test::TempDir& dir = home_.dir;
};

TEST_F(WindowSettingsTest, KeptBesideTheProgressAndRestored) {
    EXPECT_FALSE(loadWindowSettings().known) << "first start";
    WindowSettings s;
    s.fullscreen = true;
    s.width = 984;
    s.height = 738;
    ASSERT_TRUE(saveWindowSettings(s));
    EXPECT_TRUE(std::ifstream(dir.file("lumora_window.json")).good());
    WindowSettings back = loadWindowSettings();
    EXPECT_TRUE(back.known);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_EQ(back.width, 984);
    EXPECT_EQ(back.height, 738);
    // Leaving full screen keeps the size.
    s.fullscreen = false;
    // A zero size must not overwrite the stored one: the width is still 984 after this save.
    s.width = s.height = 0;
    ASSERT_TRUE(saveWindowSettings(s));
    back = loadWindowSettings();
    EXPECT_FALSE(back.fullscreen);
    EXPECT_EQ(back.width, 984);
}

TEST_F(WindowSettingsTest, SizesOutOfRangeAreNotRestored) {
    // One unusable number discards both: 800 with an empty height must load as 0 by 0.
    const char* bad[][2] = {{"50", "40"}, {"99999", "600"}, {"800", "x"}, {"-800", "600"}, {"800", ""}};
    for (const auto& b : bad) {
        // The unnamed stream closes at the semicolon, so the text is on disk before the load.
        std::ofstream(dir.file("lumora_window.json"))
            << R"({"fullscreen": "false", "width": ")" << b[0] << R"(", "height": ")" << b[1] << R"("})";
        const WindowSettings s = loadWindowSettings();
        EXPECT_EQ(s.width, 0) << b[0] << "x" << b[1];
        EXPECT_EQ(s.height, 0) << b[0] << "x" << b[1];
        EXPECT_TRUE(s.known) << "full screen is still read";
    }
}

}  // namespace
}  // namespace lumora
