/*
 * Checks the binary node map reader, the route search over its links, and the settings that pick a
 * map for a node. Test maps are mostly built in memory by the testkit writer and read back, so
 * writer and reader have to agree on the layout; the first test spells out the bytes by hand to
 * pin it down independently. The last test joins the parts through an archive, where settings load
 * first because the map's file name comes from them.
 */
#include "core/loading/world_map.h"

#include <gtest/gtest.h>

#include "core/file/archive_fs.h"
#include "core/file/game_strings.h"
#include "testkit/m4b_writer.h"
#include "testkit/node_map_writer.h"
#include "testkit/support/temp_dir.h"

namespace vt {
namespace {

using testkit::NodeMapLink;
using testkit::NodeMapPoint;

TVNodeMap MapOf(const std::vector<NodeMapPoint>& points, const std::vector<std::vector<NodeMapLink>>& lists)
{
    TVStream s = TVStream::FromBytes(testkit::WriteNodeMap(points, lists), "w1_a.cmp");
    return TVNodeMap::Read(s);
}

TEST(WorldMap, LinkBytesAreReadThreeBitsOffTheGrid)
{
    TVStreamWriter w;
    w.WriteU16(13);
    w.WriteU8(0);
    for (int i = 0; i < 13; ++i) {
        w.WriteU8(1);
        w.WriteU8(SwapBitPairs(static_cast<std::uint8_t>('a' + i)));
        w.WriteU8(0);
    }
    w.WriteU8(1), w.WriteU8(0), w.WriteU8(0);  // one link
    w.WriteU8(0x00);                            // priming byte
    // Link values sit three bits up in these bytes: 0x20 >> 3 = 4, 0x40 >> 3 = 8 and 0x60 >> 3 =
    // 12. Both ends stay below the 13 points, since an index outside them is refused.
    w.WriteU8(0x20), w.WriteU8(0x40), w.WriteU8(0x60);
    // An empty list still takes four bytes, three for its count and one priming byte. The AtEnd
    // check fails if the reader leaves that last byte behind.
    for (int list = 0; list < 2; ++list)
        w.WriteU8(0), w.WriteU8(0), w.WriteU8(0), w.WriteU8(0);
    TVStream s = w.ToStream("map.cmp");
    TVNodeMap map = TVNodeMap::Read(s);
    ASSERT_EQ(map.Links().size(), 1u);
    EXPECT_EQ(map.Links()[0].from, 4u);
    EXPECT_EQ(map.Links()[0].to, 8u);
    EXPECT_EQ(map.Links()[0].cost, 12);
    EXPECT_EQ(map.Points()[4].name, "e");
    EXPECT_TRUE(s.AtEnd());
}

TEST(WorldMap, WriterRoundTripsEveryValue)
{
    std::vector<NodeMapPoint> points(200);
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].name = "p";
        points[i].name += std::to_string(i);
    }
    std::vector<NodeMapLink> links{{0, 199, 255}, {131, 7, 0}, {64, 32, 128}};
    // The three lists are joined in order, so Links()[3] is the single link of the second list,
    // after the three of the first.
    TVNodeMap map = MapOf(points, {links, {{1, 2, 3}}, {}});
    ASSERT_EQ(map.Links().size(), 4u);
    EXPECT_EQ(map.Links()[0].to, 199u);
    EXPECT_EQ(map.Links()[0].cost, 255);
    EXPECT_EQ(map.Links()[1].from, 131u);
    EXPECT_EQ(map.Links()[3].cost, 3);
}

