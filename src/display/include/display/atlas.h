#pragma once
// The texture atlases the display tree draws its images from: named frames
// of the platform's textures, decoded on worker threads (PendingAtlas). The
// display tree is built on the platform's rendering types; this is where
// the layers above take the atlas ones from.
#include "platform/atlas.h"
