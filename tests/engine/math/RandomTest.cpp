// The process-wide random sequence: fixed bit stream, seeding, and ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/math/Pcg32.h"
#include "engine/math/Random.h"

namespace eng {
namespace {

class RandomTest : public ::testing::Test {
protected:
    void TearDown() override { seedRandom(kDefaultRandomSeed); }
};

TEST(Pcg32Test, MatchesPublishedReferenceOutput) {
    // The reference demo's first outputs for seed 42, stream 54: the same bits on any machine.
    Pcg32 g(42, 54);
    const uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (uint32_t e : expected) EXPECT_EQ(g.next(), e);
}

TEST(Pcg32Test, NextBelowCoversEveryValue) {
    Pcg32 g(7);
    int seen[6] = {};
    for (int i = 0; i < 6000; ++i) ++seen[g.nextBelow(6)];
    for (int n : seen) EXPECT_GT(n, 850);
    EXPECT_EQ(g.nextBelow(0), 0u);
    EXPECT_EQ(g.nextBelow(1), 0u);
}

TEST_F(RandomTest, SameSeedSameSequence) {
    auto draw = [] {
        std::vector<float> v;
        for (int i = 0; i < 20; ++i) {
            v.push_back(static_cast<float>(randomRange(0, 1000)));
            v.push_back(randomRange(-3.f, 3.f));
            v.push_back(randomInsideUnitSphere().z);
        }
        return v;
    };
    seedRandom(99);
    const auto first = draw();
    seedRandom(99);
    EXPECT_EQ(draw(), first);
    seedRandom(100);
    EXPECT_NE(draw(), first);
}

TEST_F(RandomTest, DefaultSeedIsPinned) {
    // Pins the mapping from bits to numbers: a change here changes every recorded replay.
    seedRandom(kDefaultRandomSeed);
    Pcg32 ref(kDefaultRandomSeed);
    EXPECT_FLOAT_EQ(randomValue(), static_cast<float>(ref.next() >> 8) / 16777215.f);
    EXPECT_EQ(randomRange(10, 20), 10 + static_cast<int>(ref.nextBelow(10)));
}

TEST_F(RandomTest, SpherePointDrawOrderIsPinned) {
    // z, y, x from the sequence, whichever way the compiler orders a call's arguments: the
    // wanderers' targets, and every replay of a level with wanderers, hang on it.
    seedRandom(kDefaultRandomSeed);
    Pcg32 ref(kDefaultRandomSeed);
    auto unit = [&ref] { return static_cast<float>(ref.next() >> 8) / 16777215.f * 2.f - 1.f; };
    for (int i = 0; i < 20; ++i) {
        Vec3 expected;
        for (;;) {
            const float z = unit();
            const float y = unit();
            const float x = unit();
            expected = Vec3(x, y, z);
            if (x * x + y * y + z * z <= 1.f) break;
        }
        const Vec3 p = randomInsideUnitSphere();
        EXPECT_EQ(p.x, expected.x);
        EXPECT_EQ(p.y, expected.y);
        EXPECT_EQ(p.z, expected.z);
    }
}

TEST_F(RandomTest, IntRangeExcludesUpperBound) {
    seedRandom(1);
    bool sawMin = false, sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        int v = randomRange(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        sawMin |= v == -2;
        sawTop |= v == 2;
    }
    EXPECT_TRUE(sawMin && sawTop);
    EXPECT_EQ(randomRange(5, 5), 5);
    EXPECT_EQ(randomRange(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        int v = randomRange(INT_MIN, INT_MAX);  // widest span does not overflow
        EXPECT_LT(v, INT_MAX);
    }
}

TEST_F(RandomTest, FloatRangeIsClosed) {
    seedRandom(2);
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 5000; ++i) {
        float v = randomRange(0.1f, 0.3f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.3f);
        float u = randomValue();
        lo = std::min(lo, u);
        hi = std::max(hi, u);
        float r = randomRange(4.f, -4.f);  // reversed bounds still stay inside
        ASSERT_GE(r, -4.f);
        ASSERT_LE(r, 4.f);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(randomRange(2.5f, 2.5f), 2.5f);
}

TEST_F(RandomTest, SpherePointsFillTheBall) {
    seedRandom(3);
    int inner = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        const Vec3 p = randomInsideUnitSphere();
        const float len2 = p.x * p.x + p.y * p.y + p.z * p.z;
        ASSERT_LE(len2, 1.f);
        inner += len2 <= 0.25f;  // radius 0.5 holds 1/8 of a uniform ball's volume
    }
    EXPECT_NEAR(static_cast<double>(inner) / n, 0.125, 0.02);
}

}  // namespace
}  // namespace eng
