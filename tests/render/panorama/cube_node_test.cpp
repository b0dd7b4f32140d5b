// Panorama cube nodes: the record and what loading it sets up, the light-set
// state that picks the layer (and the pixels that follow), the lightmap
// layer, empty and overlay cubes, malformed records, cube.dsc slicing, and a
// sample node loaded by the node loader and drawn by the frame draw.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/loading/load_lists.h"
#include "core/loading/node_loader.h"
#include "render/material/lightmap_material.h"
#include "render/panorama/cube_node.h"
#include "render/panorama/lightset.h"
#include "testkit/sample/sample_installation.h"
#include "testkit/sample/sample_panorama.h"
#include "tests/render/panorama_fixture.h"

namespace vt {
namespace {

using testing::Lit;
using testing::NearArgb;
using testing::Over;
using testing::PanoramaTest;
using testing::TileColour;

class CubeNodeTest : public PanoramaTest {
protected:
    // The front face's tile (0, 0) at the screen's centre.
    void LookAtFrontTile() { Look(kSide, kSideUp); }

    // Nothing of a refused cube is left behind.
    void ExpectNoCube()
    {
        EXPECT_EQ(scene.CubeNodes().Count(), 0u);
        EXPECT_EQ(scene.List(TVSceneList::Node).Count(), 0u);
        EXPECT_EQ(panorama->DefaultCube(), nullptr);
        EXPECT_TRUE(layers->List(4, 6).empty());
        EXPECT_EQ(hitMask->UserCount(), 0);
    }

