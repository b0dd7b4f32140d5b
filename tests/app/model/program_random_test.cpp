#include "app/model/program_random.h"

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

}  // namespace
}  // namespace vt