TEST(WorldMap, RoutesTakeTheCheapestPassThroughWay)
{
    // a -> b -> d costs 2, a -> c -> d costs 3, a -> x(closed) -> d costs 1.
    std::vector<NodeMapPoint> points{{"a"}, {"b"}, {"c"}, {"d"}, {"x", 3}, {"e"}};
    TVNodeMap map = MapOf(points, {{{0, 2, 1}, {2, 3, 2}}, {{0, 1, 1}, {1, 3, 1}}, {{0, 4, 0}, {4, 3, 1}, {3, 5, 1}}});
    const struct {
        const char* from;
        const char* to;
        bool any;
        // Holds just the points between the two ends, so an empty route can mean adjacent,
        // unreachable, the same point or an unknown name.
        std::vector<std::string> route;
    } cases[] = {
        {"a", "d", false, {"b"}},
        {"a", "e", false, {"b", "d"}},
        {"a", "b", false, {}},  // adjacent
        {"d", "a", false, {}},  // no way back
        {"a", "a", false, {}},
        {"a", "missing", true, {}},
        {"missing", "a", true, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(map.FindPath(c.from, c.to, c.any), c.route) << c.from << "->" << c.to;
}

TEST(WorldMap, EqualCostRoutesKeepTheFirstInLinkOrder)
{
    std::vector<NodeMapPoint> points{{"a"}, {"b"}, {"c"}, {"d"}};
    // Both ways cost 2. The link from a to c comes first, although b has the lower index and b to
    // d stands before c to d, so the first link out of a settles the tie.
    TVNodeMap map = MapOf(points, {{{0, 2, 1}, {0, 1, 1}, {1, 3, 1}, {2, 3, 1}}, {}, {}});
    EXPECT_EQ(map.FindPath("a", "d", false), (std::vector<std::string>{"c"}));
}

TEST(WorldMap, SameKindClosedEndsAreRefusedUnlessAny)
{
    std::vector<NodeMapPoint> points{{"a", 2}, {"m"}, {"b", 2}};
    TVNodeMap map = MapOf(points, {{{0, 1, 1}, {1, 2, 1}}, {}, {}});
    EXPECT_TRUE(map.FindPath("a", "b", false).empty());
    EXPECT_EQ(map.FindPath("a", "b", true), (std::vector<std::string>{"m"}));
}

TEST(WorldMap, MapNamesFallBackToZoneThenWorld)
{
    TVWorldMap world;
    world.SetSettings(TVIniFile::Parse("[nodes]\r\nw1_z00_n000=a\r\nw1_z03_n000=zone3\r\nw1_z03_n060=own\r\n"
                                       "[sounds]\r\n*=any\r\nkey=value\r\n"));
    // A lookup tries the node itself, then n000 of its zone, then w1_z00_n000 for the world, and
    // ends at "-". Zone w1_z07 has no entry, so its node gets "a".
    EXPECT_EQ(world.FindMapName("w1_z03_n060"), "own");
    EXPECT_EQ(world.FindMapName("w1_z03_n070"), "zone3");
    EXPECT_EQ(world.FindMapName("w1_z07_n010"), "a");
    EXPECT_EQ(world.FindMapName("w2_z01_n010"), "-");
    EXPECT_EQ(world.ReadSetting("sounds", "key"), "value");
    EXPECT_EQ(world.ReadSetting("sounds", "other"), "any");
    EXPECT_EQ(world.ReadSetting("none", "other"), "");
}

TEST(WorldMap, MalformedMapsAreStreamErrors)
{
    auto good = testkit::WriteNodeMap({{"a"}, {"b"}}, {{{0, 1, 1}}, {}, {}});
    // Cuts run from an empty stream to one byte short, so even the final byte, which belongs to an
    // empty list, must be demanded by the reader.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        TVStream s = TVStream::FromBytes({good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)}, "cut.cmp");
        EXPECT_THROW(TVNodeMap::Read(s), TVStreamError) << cut;
    }
    auto badLink = testkit::WriteNodeMap({{"a"}, {"b"}}, {{{0, 9, 1}}, {}, {}});
    TVStream s = TVStream::FromBytes(badLink, "bad.cmp");
    EXPECT_THROW(TVNodeMap::Read(s), TVStreamError);
    TVStreamWriter huge;
    huge.WriteU16(0xFFFF);
    huge.WriteU8(0);
    TVStream h = huge.ToStream("huge.cmp");
    EXPECT_THROW(TVNodeMap::Read(h), TVStreamError);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

TEST(WorldMap, LoadsSettingsAndMapsFromTheArchives)
{
    testkit::TempDir dir;
    testkit::M4BFolder root;
    root.AddFile("common/map/w1.ini", "[nodes]\r\nw1_z00_n000=east\r\nw1_z05_n000=broken\r\n");
    root.AddFile("common/map/w1_east.cmp", testkit::WriteNodeMap({{"w1_z01_n010"}, {"w1_z01_n020"}}, {{{0, 1, 1}}, {}, {}}));
    root.AddFile("common/map/w1_broken.cmp", "\x05");
    auto path = dir.WriteFile("data.m4b", testkit::WriteFolderTableArchive(root));
    TM4BFileSystem fs;
    ASSERT_TRUE(fs.MountExternal(path));

    TVWorldMap world;
    world.LoadSettings(fs, "w1");
    world.LoadNodeMap(fs, "w1_z01_n010");
    EXPECT_EQ(world.NodeMap().Points().size(), 2u);
    // The zone entry leads to a one-byte file, too short for the two-byte point count. LoadNodeMap
    // lets no TVStreamError out and also drops the two points loaded before.
    world.LoadNodeMap(fs, "w1_z05_n010");  // malformed: empty, no crash
    EXPECT_TRUE(world.NodeMap().Points().empty());
    // Settings that can't be found still replace the old ones; otherwise this node would go on
    // falling back to "east".
    world.LoadSettings(fs, "missing");
    EXPECT_EQ(world.FindMapName("w1_z01_n010"), "-");
}

}  // namespace
}  // namespace vt
