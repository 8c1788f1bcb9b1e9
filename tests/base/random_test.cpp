/*
 * Checks the seeding function against known values and the generator for repeatability and range.
 */
#include <base/random.h>
#include <gtest/gtest.h>

// Reference values from the published xoshiro256** and splitmix64 algorithms.
TEST(Random, SplitmixMatchesReference) {
    std::uint64_t s = 1234567;
    // The state is passed by reference and moves on, so the second call gives the next value.
    EXPECT_EQ(lumora::splitmix64(s), 6457827717110365317ull);
    EXPECT_EQ(lumora::splitmix64(s), 3203168211198807973ull);
}

TEST(Random, SameSeedSameStreamAndRange) {
    lumora::Xoshiro256 a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        double x = a.uniform();
        EXPECT_EQ(x, b.uniform());
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
        // One differing draw in a thousand is enough.
        differs |= (x != c.uniform());
    }
    EXPECT_TRUE(differs);
}
