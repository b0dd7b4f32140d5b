// The viewer engine on the sample installation: Zazuvur's garden by night,
// the microscope, the door towards the lamp, the fireflies of node 122 and
// the projector lamp with the node beside it, loaded by the node loader, show
// the live game state, and the Zazuvur tab's edits once loaded again.
#include <gtest/gtest.h>

#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "render/effects/projector_effect.h"
#include "render/effects/screen_effects.h"
#include "render/hierarchy/clip_group.h"
#include "render/hierarchy/hierarchy_root.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/material/effect.h"
#include "render/mesh/scene_graph_resources.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_meshes.h"
#include "testkit/sample/sample_zazuvur_garden.h"
#include "testkit/sample/sample_zazuvur_study_garden.h"
#include "tests/game/support/sample_engine_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

using testkit::kSampleFirefliesNode;
using testkit::kSampleGardenDoorNode;
using testkit::kSampleNightPuzzleNode;
using testkit::kSampleProjectorLampNode;

// Loads garden nodes one after another through the engine's node loader and checks the scene
// objects found after each load. SetUp opens the sample saved game once the base fixture is ready,
// so the first test reads the saved state and the second reads that state after the tab's setters
// have changed it. An edit has to be made before the load that is meant to show it. The
// projector's intensity belongs to the renderer and not to a node, so it is read separately from
// the named scene objects.
class SampleGardenTest : public gametest::SampleEngineFixture {
protected:
    void SetUp() override
    {
        SampleEngineFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before the saved game is opened.
        if (!IsSkipped())
            OpenSampleSavedGame();
    }
    void Load(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
    {
        engine->NodeLoader().SetNode(world, zone, node);
        engine->NodeLoader().LoadNode();
    }
    bool HotspotOn(std::string_view node, std::size_t i) const
    {
        // The index must lie within the shared name table and the hotspot must exist in that node,
        // since the result is used directly.
        return Find(node, testkit::kSampleHotspotNames[i])->Shown();
    }
    TVRootNode* Copy(std::string_view group, std::size_t i) const
    {
        auto* clips = dynamic_cast<TVClipGroup*>(Find(kSampleFirefliesNode, group));
        // Null comes back for a missing group, a group of another type or a child of another type,
        // so the first test asserts on the pointer before it reads anything.
        return clips != nullptr ? dynamic_cast<TVRootNode*>(clips->GetChild(static_cast<std::uint32_t>(i))) : nullptr;
    }
    const TVProjectorEffect& Projector() const { return render->Effects().Projector(); }
};

TEST_F(SampleGardenTest, TheSampleGameOpensTheWayTo112AndFliesThreeFireflies)
{
    Load(1, 4, 110);
    EXPECT_TRUE(HotspotOn(kSampleNightPuzzleNode, 0));
    EXPECT_FALSE(HotspotOn(kSampleNightPuzzleNode, 1));
    auto* microscope = dynamic_cast<TVVideo*>(Find(kSampleNightPuzzleNode, "microscope"));
    ASSERT_NE(microscope, nullptr);
    // The frame table is indexed here with 1 for the saved game; the second test sets the lens
    // size to 2 and expects entry 2.
    EXPECT_EQ(microscope->CurrentFrame(), testkit::kSampleNightLensFrames[1]);

    Load(1, 4, 120);
    EXPECT_FALSE(HotspotOn(kSampleGardenDoorNode, 0));

    Load(1, 4, 122);
    Ticks(2);
    for (std::size_t i = 0; i < testkit::kSampleFireflyCount; ++i) {
        SCOPED_TRACE("firefly " + std::to_string(i));
        // Carrier and glow are paired by position: firefly i is child i of both clip groups.
        TVRootNode* carrier = Copy(testkit::kSampleFireflyCarriers, i);
        TVRootNode* glow = Copy(testkit::kSampleFireflyGlows, i);
        ASSERT_NE(carrier, nullptr);
        ASSERT_NE(glow, nullptr);
        EXPECT_FALSE(carrier->IsVisible());
        EXPECT_TRUE(glow->IsVisible());
        // The parent is asserted first because its name is read through it; every glow must hang
        // from the same named box.
        ASSERT_NE(glow->CarrierNode()->Parent(), nullptr);
        EXPECT_EQ(glow->CarrierNode()->Parent()->Name(), "firefly_box01");
        EXPECT_EQ(carrier->GetLayerGroup(), 4);
    }
    auto* glowAi = dynamic_cast<TVDrawable*>(Find(kSampleFirefliesNode, "door_panel"));
    ASSERT_NE(glowAi, nullptr);
    // The door panel is in layer group 3 and the carriers above are in 4, so the two must not
    // share a group.
    EXPECT_EQ(glowAi->GetLayerGroup(), 3);

    Load(1, 4, 130);
    EXPECT_FALSE(dynamic_cast<TVDrawable*>(Find(kSampleProjectorLampNode, "cone_place"))->IsVisible());
    EXPECT_EQ(Projector().IntensityOn(), (TVProjectorEffect::Intensity{0, 0, 0}));
    // Read last, so a box recorded during one of the loads above still counts.
    EXPECT_EQ(boxes.Shown().size(), 0u);
}

TEST_F(SampleGardenTest, TheTabsEditsShowOnceTheNodesAreLoadedAgain)
{
    // The binding sits on the engine's own scene, so the setters below change the state that the
    // next loads read.
    gametest::StateTabBinding binding(*services.scene);
    TVZazuvurContext tab{binding.Slots()};
    ZazuvurSetLensSize(tab, 2);
    ZazuvurSetBeetlesOut(tab, true);
    ZazuvurSetGarden2LampOn(tab, true);
    // About 0.504 of the rail's run; the rail must report the same fraction once node 130 is
    // loaded.
    ZazuvurSetGarden2LampPosition(tab, 60.0f / 119.0f);

    Load(1, 4, 110);
    EXPECT_FALSE(HotspotOn(kSampleNightPuzzleNode, 0));
    // The saved game had the first hotspot on; after the edits neither may be.
    EXPECT_FALSE(HotspotOn(kSampleNightPuzzleNode, 1));
    EXPECT_EQ(dynamic_cast<TVVideo*>(Find(kSampleNightPuzzleNode, "microscope"))->CurrentFrame(),
              testkit::kSampleNightLensFrames[2]);

    Load(1, 4, 122);
    Ticks(2);
    EXPECT_EQ(Copy(testkit::kSampleFireflyGlows, 0)->GetRenderLayer(), TVDrawable::kNoLayer);
    EXPECT_EQ(dynamic_cast<TVVideo*>(Find(kSampleFirefliesNode, "door"))->CurrentFrame(),
              testkit::kSampleGardenDoorOpenFrame);

    Load(1, 4, 130);
    Ticks(2);
    EXPECT_TRUE(dynamic_cast<TVDrawable*>(Find(kSampleProjectorLampNode, "cone_place"))->IsVisible());
    EXPECT_EQ(Projector().IntensityOn(), (TVProjectorEffect::Intensity{1, 1, 1}));
    EXPECT_FLOAT_EQ(dynamic_cast<TVRail*>(Find(kSampleProjectorLampNode, "lamp_rail"))->Position(), 60.0f / 119.0f);
    // The device projects textures: the cone's two stages take the lamp's
    // projection.
    auto* cone = dynamic_cast<TVNodeDrawable*>(Find(kSampleProjectorLampNode, testkit::kSampleLampCone));
    ASSERT_NE(cone, nullptr);
    // Effect 0 is fetched next, so the cone must carry at least one.
    ASSERT_GT(cone->EffectCount(), 0u);
    auto* stages = dynamic_cast<TVMultiStageMaterial*>(cone->GetEffect(0)->Material());
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->Stage(0)->texCoordMode, 2u);
    // Comparing with identity proves that stage 1 has some transform, not which one.
    EXPECT_NE(stages->GetTextureMatrix(1), kIdentityMatrix);

    Load(1, 4, 131);
    // No edit lies between the two loads, so the full intensity seen in node 130 must hold in node
    // 131 as well.
    EXPECT_EQ(Projector().IntensityOn(), (TVProjectorEffect::Intensity{1, 1, 1}));
    EXPECT_EQ(boxes.Shown().size(), 0u);
}

}  // namespace
}  // namespace vt