    // What a node loader over this fixture's scene and files needs.
    TVNodeLoaderDeps NodeLoaderDeps(TVLoaderRegistry& loaders)
    {
        TVNodeLoaderDeps deps;
        deps.scene = &scene;
        deps.files = &files;
        deps.registry = registry.get();
        deps.loaders = &loaders;
        deps.clock = &clock;
        deps.camera = &cameras;
        return deps;
    }
};

TEST_F(CubeNodeTest, ARecordLoadsItsLightSetsLayersAndSlicingAndJoinsLayerSix)
{
    slicing[4] = {3, 1};
    TVCubeNode* cube = LoadStandardCube();
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->Name(), "layer_default");
    EXPECT_EQ(panorama->DefaultCube(), cube);
    EXPECT_EQ(cube->FolderPath(), "/node/cube/layer_default");
    ASSERT_EQ(cube->LightSets().size(), 2u);
    // Five faces of 2 x 2 tiles and the top of 3 x 1; the night set has no bottom.
    EXPECT_EQ(cube->LightSets()[0]->ImageCount(), 23u);
    EXPECT_EQ(cube->LightSets()[1]->ImageCount(), 19u);
    ASSERT_EQ(cube->Layers().size(), 2u);
    EXPECT_EQ(cube->Layers()[1]->Name(), "state_night");
    EXPECT_EQ(cube->Layers()[1]->LightSets().size(), 2u);
    EXPECT_EQ(cube->GetFace(4)->SlicingX(), 3u);
    EXPECT_EQ(cube->GetFace(4)->SlicingY(), 1u);
    EXPECT_EQ(cube->GetFace(4)->TileCount(), 3u);
    EXPECT_EQ(cube->GetFace(6), nullptr);
    // In layer 6 of its group, reporting 7 there.
    EXPECT_EQ(cube->StoredRenderLayer(), 6);
    EXPECT_EQ(cube->GetRenderLayer(), 7);
    EXPECT_EQ(layers->List(4, 6), std::vector<TVDrawable*>{cube});
    cube->SetRenderLayer(2);
    EXPECT_EQ(cube->StoredRenderLayer(), 6);
    EXPECT_EQ(layers->List(4, 6).size(), 1u);
    EXPECT_EQ(cube->Depth(), 10);
    EXPECT_FLOAT_EQ(cube->Value(), 10.0f);
    EXPECT_EQ(scene.CubeNodes().Count(), 1u);
    // A loaded cube shows its "state_default" layer at once.
    ASSERT_NE(cube->CurrentLayer(), nullptr);
    EXPECT_EQ(cube->CurrentLayer()->Name(), "state_default");
}

TEST_F(CubeNodeTest, ALightSetStateChangeSwitchesLayersAndReleasesEveryTextureOfTheOldOne)
{
    TVCubeNode* cube = LoadStandardCube();
    ASSERT_NE(cube, nullptr);
    LookAtFrontTile();
    EXPECT_TRUE(NearArgb(CentreOfFrame(), TileColour(1, 0, 0), 1));

    const TVCubeLightSet& night = *cube->LightSets()[1];
    TVTexture* nightFront = night.FindImage("front_00_00")->Texture();
    ASSERT_EQ(nightFront->RefCount(), 1);
    cube->SetLayerState("state_night");
    EXPECT_EQ(cube->CurrentLayer()->Name(), "state_night");
    EXPECT_EQ(nightFront->RefCount(), 2);
    EXPECT_TRUE(NearArgb(CentreOfFrame(), Lit(TileColour(1, 0, 0), 0x80), 2));
    // The night set has no bottom pictures: the bottom shows by day's light.
    Look(45, -kCap);
    EXPECT_TRUE(NearArgb(CentreOfFrame(), TileColour(5, 0, 0), 1));

    cube->SetLayerState("state_default");
    for (std::size_t i = 0; i < night.ImageCount(); ++i)
        EXPECT_EQ(night.ImageAt(i).Texture()->RefCount(), 1) << night.ImageAt(i).Name();
    LookAtFrontTile();
    EXPECT_TRUE(NearArgb(CentreOfFrame(), TileColour(1, 0, 0), 1));

    // With the Lightsets option off, a layer shows its first set alone.
    cube->SetLayerState("state_night");
    materials->SetLightsetsEnabled(false);
    EXPECT_TRUE(NearArgb(CentreOfFrame(), TileColour(1, 0, 0), 1));
}

TEST_F(CubeNodeTest, StatesFallBackThroughTheLightsetNameAndTheDefaults)
{
    AddArchive("cube/layer_default.m4b", StandardCubeArchive());
    MountNode();
    const auto base = [](std::string name) {
        return testkit::CubeLayerRecord{testkit::kBaseLayerKind, std::move(name), {"set_default"}, 0, {}, 0.5f, {}};
    };
    testkit::CubeRecord record = StandardCube();
    record.layers = {base("state_dusk"), base("state_ls_night"), base("state_default")};
    TVCubeNode* cube = LoadCube(record);
    ASSERT_NE(cube, nullptr);
    record.name = "layer_other";
    record.layers = {base("state_dusk"), base("state_ls_dusk"), base("state_ls_night"), base("state_default")};
    TVCubeNode* other = LoadCube(record);
    ASSERT_NE(other, nullptr);

    struct Case {
        const char* state;
        const char* defaultCubeLayer;
        const char* otherCubeLayer;
    };
    const Case cases[] = {
        // Only the default cube takes a layer of the state's own name.
        {"state_dusk", "state_dusk", "state_ls_dusk"},
        {"STATE_night", "state_ls_night", "state_ls_night"},
        {"state_rain", "state_default", "state_default"},
    };
    for (const Case& c : cases) {
        cube->SetLayerState(c.state);
        other->SetLayerState(c.state);
        EXPECT_EQ(cube->CurrentLayer()->Name(), c.defaultCubeLayer) << c.state;
        EXPECT_EQ(other->CurrentLayer()->Name(), c.otherCubeLayer) << c.state;
    }
    // The default cube makes the scene's other cubes follow its layer's name.
    cube->SetLayerState("state_dusk");
    EXPECT_EQ(other->CurrentLayer()->Name(), "state_ls_dusk");

    // Without a default layer, a state that matches nothing keeps the layer.
    record.name = "layer_third";
    record.layers = {base("state_a"), base("state_b")};
    TVCubeNode* third = LoadCube(record);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->CurrentLayer()->Name(), "state_a");
    third->SetLayerState("state_c");
    EXPECT_EQ(third->CurrentLayer()->Name(), "state_a");
}

