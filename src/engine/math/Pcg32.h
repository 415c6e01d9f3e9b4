// PCG32 (XSH-RR, 64-bit state): a small generator whose output depends only on its seed, so the
// game's random choices repeat on every machine and compiler.
#pragma once

#include <cstdint>

namespace eng {

class Pcg32 {
public:
    // `stream` picks one of 2^63 independent sequences; the reference demo uses (42, 54).
    explicit Pcg32(uint64_t seed = 0, uint64_t stream = kDefaultStream) { reseed(seed, stream); }

    void reseed(uint64_t seed, uint64_t stream = kDefaultStream);
    uint32_t next();
    // Uniform in [0, bound) without modulo bias; 0 when bound is 0.
    uint32_t nextBelow(uint32_t bound);

    static constexpr uint64_t kDefaultStream = 54;

private:
    uint64_t m_state = 0;
    uint64_t m_inc = 1;
};

}  // namespace eng
