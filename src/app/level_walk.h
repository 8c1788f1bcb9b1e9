#pragma once
// The soak run (`lumora --walk-levels MINUTES`): every shipped level in turn,
// solved, through the game's own level start, each played until all its
// receivers are lit and one second more (or 8 s of game time), pass after
// pass until MINUTES of wall time are spent and two passes at least.
// Headless, on virtual time, progress in memory. Each pass ends with a line on stdout:
//   walk pass 1: 160 levels, 155 lit, 81234 frames, 95.2 s, peak RSS 251.3 MB
// so a script watching the process can tell the passes apart.
#include "replay.h"

namespace lumora {

// Returns 0 when every pass started every level, 1 when one did not load.
int walkLevels(ReplayTarget t, double minutes);

// The process's peak resident set size so far, in bytes (0 where unknown).
long long peakRssBytes();

}  // namespace lumora
