/*
 * Draws the random table anew in index order and zeroes its count.
 */
#include "game/math.h"

#include "base/random.h"

namespace lumora {

void RandomTable::fill(Random& rng) {
    for (double& v : randomValues) v = rng.uniform();
    randomCount = 0;
}

}  // namespace lumora
