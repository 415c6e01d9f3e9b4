// The command line's numbers: good values are taken, bad ones refused with a message that names
// the option, what it wants and what it got.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/CommandLine.h"

using namespace eng;

namespace {

// Feeds argument lists to parseCommandLine and looks at what comes back: the success flag, the
// options and the message. One test gives values just outside or far from what each option takes
// and looks for the explanation; the other gives the limits themselves, then nothing at all to see
// the defaults.
struct Parsed {
    bool ok;
    Options options;
    std::string message;
};

Parsed parse(std::vector<std::string> args) {
    // The program name takes slot 0, as in a real argv. It goes in before the pointers are
    // collected, because inserting moves the strings and would leave those pointers dangling.
    args.insert(args.begin(), "game");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Parsed p;
    p.ok = parseCommandLine(static_cast<int>(argv.size()), argv.data(), p.options, p.message);
    return p;
}

// Several rows are about range rather than spelling: 1e40 is beyond the largest float, about
// 3.4e38; 99999999999 does not fit a 32-bit int; 18446744073709551616 is one more than 64 bits
// hold.
TEST(CommandLineValues, BadNumbersAreRefusedWithAMessageAPersonUnderstands) {
    struct Case {
        std::vector<std::string> args;
        std::string says;  // part of the message
    } cases[] = {
        {{"--dt", "nan"}, "--dt: expected a frame time in seconds, more than 0 and at most 10, got \"nan\""},
        {{"--dt", "inf"}, "got \"inf\""},
        {{"--dt", "1e40"}, "got \"1e40\""},
        {{"--dt", "11"}, "at most 10"},
        {{"--dt", "0"}, "more than 0"},
        {{"--dt", "-0.01"}, "got \"-0.01\""},
        {{"--dt", "1e-50"}, "got \"1e-50\""},  // positive, but nothing as a float
        {{"--dt", "0.016x"}, "got \"0.016x\""},
        {{"--frames", "abc"}, "--frames: expected a whole number of frames from 0 to 2147483647, got \"abc\""},
        {{"--frames", "-3"}, "got \"-3\""},
        {{"--frames", "2.5"}, "got \"2.5\""},
        {{"--frames", "99999999999"}, "got \"99999999999\""},
        {{"--seed", "-3"}, "--seed: expected a whole number from 0 to 18446744073709551615, got \"-3\""},
        {{"--seed", "18446744073709551616"}, "got \"18446744073709551616\""},
        {{"--seed", "0x10"}, "got \"0x10\""},
        {{"--nav", "recast"}, "--nav: recast not in {detour,portable}"},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.args);
        EXPECT_FALSE(p.ok) << c.args[0] << " " << c.args[1];
        // Only a part is looked for, so most rows can check just the quoted value while the first
        // row for an option spells out the sentence.
        EXPECT_NE(p.message.find(c.says), std::string::npos) << p.message;
    }
}

TEST(CommandLineValues, GoodNumbersAreTaken) {
    Parsed p = parse({"--dt", "0.02", "--frames", "0", "--seed", "18446744073709551615"});
    ASSERT_TRUE(p.ok) << p.message;
    EXPECT_FLOAT_EQ(p.options.dt, 0.02f);
    EXPECT_EQ(p.options.frames, 0);
    EXPECT_EQ(p.options.seed, 18446744073709551615ull);
    p = parse({"--nav", "portable"});
    ASSERT_TRUE(p.ok) << p.message;
    EXPECT_EQ(p.options.nav, "portable");
    // The upper limits are included: 10 seconds passes here, while 11 is refused above.
    p = parse({"--dt", "10", "--frames", "2147483647"});
    ASSERT_TRUE(p.ok) << p.message;
    EXPECT_FLOAT_EQ(p.options.dt, 10.f);
    EXPECT_EQ(p.options.frames, 2147483647);
    // Left out, they keep their defaults.
    p = parse({});
    ASSERT_TRUE(p.ok) << p.message;
    // -1 cannot be typed in, since negative counts are refused, so it tells "not given" from an
    // explicit 0.
    EXPECT_EQ(p.options.frames, -1);
    EXPECT_FLOAT_EQ(p.options.dt, 1.f / 60.f);
    EXPECT_FALSE(p.options.seed);
    EXPECT_EQ(p.options.nav, "");
}

}  // namespace
