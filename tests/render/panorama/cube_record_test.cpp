// The cube node record read from bytes alone: every field and layer kind as
// the testkit writes them, the end of the layers at a kind without a layout,
// and damaged records, which are stream errors naming the stream.
#include "render/panorama/cube_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file/stream.h"
#include "testkit/panorama_writer.h"

namespace vt {
namespace {

// Returned by value, so a test can damage its own copy without touching another's. The four layers
// carry the kinds 3, 16, 19 and 66, and "gone" in the lightmap layer names a light set the cube
// itself does not list.
testkit::CubeRecord EveryLayerKind()
{
    testkit::CubeRecord cube;
    cube.name = "layer_overlay";
    cube.archive = "cube/layer_overlay.m4b";
    cube.value = 2.5f;
    cube.overlay = true;
    cube.group = -3;
    // The empty third name has to survive as an entry; a reader that dropped it would return two
    // sets.
    cube.lightSets = {"set_default", "set_ls_night", ""};
    cube.layers = {{testkit::kBaseLayerKind, "state_default", {"set_default"}, 0, {}, 0.5f, {}},
                   {16, "state_other", {}, 0, {}, 0.5f, {}},
                   {testkit::kLightmapLayerKind, "state_lit", {"set_default", "set_ls_night", "gone"}, 1,
                    {"lamp", "torch"}, 0.5f, {}},
                   {testkit::kBlendLayerKind, "state_blend", {"set_default", "set_ls_night"}, 0, {}, 7.0f, {}}};
    return cube;
}

// Also checks that the reader stops exactly at the record's last byte, so it fits complete records
// only. The check is an EXPECT because ASSERT macros cannot be used in a function that returns a
// value.
TVCubeNodeRecord Read(const std::vector<std::byte>& bytes)
{
    TVStream stream(bytes, "cube.bin");
    TVCubeNodeRecord record = ReadCubeNodeRecord(stream);
    EXPECT_TRUE(stream.AtEnd());
    return record;
}

TEST(CubeRecordTest, ARecordReadsBackAsWrittenWithEveryLayerKind)
{
    const TVCubeNodeRecord cube = Read(testkit::CubeRecordBody(EveryLayerKind()));
    EXPECT_EQ(cube.name, "layer_overlay");
    EXPECT_EQ(cube.archive, "cube/layer_overlay.m4b");
    EXPECT_FLOAT_EQ(cube.value, 2.5f);
    EXPECT_FALSE(cube.empty);
    EXPECT_TRUE(cube.overlay);
    EXPECT_EQ(cube.layerGroup, -3);
    EXPECT_EQ(cube.lightSets, (std::vector<std::string>{"set_default", "set_ls_night", ""}));
    EXPECT_FALSE(cube.unreadLayerKind);
    // An ASSERT, because the lines below index the layers up to 3.
    ASSERT_EQ(cube.layers.size(), 4u);
    // Kinds are compared with plain numbers, so a changed testkit constant fails here even if
    // writer and reader still agree.
    EXPECT_EQ(cube.layers[0].kind, 3u);
    EXPECT_EQ(cube.layers[0].name, "state_default");
    EXPECT_EQ(cube.layers[0].lightSets, std::vector<std::string>{"set_default"});
    EXPECT_EQ(cube.layers[1].kind, 16u);
    EXPECT_TRUE(cube.layers[1].lightSets.empty());
    // Names the cube lacks and counts the material cannot draw are kept as
    // written: resolving them is the cube's business.
    const TVCubeLayerRecord& lit = cube.layers[2];
    EXPECT_EQ(lit.kind, 19u);
    EXPECT_EQ(lit.lightSets, (std::vector<std::string>{"set_default", "set_ls_night", "gone"}));
    EXPECT_EQ(lit.modCount, 1u);
    EXPECT_EQ(lit.lightsetObjects, (std::vector<std::string>{"lamp", "torch"}));
    EXPECT_EQ(cube.layers[3].kind, 66u);
    EXPECT_FLOAT_EQ(cube.layers[3].weight, 7.0f);

    // An empty cube ends after its overlay flag.
    testkit::CubeRecord empty = EveryLayerKind();
    // The light sets and layers stay filled in the written struct. They must not reach the bytes:
    // Read would then find data left after the overlay flag.
    empty.empty = true;
    const TVCubeNodeRecord emptyRecord = Read(testkit::CubeRecordBody(empty));
    EXPECT_TRUE(emptyRecord.empty);
    EXPECT_TRUE(emptyRecord.lightSets.empty());
    EXPECT_TRUE(emptyRecord.layers.empty());
}

TEST(CubeRecordTest, AKindWithoutALayoutEndsTheLayers)
{
    testkit::CubeRecord written = EveryLayerKind();
    // The kinds now run 3, 77, 16, 19, 66, so one layer is read and the three known kinds after 77
    // are not.
    written.layers.insert(written.layers.begin() + 1, {77, "state_odd", {"set_default"}, 0, {}, 0.5f, {}});
    const std::vector<std::byte> bytes = testkit::CubeRecordBody(written);
    // Read cannot be used here, since bytes are left over and its end check would fail.
    TVStream stream(bytes, "cube.bin");
    const TVCubeNodeRecord cube = ReadCubeNodeRecord(stream);
    ASSERT_EQ(cube.layers.size(), 1u);
    EXPECT_EQ(cube.layers[0].name, "state_default");
    EXPECT_EQ(cube.unreadLayerKind, 77u);
    // The stream stands right after the unknown kind: nothing of its record is taken.
    const std::vector<std::byte> before = testkit::CubeRecordBody([&] {
        testkit::CubeRecord cut = written;
        cut.layers.resize(1);
        return cut;
    }());
    EXPECT_EQ(stream.Position(), before.size() + 4);
}

TEST(CubeRecordTest, DamagedRecordsAreStreamErrorsNamingTheStream)
{
    const testkit::CubeRecord good = EveryLayerKind();
    const std::vector<std::byte> whole = testkit::CubeRecordBody(good);
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    // The bytes are built at once, so the same cube variable can be reset and edited for the next
    // case.
    const auto add = [&cases](const char* what, const testkit::CubeRecord& cube, const char* reason) {
        cases.push_back({what, testkit::CubeRecordBody(cube), reason});
    };
    testkit::CubeRecord c = good;
    c.lightSetCountField = 0xFFFFFFF0;
    add("huge light-set count", c, "exceeds the");
    c = good;
    c.layerCountField = 0x40000000;
    add("huge layer count", c, "exceeds the");
    c = good;
    c.layers[0].countText = "two";
    add("a count that is no number", c, "\"two\" that is no number");
    c = good;
    c.layers[0].countText = "";
    add("an empty count", c, "that is no number");
    c = good;
    // A sign is refused outright instead of wrapping round to a huge unsigned count.
    c.layers[3].countText = "-1";
    add("a negative count", c, "that is no number");
    c = good;
    c.layers[2].countText = "99999999999";
    add("a count beyond 32 bits", c, "that is no number");
    c = good;
    // Unlike 99999999999, this fits below 4294967295, so it parses and is then refused by the size
    // check.
    c.layers[0].countText = "4000000000";
    add("a count beyond the record", c, "exceeds the");
    c = good;
    // The spaces around the number are accepted: the expected reason is the size check, not the
    // number check.
    c.layers[2].countText = " 3000 ";
    add("a lightmap count beyond the record", c, "exceeds the");
    {
        // A name whose length runs past the end.
        std::vector<std::byte> bytes = whole;
        const std::size_t nameLength = 4;
        // With both bytes at 0xFF the length reads as at least 65535 instead of 13.
        bytes[nameLength] = std::byte{0xFF};
        bytes[nameLength + 1] = std::byte{0xFF};
        cases.push_back({"a name longer than the record", std::move(bytes), "past the end"});
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TVStream stream(k.bytes, "damaged.bin");
        // EXPECT_THROW would not give access to the stream name and the message, hence the
        // explicit try.
        try {
            ReadCubeNodeRecord(stream);
            ADD_FAILURE() << "read a damaged record";
        } catch (const TVStreamError& e) {
            EXPECT_EQ(e.StreamName(), "damaged.bin");
            EXPECT_NE(std::string(e.what()).find(k.reason), std::string::npos) << e.what();
        }
    }

    // Every truncation fails, whichever field it cuts.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const std::vector<std::byte> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        TVStream stream(cut, "cut.bin");
        EXPECT_THROW(ReadCubeNodeRecord(stream), TVStreamError) << size;
    }
}

}  // namespace
}  // namespace vt