TEST_F(CubeNodeTest, ALightmapLayerLightsItsBaseThroughTheLightmapMaterial)
{
    testkit::M4BFolder archive = StandardCubeArchive();
    testkit::AddLightSetPictures(archive, "set_ls_glow", slicing, 16, testkit::TilePicture::Grey,
                                 [](std::uint32_t, std::uint32_t, std::uint32_t) { return std::optional(0xFF404040u); });
    AddArchive("cube/layer_default.m4b", archive);
    MountNode();
    auto* lamp = dynamic_cast<TVLightset*>(scene.AddObject(std::make_unique<TVLightset>(events), TVSceneList::Global));
    lamp->SetName("lamp");
    lamp->SetColorFactor(0.5f, 0.5f, 0.5f, 1.0f);
    testkit::CubeRecord record = StandardCube();
    record.lightSets.push_back("set_ls_glow");
    // Base, one mod lightmap (lit by a lightset that is missing), one add
    // lightmap lit by "lamp".
    record.layers = {{testkit::kLightmapLayerKind, "state_default", {"set_default", "set_ls_night", "set_ls_glow"}, 1,
                      {"nobody", "lamp"}, 0.5f, {}}};
    TVCubeNode* cube = LoadCube(record);
    ASSERT_NE(cube, nullptr);
    auto* layer = dynamic_cast<TVCubeLightmapLayer*>(cube->CurrentLayer());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Key(), 1u << 16 | 1u);
    EXPECT_EQ(layer->ShaderName(), "ps_lightmap_1_mod_1_add");
    ASSERT_EQ(layer->Intensities().size(), 2u);
    EXPECT_EQ(layer->Intensities()[0], nullptr);
    EXPECT_EQ(layer->Intensities()[1], lamp);

    // The missing lightset gives its mod lightmap no light: the base stays
    // whole, and the lamp adds half of the glow (0x40 x 0.5).
    LookAtFrontTile();
    const std::uint32_t base = TileColour(1, 0, 0);
    std::uint32_t expected = 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8)
        expected |= std::min<std::uint32_t>(((base >> shift) & 0xFF) + 0x20, 0xFF) << shift;
    EXPECT_TRUE(NearArgb(CentreOfFrame(), expected, 2));
}

TEST_F(CubeNodeTest, EmptyAndOverlayCubes)
{
    ASSERT_NE(LoadStandardCube(), nullptr);
    testkit::CubeRecord empty;
    empty.name = "layer_empty";
    empty.empty = true;
    TVCubeNode* blank = LoadCube(empty);
    ASSERT_NE(blank, nullptr);
    EXPECT_TRUE(blank->IsEmpty());
    EXPECT_EQ(blank->StoredRenderLayer(), TVDrawable::kNoLayer);
    EXPECT_EQ(layers->List(4, 6).size(), 1u);
    blank->SetRenderLayer(3);
    EXPECT_EQ(blank->GetRenderLayer(), 10);
    const std::uint64_t tiles = panorama->TilesDrawn();
    blank->Draw();
    EXPECT_EQ(panorama->TilesDrawn(), tiles);

    testkit::CubeRecord overlay;
    overlay.name = "layer_overlay";
    overlay.overlay = true;
    overlay.lightSets = {"set_default"};
    overlay.layers = {{testkit::kBaseLayerKind, "state_default", {"set_default"}, 0, {}, 0.5f, {}}};
    TVCubeNode* over = LoadCube(overlay);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->GetRenderLayer(), 6);
    EXPECT_EQ(panorama->DefaultCube()->OverlayCube(), over);
    EXPECT_EQ(hitMask->UserCount(), 1);
    over->SetVisible(false);
    over->SetVisible(false);
    EXPECT_EQ(hitMask->UserCount(), 0);
    over->SetVisible(true);
    EXPECT_EQ(hitMask->UserCount(), 1);
    scene.RemoveObject(over, TVSceneList::Node);
    EXPECT_EQ(hitMask->UserCount(), 0);
    EXPECT_EQ(panorama->DefaultCube()->OverlayCube(), nullptr);
}

