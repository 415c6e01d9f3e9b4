// The game's one random sequence. It starts from kDefaultRandomSeed at launch, so runs repeat
// unless something reseeds it; the same seed gives the same numbers on every machine.
#pragma once

#include <cstdint>

#include "engine/math/Types.h"

namespace eng {

inline constexpr uint64_t kDefaultRandomSeed = 12345;

void seedRandom(uint64_t seed);
// Uniform whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
int randomRange(int minInclusive, int maxExclusive);
// Uniform real in the closed range [min, max] (either order).
float randomRange(float min, float max);
// Uniform in [0, 1], both ends included.
float randomValue();
// Uniform point in the solid unit ball (length <= 1); its coordinates are drawn z, y, x, in that order.
Vec3 randomInsideUnitSphere();

}  // namespace eng
