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

TEST(CaseInsensitivePath, NamesDifferingOnlyInCaseGiveTheSameFileOnEveryMachine)
{
    // The order a folder lists its entries in is the file system's: the
    // lookup must not depend on it. Made in byte order, as a file system that
    // lists the newest first shows them the other way round.
    testkit::TempDir dir;
    const char* variants[] = {"DATA/GLOBAL.M4B", "DATA/Global.m4b", "DATA/global.M4B", "DATA/global.m4b",
                              "Data/GLOBAL.M4B", "data/global.m4b"};
    for (const char* file : variants)
        dir.WriteFile(file, file);
    const struct {
        const char* asked;
        const char* found;
    } cases[] = {
        // An exact match wins, component by component.
        {"data/global.m4b", "data/global.m4b"},
        {"DATA/Global.m4b", "DATA/Global.m4b"},
        // Otherwise the first name in byte order.
        {"Data/global.m4b", "Data/GLOBAL.M4B"},
        {"dAtA/gLoBaL.m4b", "DATA/GLOBAL.M4B"},
        {"DATA/gLoBaL.m4b", "DATA/GLOBAL.M4B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindPathCaseInsensitive(dir / c.asked), dir / c.found) << c.asked;
}

}  // namespace
}  // namespace vt
