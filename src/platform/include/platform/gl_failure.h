#pragma once
// When the game cannot get an OpenGL ES 2 window: what is missing, in words
// a player can act on, laid out for a message box that fits small screens.
#include <cstddef>
#include <string>

namespace lumora {

// What this machine has of the GL stack the game starts through.
struct GlStack {
    bool egl = true;         // libEGL.so.1 (Debian: libegl1) loads
    bool gles = true;        // libGLESv2.so.2 (Debian: libgles2) loads
    bool eglVendor = true;   // an EGL driver is registered with libglvnd
    bool mesaVendor = false;  // ... and it is Mesa's
    bool mesaDri = true;     // Mesa's hardware and software drivers are there
};

// Looks at this machine's libraries and driver files.
GlStack probeGlStack();

// The box's text: what failed, what is missing and which package brings it,
// and SDL's own words last. `what` says what failed ("cannot open an
// OpenGL ES 2 window").
std::string glFailureMessage(const std::string& what, const std::string& sdlError, const GlStack& stack);

// Breaks text into lines of at most `columns` characters at spaces (a
// longer word keeps its own line); existing line breaks stay. Counts UTF-8
// characters, not bytes.
std::string wrapText(const std::string& text, std::size_t columns);

}  // namespace lumora