TEST_F(CubeNodeTest, AnOverlayCubeCompositesOverTheDefaultCubeThroughTheMask)
{
    testkit::M4BFolder overlayArchive;
    overlayArchive.AddFile("cube.dsc", testkit::CubeDescription(slicing));
    testkit::AddLightSetPictures(overlayArchive, "set_default", slicing, 16, testkit::TilePicture::Rgba,
                                 [](std::uint32_t f, std::uint32_t c, std::uint32_t r) -> std::optional<std::uint32_t> {
                                     if (f == 1 && c == 1 && r == 0)
                                         return 0x80FFFFFF;
                                     return std::nullopt;
                                 });
    AddArchive("cube/layer_overlay.m4b", overlayArchive);
    TVCubeNode* cube = LoadStandardCube();
    ASSERT_NE(cube, nullptr);
    testkit::CubeRecord record;
    record.name = "layer_overlay";
    record.archive = "cube/layer_overlay.m4b";
    record.overlay = true;
    record.lightSets = {"set_default"};
    record.layers = {{testkit::kBaseLayerKind, "state_default", {"set_default"}, 0, {}, 0.5f, {}}};
    TVCubeNode* overlay = LoadCube(record);
    ASSERT_NE(overlay, nullptr);

    Look(360 - kSide, kSideUp);  // the front face's tile (1, 0)
    EXPECT_TRUE(NearArgb(CentreOfFrame(), Over(0x80FFFFFF, TileColour(1, 1, 0)), 2));
    EXPECT_TRUE(hitMask->IsOverlaid());
    // Where the overlay has no picture the default cube shows as it is.
    LookAtFrontTile();
    EXPECT_TRUE(NearArgb(CentreOfFrame(), TileColour(1, 0, 0), 1));
    // At night the overlay follows to its own default layer and still shows.
    cube->SetLayerState("state_night");
    Look(360 - kSide, kSideUp);
    EXPECT_TRUE(NearArgb(CentreOfFrame(), Over(0x80FFFFFF, Lit(TileColour(1, 1, 0), 0x80)), 2));
    cube->SetLayerState("state_default");

    overlay->SetVisible(false);
    EXPECT_TRUE(NearArgb(CentreOfFrame(), TileColour(1, 1, 0), 1));
    EXPECT_FALSE(hitMask->IsOverlaid());
    overlay->SetVisible(true);
    // A hidden default cube takes its overlays with it.
    cube->SetVisible(false);
    EXPECT_TRUE(NearArgb(CentreOfFrame(), 0xFF000000, 0));
}

// Over an opaque default cube the overlay goes straight to the frame, or is
// not drawn at all when it covers nothing on the screen; either way every
// pixel of the frame is the one the mask gives (forced by a user that cannot
// tell what it covers).
TEST_F(CubeNodeTest, OverAnOpaqueDefaultCubeTheOverlayDrawnStraightGivesTheFrameOfTheMask)
{
    testkit::M4BFolder overlayArchive;
    overlayArchive.AddFile("cube.dsc", testkit::CubeDescription(slicing));
    testkit::AddLightSetPictures(overlayArchive, "set_default", slicing, 16, testkit::TilePicture::Rgba,
                                 [](std::uint32_t f, std::uint32_t c, std::uint32_t r) -> std::optional<std::uint32_t> {
                                     if (f == 1 && c == 1 && r == 0)
                                         return 0x80FFFFFF;
                                     if (f == 4 && c == 0 && r == 1)
                                         return 0xC0204080;
                                     return std::nullopt;
                                 });
    AddArchive("cube/layer_overlay.m4b", overlayArchive);
    ASSERT_NE(LoadStandardCube(), nullptr);
    testkit::CubeRecord record;
    record.name = "layer_overlay";
    record.archive = "cube/layer_overlay.m4b";
    record.overlay = true;
    record.lightSets = {"set_default"};
    record.layers = {{testkit::kBaseLayerKind, "state_default", {"set_default"}, 0, {}, 0.5f, {}}};
    ASSERT_NE(LoadCube(record), nullptr);

    const std::pair<float, float> views[] = {
        {kSide, kSideUp}, {0, 0}, {40, 30}, {-30, 10}, {kSide, 80}, {90, 0}, {180, 0}, {200, -60}, {10, 45},
    };
    int partial = 0;
    int straight = 0;
    for (auto [yaw, pitch] : views) {
        Look(yaw, pitch);
        const testing::Picture covered = Frame();
        partial += hitMask->IsDirect();
        straight += !hitMask->IsDrawn();
        hitMask->RegisterUser();
        const testing::Picture whole = Frame();
        EXPECT_FALSE(hitMask->IsDirect());
        EXPECT_TRUE(hitMask->IsDrawn());
        hitMask->UnregisterUser();
        ASSERT_EQ(covered.texels.size(), whole.texels.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < whole.texels.size(); ++i)
            differing += covered.texels[i] != whole.texels[i];
        EXPECT_EQ(differing, 0u) << "yaw " << yaw << ", pitch " << pitch;
    }
    EXPECT_GT(partial, 0);
    EXPECT_GT(straight, 0);
}

