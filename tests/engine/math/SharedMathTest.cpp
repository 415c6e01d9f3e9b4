// The game runs on one math library in every build: natively musl's trigonometry is linked in ahead of
// glibc's, so that a replay plays out to the same bits in the browser (whose C library is musl). Each
// input below is one where glibc's result differs from musl's in the last bit; the expected bits are
// musl's.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#if defined(GAME_SHARED_MATH)
#include <dlfcn.h>
#endif

namespace {

#if defined(GAME_SHARED_MATH) || defined(__EMSCRIPTEN__)
// Read through volatile: the calls must reach the library at run time, never be folded by the compiler.
float vf(float x) {
    volatile float v = x;
    return v;
}
double vd(double x) {
    volatile double v = x;
    return v;
}

TEST(SharedMath, TrigonometryGivesTheWebBuildsBits) {
    struct FloatCase { const char* name; float got; std::uint32_t bits; };
    const FloatCase floats[] = {
        {"sinf", std::sin(vf(-2.96271896f)), 0xbe363103u},     // glibc: be363104
        {"cosf", std::cos(vf(-2.31797695f)), 0xbf2df881u},     // glibc: bf2df882
        {"atan2f", std::atan2(vf(-2.92324495f), vf(0.7f)), 0xbfaafa40u},  // glibc: bfaafa41
        {"asinf", std::asin(vf(-0.997076035f)), 0xbfbf456bu},  // glibc: bfbf456a
        {"acosf", std::acos(vf(-0.975145996f)), 0x403ac363u},  // glibc: 403ac362
    };
    for (const auto& c : floats)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(c.got), c.bits) << c.name;

    struct DoubleCase { const char* name; double got; std::uint64_t bits; };
    const DoubleCase doubles[] = {
        {"sin", std::sin(vd(-2.8633030000000002)), 0xbfd194df9311c440ull},   // glibc: ...c441
        {"cos", std::cos(vd(-2.913011)), 0xbfef2aea7d6b9f10ull},             // glibc: ...9f0f
        {"atan2", std::atan2(vd(-2.9941520000000001), vd(0.7)), 0xbff5754713234cdcull},  // glibc: ...4cdb
    };
    for (const auto& c : doubles)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(c.got), c.bits) << c.name;
}
#endif

#if defined(GAME_SHARED_MATH)
// Bullet and Box2D are shared libraries: their calls bind to the first definition the dynamic linker
// finds, which must be the executable's, not libm's.
TEST(SharedMath, LibrariesFindTheExecutablesFunctions) {
    void* libm = dlopen("libm.so.6", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(libm, nullptr);
    for (const char* name : {"sinf", "cosf", "sincosf", "atan2f", "asinf", "acosf", "sin", "atan2"}) {
        void* found = dlsym(RTLD_DEFAULT, name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_NE(found, dlsym(libm, name)) << name << " resolves to glibc's";
    }
    dlclose(libm);
}
#endif

}  // namespace
