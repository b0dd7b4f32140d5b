/*
 * Checks the world, zone and node lists built from the folders below /global. The fixture tests
 * create just the folders they need and compare whole lists, which pins order, identifiers and
 * shown texts together. The last test calls the number parsing, the exclusion rule and the text
 * lookup directly, with no file system.
 */
#include "app/ui/viewer/viewer_lists.h"

#include <gtest/gtest.h>

#include "core/file/archive_fs.h"

namespace vt {
namespace {

using Entries = std::vector<TVViewerListEntry>;

class ViewerListsTest : public ::testing::Test {
protected:
    // Deep paths are enough: forcing /global/w2/z03 also makes w2 appear as a world.
    void Folders(std::initializer_list<std::string_view> paths)
    {
        for (auto path : paths)
            files.ForceFolder(path);
    }
    TM4BFileSystem files;
};

TEST_F(ViewerListsTest, WorldsAndZonesShowTheProgramsNamesOrTheirFolderNames)
{
    Folders({"/global/w1/z03", "/global/w1/z08", "/global/w1/zx", "/global/w2", "/global/w7", "/global/extra/z01"});
    EXPECT_EQ(WorldListEntries(files), (Entries{{"w1", "Zazuvur (night)"},
                                                {"w2", "Vorer"},
                                                {"w7", "w7"},  // no name for 700
                                                {"extra", "extra"}}));
    // The folder name is the fallback both for z08, which has a number, and for zx, which has
    // none.
    EXPECT_EQ(ZoneListEntries(files, "w1", TVArchiveTable::Folders),
              (Entries{{"z03", "Davur' study"}, {"z08", "z08"}, {"zx", "zx"}}));
    // A world without a number lists its zones by folder name.
    EXPECT_EQ(ZoneListEntries(files, "extra", TVArchiveTable::Folders), (Entries{{"z01", "z01"}}));
    EXPECT_TRUE(ZoneListEntries(files, "w9", TVArchiveTable::Folders).empty());
}

TEST_F(ViewerListsTest, TheShortDemoHasNoZone103)
{
    Folders({"/global/w1/z01", "/global/w1/z03", "/global/w2/z03"});
    EXPECT_EQ(ZoneListEntries(files, "w1", TVArchiveTable::Flat), (Entries{{"z01", "Exterior"}}));
    EXPECT_EQ(ZoneListEntries(files, "w1", TVArchiveTable::Folders).size(), 2u);
    // Zone 3 of w2 stays in the flat table, so leaving it out depends on the world as well as the
    // zone.
    EXPECT_EQ(ZoneListEntries(files, "w2", TVArchiveTable::Flat), (Entries{{"z03", "Mangree area"}}));
}

TEST_F(ViewerListsTest, NodesAreShownByNumberWithoutTheExcludedOnes)
{
    Folders({"/global/w1/z04/n103", "/global/w1/z04/n060", "/global/w1/z04/N007", "/global/w1/z04/n115",
             "/global/w1/z04/nabc", "/global/w2/z04/n115"});
    // 103 and 115 are left out here. The shown number drops leading zeros, and 60 stands before 7,
    // so the list isn't sorted by number.
    EXPECT_EQ(NodeListEntries(files, "w1", "z04"),
              (Entries{{"n060", "60"}, {"N007", "7"}, {"nabc", "abc"}}));
    // The exclusions are per world and zone.
    EXPECT_EQ(NodeListEntries(files, "w2", "z04"), (Entries{{"n115", "115"}}));
}

TEST_F(ViewerListsTest, WithoutGlobalEveryListIsEmpty)
{
    EXPECT_TRUE(WorldListEntries(files).empty());
    EXPECT_TRUE(NodeListEntries(files, "w1", "z01").empty());
}

TEST(ViewerListRules, TrailingNumbersAndExclusions)
{
    EXPECT_EQ(TrailingNumber("z03", 2), 3);
    EXPECT_EQ(TrailingNumber("n260", 3), 260);
    EXPECT_EQ(TrailingNumber("w", 1), std::nullopt);
    EXPECT_EQ(TrailingNumber("z", 2), std::nullopt);
    // The last three characters would read as -12 if a sign were accepted.
    EXPECT_EQ(TrailingNumber("n-12", 3), std::nullopt);
    for (auto [w, z, n] : {std::tuple{1, 2, 32}, {1, 4, 115}, {2, 12, 192}, {5, 4, 115}})
        EXPECT_TRUE(IsExcludedNode(w, z, n)) << w << " " << z << " " << n;
    // Near misses: one node further, one zone further, and another world.
    for (auto [w, z, n] : {std::tuple{1, 2, 33}, {1, 5, 115}, {6, 1, 10}})
        EXPECT_FALSE(IsExcludedNode(w, z, n)) << w << " " << z << " " << n;
    EXPECT_EQ(ViewerStringText(606), "Menus");
    EXPECT_EQ(ViewerStringText(108), std::nullopt);
}

}  // namespace
}  // namespace vt