TEST_F(CubeNodeTest, MalformedRecordsAreRefusedWithNothingLeftBehind)
{
    AddArchive("cube/layer_default.m4b", StandardCubeArchive());
    MountNode();
    const auto cut = [](std::vector<std::byte> bytes, std::size_t size) {
        bytes.resize(size);
        return bytes;
    };
    testkit::CubeRecord good = StandardCube();
    const std::vector<std::byte> whole = testkit::CubeObject(good);
    testkit::CubeRecord hugeSets = good;
    hugeSets.lightSetCountField = 0xFFFFFFF0;
    testkit::CubeRecord hugeLayers = good;
    hugeLayers.layerCountField = 0x40000000;
    testkit::CubeRecord badCount = good;
    badCount.layers[0].countText = "two";
    testkit::CubeRecord hugeCount = good;
    hugeCount.layers[0].countText = "4000000000";
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
        const char* logged;
    };
    std::vector<Case> cases = {
        {"cut in the light sets", cut(whole, whole.size() / 3), "Error loading resource file"},
        {"cut in the layers", cut(whole, whole.size() - 5), "Error loading resource file"},
        {"huge light-set count", testkit::CubeObject(hugeSets), "Error loading resource file"},
        {"huge layer count", testkit::CubeObject(hugeLayers), "Error loading resource file"},
        {"a count that is no number", testkit::CubeObject(badCount), "no number"},
        {"a count beyond the record", testkit::CubeObject(hugeCount), "Error loading resource file"},
    };
    for (const char* name : {"../layer_default", "cube/../..", "/", "", "a\\b"}) {
        testkit::CubeRecord escaping = good;
        escaping.name = name;
        cases.push_back({name, testkit::CubeObject(escaping), "cannot name a cube folder"});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = LogCount(c.logged);
        EXPECT_EQ(LoadObject(std::move(c.bytes), "bad"), nullptr);
        EXPECT_GT(LogCount(c.logged), before);
        ExpectNoCube();
        // The node's own archive items are where they were.
        EXPECT_NE(files.FindItem("/node/cube/layer_default.m4b"), nullptr);
    }

    // A layer kind without a record layout ends the layers; the cube keeps
    // those read before it.
    testkit::CubeRecord unknown = good;
    unknown.layers.insert(unknown.layers.begin() + 1, {77, "state_odd", {}, 0, {}, 0.5f, {}});
    TVCubeNode* cube = LoadCube(unknown);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->Layers().size(), 1u);
    EXPECT_EQ(LogCount("unknown layer kind 77"), 1u);

    // A missing archive leaves the light sets empty: the cube shows nothing.
    testkit::CubeRecord nowhere = good;
    nowhere.name = "layer_nowhere";
    nowhere.archive = "cube/missing.m4b";
    TVCubeNode* lost = LoadCube(nowhere);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->LightSets()[0]->ImageCount(), 0u);
    EXPECT_FALSE(lost->GetFace(1)->TileAt(0).IsVisible());
}

TEST_F(CubeNodeTest, CubeDescriptionsGiveEachFaceItsSlicing)
{
    struct Case {
        const char* text;
        std::uint32_t columns, rows;
    };
    const Case cases[] = {
        {"{cube_mapping\r\n  front_slicing (4)\r\n}\r\n", 4, 6},
        {"{cube_mapping\r\n  front_slicing (3, 5)\r\n}\r\n", 3, 5},
        {"{cube_mapping\r\n  back_slicing (3, 5)\r\n}\r\n", 6, 6},
        {"{other\r\n  front_slicing (3, 5)\r\n}\r\n", 6, 6},
        {"{cube_mapping\r\n  front_slicing (0, 200)\r\n}\r\n", 6, 6},
        {"{cube_mapping\r\n  front_slicing (abc, 2)\r\n}\r\n", 6, 2},
        {"{cube_mapping\r\n  front_slicing (1-, 2)\r\n}\r\n", 6, 6},  // does not parse: kept
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string name = "layer_" + std::to_string(++n);
        testkit::M4BFolder archive;
        archive.AddFile("cube.dsc", c.text);
        AddArchive("cube/" + name + ".m4b", archive);
        MountNode();
        testkit::CubeRecord record;
        record.name = name;
        record.archive = "cube/" + name + ".m4b";
        TVCubeNode* cube = LoadCube(record);
        ASSERT_NE(cube, nullptr);
        EXPECT_EQ(cube->GetFace(1)->SlicingX(), c.columns);
        EXPECT_EQ(cube->GetFace(1)->SlicingY(), c.rows);
        EXPECT_EQ(cube->GetFace(1)->TileCount(), c.columns * c.rows);
    }
    EXPECT_EQ(LogCount("cube.dsc"), 1u);
}

