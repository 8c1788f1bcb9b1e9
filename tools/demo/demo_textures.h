#pragma once
// The demo's own art, drawn in code into one small atlas so the demo never
// waits for the game's art.
#include <map>
#include <memory>
#include <string>

#include "platform/texture.h"

namespace lumora::demo {

struct DemoAtlas {
    std::shared_ptr<Texture> texture;
    std::map<std::string, TextureRegion> frames;  // "orb", "gem", "star", "tile", "photon", "white"
    const TextureRegion* get(const std::string& name) const {
        auto it = frames.find(name);
        return it == frames.end() ? nullptr : &it->second;
    }
};

// Needs a GL context.
DemoAtlas makeDemoAtlas();

}  // namespace lumora::demo
