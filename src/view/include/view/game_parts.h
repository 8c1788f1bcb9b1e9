#pragma once
// The simulation core as the view sees it. The core's part geometry and the
// display's geometry both name their point type `Point`; inside the view the
// core's one is spelled `PartPoint` so both can be used in one file. No
// function of the core takes or returns it, only fields hold it, so the
// objects are the same either way. Include the core through this header in
// every view file.
#define Point PartPoint
#include "game/game.h"
#undef Point
