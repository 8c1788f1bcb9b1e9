// The box shown when the game gets no OpenGL ES 2 window.
#include "platform/gl_failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace lumora {
namespace {

// A default GlStack stands for a complete system, and each variant takes one piece away. The
// message must name the matching package, or advise a driver update when the stack shows nothing
// missing.
TEST(GlFailure, NamesTheFirstMissingPieceAndItsPackage) {
    GlStack all;
    GlStack noEgl = all, noGles = all, noVendor = all, noDri = all;
    noEgl.egl = false;
    noGles.gles = false;
    noVendor.eglVendor = false;
    // Missing Mesa drivers count only when Mesa is the vendor. nvidiaNoDri lacks them too but
    // leaves this flag alone, and no package is blamed.
    noDri.mesaVendor = true;
    noDri.mesaDri = false;
    GlStack nvidiaNoDri = all;  // another vendor needs no Mesa drivers
    nvidiaNoDri.mesaDri = false;
    // In the GLX case the stack is complete, so the advice there has to come from the SDL error
    // text.
    const struct {
        const char* name;
        GlStack stack;
        std::string sdlError;
        std::string says;
    } cases[] = {
        {"no EGL", noEgl, "EGL not initialized", "libegl1"},
        {"no GLES", noGles, "Could not load GLES library", "libgles2"},
        {"no EGL driver", noVendor, "Could not get EGL display", "libegl-mesa0"},
        {"no Mesa drivers", noDri, "Could not initialize EGL", "libgl1-mesa-dri"},
        {"GLX asked for", all, "Failed loading libGL.so.1: cannot open shared object file", "libgl1"},
        {"a driver that refuses", all, "Could not create GLES window surface", "Update the graphics driver"},
        {"another vendor", nvidiaNoDri, "Could not create GLES window surface", "Update the graphics driver"},
    };
    for (const auto& c : cases) {
        const std::string m = glFailureMessage("cannot open an OpenGL ES 2 window", c.sdlError, c.stack);
        EXPECT_NE(m.find(c.says), std::string::npos) << c.name << ": " << m;
        EXPECT_NE(m.find(c.sdlError), std::string::npos) << c.name;  // SDL's own words stay
        // rfind at position 0 pins the opening: the first argument is placed between "Lumora " and
        // a full stop.
        EXPECT_EQ(m.rfind("Lumora cannot open an OpenGL ES 2 window.", 0), 0u) << c.name;
    }
    // Packages that are there are not blamed.
    const std::string fine = glFailureMessage("cannot open an OpenGL ES 2 window", "Could not create surface", all);
    for (const char* pkg : {"libegl1", "libgles2", "libegl-mesa0", "libgl1-mesa-dri"})
        EXPECT_EQ(fine.find(pkg), std::string::npos) << pkg;
}

// Counts bytes, so a line with multi-byte characters measures longer than it looks. Empty text
// gives 0.
std::size_t longestLine(const std::string& s) {
    std::istringstream in(s);
    std::size_t longest = 0;
    for (std::string line; std::getline(in, line);) longest = std::max(longest, line.size());
    return longest;
}

TEST(GlFailure, TheTextIsWrappedToShortLines) {
    const std::string m = glFailureMessage(
        "cannot open an OpenGL ES 2 window",
        "Could not create GLES window surface on this display because the driver said no to every config", {});
    const std::string wrapped = wrapText(m, 60);
    // Holds because no word in the message is over 60 long; wrapText leaves a longer word whole on
    // its own line.
    EXPECT_LE(longestLine(wrapped), 60u) << wrapped;
    // Only spaces became line breaks: nothing was lost or added.
    std::string back = wrapped;
    // The message may have line breaks of its own, so both sides are flattened before comparing.
    // Equality then shows each space was swapped one for one.
    for (char& c : back) c = c == '\n' ? ' ' : c;
    std::string flat = m;
    for (char& c : flat) c = c == '\n' ? ' ' : c;
    EXPECT_EQ(back, flat);
}

TEST(GlFailure, WrappingKeepsBreaksLongWordsAndCountsCharacters) {
    // The width is inclusive: "one two" is exactly 7 and stays together, while "three" would make
    // 13 and moves down. At width 3, "three" overflows rather than being split. Existing breaks,
    // blank lines included, are kept. In the accented case, counting bytes would give 11 and break
    // at the space.
    const struct {
        std::string text;
        std::size_t columns;
        std::string wrapped;
    } cases[] = {
        {"", 10, ""},
        {"one two three", 7, "one two\nthree"},
        {"one two three", 3, "one\ntwo\nthree"},
        {"a\n\nb c", 1, "a\n\nb\nc"},
        {"/usr/lib/x86_64-linux-gnu/libGL.so.1 x", 10, "/usr/lib/x86_64-linux-gnu/libGL.so.1\nx"},
        {"\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9", 7, "\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9"},  // 7 characters, 11 bytes
    };
    for (const auto& c : cases) EXPECT_EQ(wrapText(c.text, c.columns), c.wrapped) << c.text;
}

}  // namespace
}  // namespace lumora
