#include "platform/case_insensitive_path.h"

#include <gtest/gtest.h>

#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

TEST(CaseInsensitivePath, MatchesEachComponentIgnoringCase)
{
    testkit::TempDir dir;
    dir.WriteFile("Data/Global.M4B", "x");
    dir.WriteFile("Data/sound/Music.BIN", "x");
    const struct {
        const char* asked;
        const char* found;  // nullptr: no match
    } cases[] = {
        {"Data/Global.M4B", "Data/Global.M4B"},
        {"data/global.m4b", "Data/Global.M4B"},
        {"DATA/SOUND/music.bin", "Data/sound/Music.BIN"},
        {"data/missing.m4b", nullptr},
        {"data/global.m4b/below", nullptr},
    };
    for (const auto& c : cases) {
        auto found = FindPathCaseInsensitive(dir / c.asked);
        if (c.found == nullptr)
            EXPECT_FALSE(found) << c.asked;
        else
            EXPECT_EQ(found, dir / c.found) << c.asked;
    }
}

}  // namespace
}  // namespace vt
