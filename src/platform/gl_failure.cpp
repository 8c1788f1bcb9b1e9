/*
 * Works out why OpenGL ES could not start and words it for the player. probeGlStack() checks the
 * machine for the loader libraries and driver files and records what it finds in a GlStack.
 * glFailureMessage() turns that and SDL's error text into one piece of advice, and wrapText()
 * breaks long text into lines of limited width.
 */
#include "platform/gl_failure.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace lumora {

namespace {

bool loads(const char* soname) {
#ifdef __EMSCRIPTEN__
    (void)soname;
    return true;
#else
    // Loading is the only real test that the library and its dependencies resolve; the handle is
    // closed at once, as only the answer matters.
    void* h = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (h) dlclose(h);
    return h != nullptr;
#endif
}

// Files in `dir` whose name ends with `suffix`.
std::vector<std::string> filesEnding(const std::string& dir, const std::string& suffix) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a folder that does not exist gives an empty range instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        // The size test comes first because the unsigned subtraction would wrap for a name shorter
        // than the suffix.
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(name);
    }
    return out;
}

std::size_t utf8Length(const std::string& s) {
    std::size_t n = 0;
    // Counts every byte except continuation bytes (10xxxxxx): "é" is C3 A9, where C3 counts and A9
    // does not, giving 1.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

GlStack probeGlStack() {
    GlStack s;
    s.egl = loads("libEGL.so.1");
    s.gles = loads("libGLESv2.so.2");
    // libglvnd's vendor files, or the ones the environment points it at.
    std::vector<std::string> vendors;
    for (const char* dir : {"/usr/share/glvnd/egl_vendor.d", "/etc/glvnd/egl_vendor.d", "/usr/local/share/glvnd/egl_vendor.d"})
        for (auto& f : filesEnding(dir, ".json")) vendors.push_back(f);
    const char* files = std::getenv("__EGL_VENDOR_LIBRARY_FILENAMES");
    const char* dirs = std::getenv("__EGL_VENDOR_LIBRARY_DIRS");
    // A non-empty variable counts as a driver without looking at the paths in it.
    s.eglVendor = !vendors.empty() || (files && *files) || (dirs && *dirs);
    for (const auto& v : vendors) s.mesaVendor = s.mesaVendor || v.find("mesa") != std::string::npos;
#ifdef LUMORA_DRI_DIR
    s.mesaDri = !filesEnding(LUMORA_DRI_DIR, "_dri.so").empty() || std::getenv("LIBGL_DRIVERS_PATH") != nullptr;
#endif
    return s;
}

// The checks run from the lowest layer up and the first gap wins, since a later one means little
// while an earlier one is missing. SDL's own text is kept at the end in every case.
std::string glFailureMessage(const std::string& what, const std::string& sdlError, const GlStack& stack) {
    std::string missing;
    if (!stack.egl)
        missing = "The EGL library libEGL.so.1 is missing. Install the package libegl1.";
    else if (!stack.gles)
        missing = "The OpenGL ES library libGLESv2.so.2 is missing. Install the package libgles2.";
    else if (!stack.eglVendor)
        missing = "No EGL graphics driver is installed. Install your graphics driver, for example Mesa's "
                  "package libegl-mesa0.";
    else if (stack.mesaVendor && !stack.mesaDri)
        missing = "Mesa's graphics drivers are missing. Install the package libgl1-mesa-dri.";
    else if (sdlError.find("libGL.so.1") != std::string::npos)
        missing = "The OpenGL library libGL.so.1 is missing. Install the package libgl1.";
    else
        missing = "The graphics driver offers no OpenGL ES 2 on this display. Update the graphics driver, "
                  "or try another session (X11 or Wayland).";
    return "Lumora " + what + ".\n\n" + missing + "\n\n(" + sdlError + ")";
}

std::string wrapText(const std::string& text, std::size_t columns) {
    std::string out, line;
    std::size_t lineLen = 0;
    std::size_t start = 0;
    // `<=` allows a last empty paragraph: for "a\n" the second pass starts at 2, the text's size,
    // finds nothing and ends the loop.
    while (start <= text.size()) {
        const std::size_t nl = text.find('\n', start);
        const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        line.clear();
        lineLen = 0;
        std::size_t p = 0;
        while (p < para.size()) {
            const std::size_t sp = para.find(' ', p);
            const std::string word = para.substr(p, sp == std::string::npos ? std::string::npos : sp - p);
            p = sp == std::string::npos ? para.size() : sp + 1;
            // Runs of spaces give empty words, so they collapse to a single space.
            if (word.empty()) continue;
            const std::size_t len = utf8Length(word);
            // The 1 is the joining space: at 10 columns "hello world" needs 5 + 1 + 5 = 11 and
            // breaks. A word wider than the limit is not cut but gets a line to itself.
            if (lineLen > 0 && lineLen + 1 + len > columns) {
                out += line + "\n";
                line.clear();
                lineLen = 0;
            }
            if (lineLen > 0) line += ' ', ++lineLen;
            line += word;
            lineLen += len;
        }
        out += line;
        if (nl == std::string::npos) break;
        out += '\n';
        start = nl + 1;
    }
    return out;
}

}  // namespace lumora
