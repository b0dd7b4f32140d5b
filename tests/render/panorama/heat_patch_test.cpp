// Heat patches: the ".rle" face records and every check made before a pixel
// is written, patch sets bound to a cube by the light-set state, their own
// mount folders, the redraw rate and the "Water" toggle, and the distortion's
// pixels in a tile texture on the headless device.
#include <gtest/gtest.h>

#include <array>

#include "render/panorama/heat_patch.h"
#include "render/render_procedures.h"
#include "tests/render/panorama_fixture.h"

namespace vt {
namespace {

// Full red and full blue come back unchanged from R5G6B5, which lets the tests compare expanded
// pixels for equality.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

// Vertical stripes two pixels wide in a 12 x 12 block at (2, 2) of the tile
// (0, 0) of a face of 2 x 2 tiles of `tile` pixels.
testkit::HeatFaceRecord Striped(std::uint32_t face, std::uint32_t tile = 16)
{
    // With the default tile of 16 the face is 32 x 32, and the block covers pixels 2 to 13 both
    // ways, clear of the tile border at 16.
    testkit::HeatFaceRecord record{face, 2 * tile, 2 * tile, tile, tile, {}, {}};
    testkit::HeatBlock block{2, 2, 12, 12, {}};
    for (std::uint32_t row = 0; row < 12; ++row) {
        // One run starting at 0 fills the whole row: columns 0 and 1 are red, 2 and 3 blue, 4 and
        // 5 red again, twelve in all.
        testkit::HeatRun run{0, {}};
        for (std::uint32_t x = 0; x < 12; ++x)
            run.pixels.push_back(testkit::PackR5G6B5(x / 2 % 2 == 0 ? kRed : kBlue));
        block.spans.push_back({row, {run}});
    }
    record.blocks.push_back(std::move(block));
    return record;
}

// At the default rate of 4 a redraw falls due every quarter of a second. An empty state list makes
// a set that no cube state selects.
testkit::HeatPatchSetRecord Set(std::string name, std::vector<std::string> states, std::string archive,
                                float rate = 4.0f)
{
    testkit::HeatPatchSetRecord set;
    set.name = std::move(name);
    set.states = std::move(states);
    set.rate = rate;
    set.archive = std::move(archive);
    // The distortion has to exist before its values are filled in through the arrow below.
    set.distortion = testkit::HeatDistortionRecord{};
    // A shift of 3 sin(angle) pixels on every line, one turn a second.
    set.distortion->values = {3.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    set.distortion->amplitudes = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    set.distortion->frequencies = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    set.faceFlags.fill(1);
    return set;
}

// Failures come back in two ways: values that cannot describe a face give an empty result and a
// text in error, while damaged or cut bytes throw TVStreamError.
std::optional<TVHeatFacePatch> Read(const std::vector<std::byte>& bytes, std::string& error)
{
    TVStream stream(bytes, "face.rle");
    return ReadHeatFacePatch(stream, error);
}

TEST(HeatFaceRecordTest, ARecordReadsItsFaceBlocksSpansAndRuns)
{
    std::string error;
    const std::optional<TVHeatFacePatch> patch = Read(testkit::HeatFaceFile(Striped(4)), error);
    ASSERT_TRUE(patch) << error;
    EXPECT_EQ(patch->face, 4u);
    EXPECT_EQ(patch->width, 32u);
    EXPECT_EQ(patch->tileHeight, 16u);
    ASSERT_EQ(patch->blocks.size(), 1u);
    const TVHeatBlock& block = patch->blocks[0];
    EXPECT_EQ(block.spans.size(), 12u);
    // The pixels of all spans lie in one array, 12 rows of 12. Index 2 is the first blue column of
    // the top row.
    EXPECT_EQ(block.pixels.size(), 144u);
    EXPECT_EQ(ExpandR5G6B5(block.pixels[2]), kBlue);
    EXPECT_EQ(ExpandR5G6B5(block.pixels[0]), kRed);
}

TEST(HeatFaceRecordTest, ValuesThatCannotDescribeAFaceAreRefusedBeforeAnythingIsKept)
{
    using Edit = std::function<void(testkit::HeatFaceRecord&)>;
    // The text in what is both the label of the case and the part of the error message it must
    // produce.
    struct Case {
        const char* what;
        Edit edit;
    };
    // Each edit breaks one rule of a good record. 100000 is a multiple of the 16 pixel tile, so
    // its size is refused and not a remainder. A block at x 30 ends at 42 on a face 32 wide; at x
    // 10 it ends at 22, inside the face but over the tile border at 16. Rows run from 0 to 11, so
    // 12 is the first one below the block, and a run of 12 pixels starting at 1 ends at 13.
    const Case cases[] = {
        {"face index", [](auto& r) { r.face = 6; }},
        {"zero", [](auto& r) { r.tileWidth = 0; }},
        {"zero", [](auto& r) { r.height = 0; }},
        {"pixels in tiles", [](auto& r) { r.width = r.height = 100000; }},
        {"pixels in tiles", [](auto& r) { r.tileWidth = 64; }},
        {"outside its face", [](auto& r) { r.blocks[0].x = 30; }},
        {"outside its face", [](auto& r) { r.blocks[0].height = 0xFFFFFFF0; }},
        {"across tiles", [](auto& r) { r.blocks[0].x = 10; }},
        {"below its block", [](auto& r) { r.blocks[0].spans[3].row = 12; }},
        {"beyond its block", [](auto& r) { r.blocks[0].spans[0].runs[0].x = 1; }},
    };
    for (const Case& c : cases) {
        testkit::HeatFaceRecord record = Striped(1);
        c.edit(record);
        std::string error;
        EXPECT_FALSE(Read(testkit::HeatFaceFile(record), error)) << c.what;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
    }
}

TEST(HeatFaceRecordTest, CountsAndLengthsBeyondTheFileAndCutRecordsAreStreamErrors)
{
    testkit::HeatFaceRecord huge = Striped(1);
    // The field overrides the written count, so the record claims 268435456 blocks and holds one.
    huge.blockCountField = 0x10000000;
    std::string error;
    EXPECT_THROW(Read(testkit::HeatFaceFile(huge), error), TVStreamError);

    // A run that claims more pixels than follow: patch its length field.
    std::vector<std::byte> bytes = testkit::HeatFaceFile(Striped(1));
    // The sum is 62 and holds only while the fields in front of the first run keep their sizes.
    // The two bytes there turn a length of 12 into 65535.
    const std::size_t firstRunLength = 8 + 6 * 4 + 5 * 4 + 2 * 4 + 2;
    bytes[firstRunLength] = std::byte{0xFF};
    bytes[firstRunLength + 1] = std::byte{0xFF};
    EXPECT_THROW(Read(bytes, error), TVStreamError);

    const std::vector<std::byte> whole = testkit::HeatFaceFile(Striped(1));
    // Steps of 7 bytes sample the cuts, starting with an empty file. Each must throw; an empty
    // result with an error text would not do.
    for (std::size_t size = 0; size < whole.size(); size += 7) {
        const std::vector<std::byte> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_THROW(Read(cut, error), TVStreamError) << size;
    }
}

class HeatPatchTest : public testing::PanoramaTest {
protected:
    // The standard cube and a heat object over it; the archives are added
    // before the node is mounted.
    TVHeatObject* LoadHeat(const testkit::HeatObjectRecord& record)
    {
        // Null if loading failed or gave another type, so callers assert on the result before
        // using it.
        return dynamic_cast<TVHeatObject*>(LoadObject(testkit::HeatObject(record), record.name));
    }
    TVCubeNode* MountWithCube(const std::vector<std::pair<std::string, testkit::M4BFolder>>& heatArchives)
    {
        for (const auto& [path, archive] : heatArchives)
            AddArchive(path, archive);
        return LoadStandardCube();
    }
    // The file name and the face number inside the record are set independently; the tests pair
    // "front.rle" with 1, "top.rle" with 4 and "bottom.rle" with 5.
    static testkit::M4BFolder FaceFiles(std::initializer_list<std::pair<const char*, testkit::HeatFaceRecord>> files)
    {
        testkit::M4BFolder archive;
        for (const auto& [name, record] : files)
            archive.AddFile(name, testkit::HeatFaceFile(record));
        return archive;
    }
    // The 16 x 16 picture of the bottom face's tile (0, 0).
    std::array<std::uint32_t, 256> BottomTile(TVCubeNode& cube)
    {
        // Starts zeroed, so a failed lock returns defined texels next to the recorded failure.
        std::array<std::uint32_t, 256> texels{};
        auto* image = dynamic_cast<TVImageTexture*>(cube.GetFace(5)->GetTile(0, 0)->FirstTexture());
        gfx::LockedRect locked;
        if (!image || !image->Lock(locked, gfx::Lock::ReadOnly)) {
            ADD_FAILURE() << "no picture";
            return texels;
        }
        // The pitch counts bytes, so the row offset is added to the byte pointer before the cast
        // to 32-bit texels. Alpha is forced to opaque so that the texels compare with kRed and
        // kBlue.
        for (std::uint32_t y = 0; y < 16; ++y)
            for (std::uint32_t x = 0; x < 16; ++x)
                texels[y * 16 + x] = *(reinterpret_cast<const std::uint32_t*>(static_cast<const std::byte*>(locked.bits) +
                                                                              y * locked.pitch) +
                                       x) |
                                     0xFF000000;
        image->Unlock();
        return texels;
    }
    // Time moves before each update, and ticks times step is the simulated time in seconds. The
    // steps used are powers of two, so they add up without rounding.
    void Run(TVHeatObject& heat, int ticks, double step)
    {
        for (int i = 0; i < ticks; ++i) {
            Tick(step);
            heat.Update();
        }
    }
};

TEST_F(HeatPatchTest, ThePatchSetOfTheCubesStateIsAppliedAndFollowsItsStateChanges)
{
    // The sets below share these two archives: "heat_day" and "heat_none" both read the top face,
    // "heat_both" the bottom one.
    TVCubeNode* cube = MountWithCube({{"heat/day.m4b", FaceFiles({{"top.rle", Striped(4)}})},
                                      {"heat/both.m4b", FaceFiles({{"bottom.rle", Striped(5)}})}});
    ASSERT_NE(cube, nullptr);
    testkit::HeatObjectRecord record;
    record.sets = {Set("heat_day", {"state_default"}, "heat/day.m4b"),
                   Set("heat_both", {"state_default", "state_night"}, "heat/both.m4b"),
                   Set("heat_none", {"state_rain"}, "heat/day.m4b")};
    TVHeatObject* heat = LoadHeat(record);
    ASSERT_NE(heat, nullptr);
    EXPECT_EQ(heat->Target(), cube);
    EXPECT_EQ(scene.HeatObjects().Count(), 1u);
    // Two sets match the cube's state: the later one is current.
    ASSERT_NE(heat->CurrentPatchSet(), nullptr);
    EXPECT_EQ(heat->CurrentPatchSet()->Name(), "heat_both");
    // Children stand in the order of the record's sets. This one is not current, yet its face
    // patches are already read.
    const auto* day = dynamic_cast<TVHeatPatchSet*>(heat->GetChild(0));
    ASSERT_NE(day, nullptr);
    ASSERT_EQ(day->FacePatches().size(), 1u);
    EXPECT_EQ(day->FacePatches()[0].face, 4u);
    EXPECT_FALSE(day->IsApplied());
    EXPECT_EQ(day->FacePatches()[0].blocks[0].faceFlag, 1);

    // "heat_both" lists the night too, so it stays current through this change.
    cube->SetLayerState("state_night");
    EXPECT_EQ(heat->CurrentPatchSet()->Name(), "heat_both");
    // The change now comes through the scene instead of the cube, and the heat object has to
    // follow it as well.
    ApplyLightsetState(scene, "state_rain");
    ASSERT_NE(heat->CurrentPatchSet(), nullptr);
    EXPECT_EQ(heat->CurrentPatchSet()->Name(), "heat_none");
    // No set lists this state, which leaves no current set instead of keeping the last one.
    heat->SelectPatchSet("state_fog");
    EXPECT_EQ(heat->CurrentPatchSet(), nullptr);

    // The cube goes: the heat object lets go of it.
    heat->SelectPatchSet("state_default");
    scene.RemoveObject(cube, TVSceneList::Node);
    EXPECT_EQ(heat->Target(), nullptr);
    EXPECT_EQ(heat->CurrentPatchSet(), nullptr);
    // Updates must go on working with no cube and no current set.
    Run(*heat, 4, 0.0625);
}

TEST_F(HeatPatchTest, EachSetMountsItsOwnFolderAndLeavesLoadingAlone)
{
    // Something foreign is mounted at "/loading" first; its file must still be found after both
    // sets have mounted and unmounted their archives.
    testkit::M4BFolder loading;
    loading.AddFile("keep.txt", "mounted by someone else");
    const auto path = dir.WriteFile("loading.m4b", testkit::WriteFolderTableArchive(loading));
    ASSERT_TRUE(files.MountExternal(path, "/loading"));
    ASSERT_NE(MountWithCube({{"heat/day.m4b", FaceFiles({{"bottom.rle", Striped(5)}})}}), nullptr);
    testkit::HeatObjectRecord record;
    // Both sets read the same archive, and "b" has no states at all, yet it reads its patch like
    // "a" does.
    record.sets = {Set("a", {"state_default"}, "heat/day.m4b"), Set("b", {}, "heat/day.m4b")};
    TVHeatObject* heat = LoadHeat(record);
    ASSERT_NE(heat, nullptr);
    EXPECT_NE(files.FindItem("/loading/keep.txt"), nullptr);
    const auto* a = dynamic_cast<TVHeatPatchSet*>(heat->GetChild(0));
    const auto* b = dynamic_cast<TVHeatPatchSet*>(heat->GetChild(1));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->MountFolder(), b->MountFolder());
    EXPECT_EQ(a->FacePatches().size(), 1u);
    EXPECT_EQ(b->FacePatches().size(), 1u);
    // Read, then unmounted again.
    EXPECT_EQ(files.FindItem(a->MountFolder() + "/bottom.rle"), nullptr);
}

TEST_F(HeatPatchTest, DistortionLinesFitTheTallestFaceNotOnlyTheFirst)
{
    // The bottom face becomes 32 x 128 in tiles of 16 x 64, while the front face stays 32 x 32.
    testkit::HeatFaceRecord tall = Striped(5);
    tall.height = 128;
    tall.tileHeight = 64;
    ASSERT_NE(MountWithCube({{"heat/day.m4b", FaceFiles({{"front.rle", Striped(1)}, {"bottom.rle", tall}})}}),
              nullptr);
    testkit::HeatObjectRecord record;
    record.sets = {Set("day", {"state_default"}, "heat/day.m4b")};
    TVHeatObject* heat = LoadHeat(record);
    ASSERT_NE(heat, nullptr);
    TVHeatPatchSet* set = heat->CurrentPatchSet();
    ASSERT_NE(set, nullptr);
    // The low face has to come first, or 128 lines would also result from looking at the first
    // patch alone.
    ASSERT_EQ(set->FacePatches()[0].height, 32u);
    EXPECT_EQ(set->Distortion()->BufferLines(), 128u);
    // The bottom tile's picture is not 16 x 64: its block is never drawn.
    EXPECT_EQ(LogCount("does not take them"), 1u);
    // Turned to the front face, the direct redraw bypasses the rate and draws the one block that
    // fits its tile.
    Look(0, 0);
    set->Redraw();
    EXPECT_EQ(set->BlocksDrawn(), 1u);
}

TEST_F(HeatPatchTest, RedrawsComeAtTheSetsRateWhileWaterIsOn)
{
    ASSERT_NE(MountWithCube({{"heat/day.m4b", FaceFiles({{"bottom.rle", Striped(5)}})}}), nullptr);
    testkit::HeatObjectRecord record;
    record.sets = {Set("day", {"state_default"}, "heat/day.m4b", 2.0f)};
    TVHeatObject* heat = LoadHeat(record);
    ASSERT_NE(heat, nullptr);
    TVHeatPatchSet& set = *heat->CurrentPatchSet();
    // Brings the bottom face into view, which drawing its block depends on.
    Look(315, -kCap);
    Run(*heat, 32, 0.0625);  // two seconds
    // Two redraws a second over 32 x 0.0625 = 2 seconds.
    EXPECT_EQ(set.RedrawCount(), 4u);
    // Again two seconds, in steps a quarter as long: the count must follow the time and not the
    // number of ticks.
    Run(*heat, 128, 0.015625);
    EXPECT_EQ(set.RedrawCount(), 8u);
    water = false;
    // Two seconds with the toggle off add nothing, and they are not made up later.
    Run(*heat, 32, 0.0625);
    EXPECT_EQ(set.RedrawCount(), 8u);
    // Out of view nothing is drawn, though the time comes round.
    water = true;
    Look(0, 0);
    const std::uint64_t blocks = set.BlocksDrawn();
    Run(*heat, 16, 0.0625);
    // One more second adds two redraws to the 8. RedrawCount goes up even with the face out of
    // view, whereas BlocksDrawn stays put.
    EXPECT_EQ(set.RedrawCount(), 10u);
    EXPECT_EQ(set.BlocksDrawn(), blocks);
}

TEST_F(HeatPatchTest, ADisabledHeatObjectRedrawsNothingUntilItIsEnabledAgain)
{
    ASSERT_NE(MountWithCube({{"heat/day.m4b", FaceFiles({{"bottom.rle", Striped(5)}})}}), nullptr);
    testkit::HeatObjectRecord record;
    record.sets = {Set("day", {"state_default"}, "heat/day.m4b", 2.0f)};
    TVHeatObject* heat = LoadHeat(record);
    ASSERT_NE(heat, nullptr);
    TVHeatPatchSet& set = *heat->CurrentPatchSet();
    Look(315, -kCap);
    // Disabled through the procedure while the patch set stays current, so the reference to it can
    // still be read.
    DisableHeatObject(heat);
    Run(*heat, 32, 0.0625);
    EXPECT_EQ(set.RedrawCount(), 0u);
    EXPECT_EQ(set.BlocksDrawn(), 0u);
    EnableHeatObject(heat);
    Run(*heat, 32, 0.0625);
    // Two seconds at two redraws each give 4; a result of 8 would mean the disabled time had been
    // caught up.
    EXPECT_EQ(set.RedrawCount(), 4u);
    // Nil changes nothing.
    DisableHeatObject(nullptr);
    EnableHeatObject(nullptr);
}

TEST_F(HeatPatchTest, TheDistortionShiftsTheRunsPixelsInTheTileAndTakingTheSetOffRestoresThem)
{
    TVCubeNode* cube = MountWithCube({{"heat/day.m4b", FaceFiles({{"bottom.rle", Striped(5)}})}});
    ASSERT_NE(cube, nullptr);
    // Taken before the heat object is loaded, as the reference for the texels around the block.
    const std::array<std::uint32_t, 256> before = BottomTile(*cube);
    testkit::HeatObjectRecord record;
    record.sets = {Set("day", {"state_default"}, "heat/day.m4b")};
    TVHeatObject* heat = LoadHeat(record);
    ASSERT_NE(heat, nullptr);
    Look(315, -kCap);
    // A quarter turn: every line shifted 3 pixels to the right.
    Run(*heat, 4, 0.0625);
    ASSERT_EQ(heat->CurrentPatchSet()->RedrawCount(), 1u);
    const std::array<std::uint32_t, 256> shifted = BottomTile(*cube);
    // The same stripe rule as in Striped, with x counted from the block's left edge.
    const auto stripe = [](std::int64_t x) { return (x / 2) % 2 == 0 ? kRed : kBlue; };
    for (std::uint32_t y = 0; y < 16; ++y)
        for (std::uint32_t x = 0; x < 16; ++x) {
            const bool inBlock = x >= 2 && x < 14 && y >= 2 && y < 14;
            // At x 7 the source column is 7 - 2 - 3 = 2, which is blue. Columns 2 to 4 would read
            // from before the run and repeat its first pixel instead. The signed type matters, as
            // an unsigned x below 5 would wrap round.
            const std::uint32_t want = inBlock ? stripe(std::max<std::int64_t>(std::int64_t{x} - 2 - 3, 0)) : before[y * 16 + x];
            ASSERT_EQ(shifted[y * 16 + x], want) << x << ", " << y;
        }
    // The night has no heat: the undisturbed runs go back.
    cube->SetLayerState("state_night");
    EXPECT_EQ(heat->CurrentPatchSet(), nullptr);
    const std::array<std::uint32_t, 256> restored = BottomTile(*cube);
    // Inside the block the run's own stripes are expected, not the texels of the reference
    // picture. Here x starts at 2, so the unsigned subtraction cannot wrap.
    for (std::uint32_t y = 2; y < 14; ++y)
        for (std::uint32_t x = 2; x < 14; ++x)
            ASSERT_EQ(restored[y * 16 + x], stripe(x - 2)) << x << ", " << y;
    EXPECT_EQ(restored[0], before[0]);
}

TEST_F(HeatPatchTest, MalformedHeatRecordsAreRefusedAndBadFaceFilesSkipped)
{
    testkit::HeatFaceRecord bad = Striped(5);
    // Columns 10 to 21 cross the tile border at 16, so this file is refused while the top face
    // beside it is good.
    bad.blocks[0].x = 10;
    ASSERT_NE(MountWithCube({{"heat/day.m4b", FaceFiles({{"bottom.rle", bad}, {"top.rle", Striped(4)}})}}), nullptr);
    testkit::HeatObjectRecord record;
    record.sets = {Set("day", {"state_default"}, "heat/day.m4b")};
    std::vector<std::byte> whole = testkit::HeatObject(record);
    // One byte short, half and 20 bytes: each cut must fail the load and leave no heat object
    // registered in the scene.
    for (std::size_t size : {whole.size() - 1, whole.size() / 2, std::size_t{20}}) {
        std::vector<std::byte> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(LoadObject(std::move(cut), "heat"), nullptr) << size;
        EXPECT_EQ(scene.HeatObjects().Count(), 0u);
    }
    TVHeatObject* heat = LoadHeat(record);
    ASSERT_NE(heat, nullptr);
    EXPECT_GE(LogCount("across tiles"), 1u);
    // A bad face file costs the set that face alone; the object loads and keeps the top one.
    ASSERT_EQ(heat->CurrentPatchSet()->FacePatches().size(), 1u);
    EXPECT_EQ(heat->CurrentPatchSet()->FacePatches()[0].face, 4u);
}

}  // namespace
}  // namespace vt