// The sample installation's node, through the node loader and the frame draw.
TEST_F(CubeNodeTest, ASampleNodeLoadedByTheNodeLoaderShowsItsPanorama)
{
    const testkit::SampleInstallation sample = testkit::WriteSampleInstallation(dir / "sample");
    ASSERT_TRUE(files.MountExternal(sample.data / "data.m4b", "/", true));
    ASSERT_TRUE(files.MountInternal("/shared/shared.m4b", "/shared", true));
    ASSERT_TRUE(files.MountInternal("/common/common.m4b", "/common", true));
    TVLoaderRegistry loaders(*registry);
    loaders.LoadSpecialList(TVEdition::Full);
    TVNodeLoader loader(NodeLoaderDeps(loaders));
    loader.SetNode(1, 1, 10);
    loader.LoadNode();

    ASSERT_EQ(scene.CubeNodes().Count(), 2u);
    ASSERT_EQ(scene.HeatObjects().Count(), 1u);
    TVCubeNode* cube = panorama->DefaultCube();
    ASSERT_NE(cube, nullptr);
    const std::string first = "w1_z01_n010";
    using testkit::SamplePanoramaTileColour;
    LookAtFrontTile();
    EXPECT_TRUE(NearArgb(CentreOfFrame(), SamplePanoramaTileColour(first, 1, 0, 0), 1));
    // The overlay cube's half-white tile, composited through the mask.
    Look(360 - kSide, kSideUp);
    EXPECT_TRUE(NearArgb(CentreOfFrame(), Over(testkit::kSampleOverlayColour, SamplePanoramaTileColour(first, 1, 1, 0)), 2));
    // Heat on the bottom face while the day state holds.
    auto* heat = dynamic_cast<TVHeatObject*>(scene.HeatObjects().At(0));
    ASSERT_NE(heat, nullptr);
    ASSERT_NE(heat->CurrentPatchSet(), nullptr);
    Look(45, -kCap);
    for (int i = 0; i < 5; ++i) {
        Tick(0.1);
        scene.Update();
    }
    EXPECT_GT(heat->CurrentPatchSet()->BlocksDrawn(), 0u);
    // Night: darker, and no heat.
    cube->SetLayerState(testkit::kSampleNightState);
    EXPECT_EQ(heat->CurrentPatchSet(), nullptr);
    LookAtFrontTile();
    EXPECT_TRUE(NearArgb(CentreOfFrame(), Lit(SamplePanoramaTileColour(first, 1, 0, 0), testkit::kSampleNightGrey), 2));

    // The next node replaces the panorama whole.
    loader.SetNode(2, 1, 20);
    loader.LoadNode();
    ASSERT_EQ(scene.CubeNodes().Count(), 2u);
    LookAtFrontTile();
    EXPECT_TRUE(NearArgb(CentreOfFrame(), SamplePanoramaTileColour("w2_z01_n020", 1, 0, 0), 1));
}

TEST_F(CubeNodeTest, TheShortDemosFlatArchivesHoldThePanoramaToo)
{
    testkit::SampleInstallationOptions options;
    options.edition = testkit::SampleEdition::ShortDemo;
    const testkit::SampleInstallation sample = testkit::WriteSampleInstallation(dir / "demo", options);
    files.SetTable(TVArchiveTable::Flat);
    ASSERT_TRUE(files.MountExternal(sample.data / "data.m4b", "/", true));
    TVLoaderRegistry loaders(*registry);
    loaders.LoadSpecialList(TVEdition::ShortDemo);
    TVNodeLoader loader(NodeLoaderDeps(loaders));
    loader.SetNode(1, 1, 20);
    loader.LoadNode();
    ASSERT_EQ(scene.CubeNodes().Count(), 2u);
    LookAtFrontTile();
    EXPECT_TRUE(NearArgb(CentreOfFrame(), testkit::SamplePanoramaTileColour("w1_z01_n020", 1, 0, 0), 1));
}

}  // namespace
}  // namespace vt
