// Maps raw PCG32 bits to the game's ranges with our own arithmetic: the standard distributions
// differ between library vendors, and replays must not.
#include "engine/math/Random.h"

#include <algorithm>

#include "engine/math/Pcg32.h"

namespace eng {
namespace {

// Process-wide; lives for the whole run.
Pcg32& generator() {
    static Pcg32 g(kDefaultRandomSeed);
    return g;
}

}  // namespace

void seedRandom(uint64_t seed) { generator().reseed(seed); }

int randomRange(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span fits in 32 bits even for INT_MIN..INT_MAX.
    auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + generator().nextBelow(span));
}

float randomValue() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1 itself.
    return static_cast<float>(generator().next() >> 8) / 16777215.f;
}

float randomRange(float min, float max) {
    float v = min + (max - min) * randomValue();
    // Rounding may land a hair outside the closed range.
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

Vec3 randomInsideUnitSphere() {
    // Rejection from the cube keeps the ball uniform; about half of draws are accepted.
    for (;;) {
        // One draw per statement: the order of a call's arguments is up to the compiler (g++ and
        // clang differ), and the wanderers' targets must not be. z comes first, then y, then x, the
        // order the recorded runs were made with.
        const float z = randomValue() * 2.f - 1.f;
        const float y = randomValue() * 2.f - 1.f;
        const float x = randomValue() * 2.f - 1.f;
        if (x * x + y * y + z * z <= 1.f) return Vec3(x, y, z);
    }
}

}  // namespace eng
