#include "core/math/program_random.h"

#include <gtest/gtest.h>

#include <vector>

namespace vt {
namespace {

TEST(ProgramRandom, DrawsAsAFreshProcessDoes)
{
    TVProgramRandom random;
    std::vector<std::uint32_t> draws;
    for (int i = 0; i < 6; ++i)
        draws.push_back(random.Next(5));
    // The first draw of a fresh process is 0: the start-up's one-in-five check
    // does not run then.
    EXPECT_EQ(draws, (std::vector<std::uint32_t>{0, 0, 4, 1, 1, 3}));
    EXPECT_EQ(random.SeedValue(), 2884733762u);
    random.Seed(0);
    EXPECT_EQ(random.Next(1000), 0u);
    EXPECT_EQ(random.Next(1000), 31u);
    EXPECT_EQ(random.Next(1000), 861u);
    EXPECT_EQ(random.SeedValue(), 3698175007u);
    EXPECT_EQ(random.Next(0), 0u);
}

TEST(ProgramRandom, FloatsFollowTheSameSequenceInsideTheUnitInterval)
{
    TVProgramRandom integers;
    TVProgramRandom floats;
    for (const std::uint32_t seed : {0u, 1u, 0xFFFFFFFFu, 0x9E3779B9u}) {
        integers.Seed(seed);
        floats.Seed(seed);
        for (int i = 0; i < 50; ++i) {
            const double f = floats.NextFloat();
            EXPECT_GE(f, 0.0);
            EXPECT_LT(f, 1.0);
            // One step of the same state: the integer draw is the float scaled down.
            EXPECT_EQ(integers.Next(1000), static_cast<std::uint32_t>(f * 1000)) << seed << " #" << i;
        }
    }
    // The largest state stays below 1.
    TVProgramRandom top;
    top.Seed(1298181734u);  // the state before 2^32 - 1
    EXPECT_LT(top.NextFloat(), 1.0);
    EXPECT_EQ(top.SeedValue(), 0xFFFFFFFFu);
    // A fresh generator starts at the bottom, as its integers do.
    TVProgramRandom fresh;
    EXPECT_LT(fresh.NextFloat(), 1e-9);
}

}  // namespace
}  // namespace vt
