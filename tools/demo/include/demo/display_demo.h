#pragma once
// The display demo scene. Arguments:
//   --screenshot FILE  draw headless (offscreen video, virtual time) and save
//                      frame K as a PNG, then exit
//   --frames K         frames before the screenshot (default 90)
//   --size WxH         window size (default 800x600)
//   --font FILE        TTF/TTC to rasterise when the game's bitmap fonts are
//                      not built yet
// Returns the process exit code.
namespace lumora {

int runDisplayDemo(int argc, char** argv);

}  // namespace lumora
