#include "game/math.h"

#include "base/random.h"

namespace lumora {

void math::fill(Random& rng) {
    for (double& v : randomValues) v = rng.uniform();
    randomCount = 0;
}

}  // namespace lumora
