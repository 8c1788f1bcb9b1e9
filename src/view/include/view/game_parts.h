#pragma once
// The simulation core as the view sees it: one include for every view file.
#include "game/game.h"
