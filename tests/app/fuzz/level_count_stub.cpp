// The replay parser asks the level catalogue how many levels there are; the
// fuzz targets take this stand-in instead of the whole catalogue.
#include "ui/level_man.h"

int lumora::LevelMan::firstLevelOfPack(int pack) {
    static constexpr int counts[TOTAL_LEVEL_PACKS] = {
        LEVELPACK_0_TOTAL_LEVELS, LEVELPACK_1_TOTAL_LEVELS, LEVELPACK_2_TOTAL_LEVELS, LEVELPACK_3_TOTAL_LEVELS,
        LEVELPACK_4_TOTAL_LEVELS, LEVELPACK_5_TOTAL_LEVELS, LEVELPACK_6_TOTAL_LEVELS, LEVELPACK_7_TOTAL_LEVELS,
        LEVELPACK_8_TOTAL_LEVELS, LEVELPACK_9_TOTAL_LEVELS, LEVELPACK_10_TOTAL_LEVELS};
    int first = 0;
    for (int p = 0; p < pack && p < TOTAL_LEVEL_PACKS; ++p) first += counts[p];
    return first;
}
