// PCG32 as published by M. O'Neill (pcg-random.org), minimal C version.
#include "engine/math/Pcg32.h"

namespace eng {

void Pcg32::reseed(uint64_t seed, uint64_t stream) {
    m_state = 0;
    m_inc = (stream << 1u) | 1u;
    next();
    m_state += seed;
    next();
}

uint32_t Pcg32::next() {
    uint64_t old = m_state;
    m_state = old * 6364136223846793005ull + m_inc;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint32_t Pcg32::nextBelow(uint32_t bound) {
    if (bound == 0) return 0;
    // Reject the lowest (2^32 mod bound) values so every residue is equally likely.
    uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        uint32_t r = next();
        if (r >= threshold) return r % bound;
    }
}

}  // namespace eng
