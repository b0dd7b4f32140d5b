// The viewer engine on the sample installation: Zazuvur's zone 01 by day,
// loaded by the node loader. The opening keeps its scene hidden until its
// delay has run; the cliff-top call shuts the way into the cabin with the
// door closed; the garden's birds arrive with the claps shut; the day cabin
// stands at the garden top. The Zazuvur tab's edits show once the nodes are
// loaded again.
#include <gtest/gtest.h>

#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "game/ages/zazuvur/day_zone01.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/animated_texture.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_zazuvur_day_zone01.h"
#include "tests/game/support/sample_engine_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

using testkit::kSampleDayCabinNode;
using testkit::kSampleDayCliffTopNode;
using testkit::kSampleDayGardenNode;
using testkit::kSampleDayOpeningNode;

class SampleDayZoneTest : public gametest::SampleEngineFixture {
protected:
    void Load(std::uint16_t node)
    {
        engine->NodeLoader().SetNode(5, 1, node);
        engine->NodeLoader().LoadNode();
    }
    bool Visible(std::string_view node, std::string_view geometry) const
    {
        auto* drawable = Find<TVDrawable>(node, geometry);
        return drawable != nullptr && drawable->IsVisible();
    }
    bool Open(std::string_view node, std::string_view hotspot) const
    {
        auto* spot = Find<TVHotspotNode>(node, hotspot);
        return spot != nullptr && spot->IsEnabled();
    }
};

TEST_F(SampleDayZoneTest, TheOpeningShowsItsSceneOnlyOnceItsDelayHasRun)
{
    Load(10);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleDayOpeningNode);
    ASSERT_NE(Find(kSampleDayOpeningNode, "opening_geometry_0"), nullptr);
    EXPECT_FALSE(Visible(kSampleDayOpeningNode, "opening_geometry_0"));
    EXPECT_FALSE(Visible(kSampleDayOpeningNode, "layer_default"));
    Ticks(testkit::kSampleDayIntroMs / 50 - 5);
    EXPECT_FALSE(Visible(kSampleDayOpeningNode, "opening_geometry_2"));
    Ticks(10);
    EXPECT_TRUE(Visible(kSampleDayOpeningNode, "opening_geometry_2"));
    EXPECT_TRUE(Visible(kSampleDayOpeningNode, "layer_default"));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SampleDayZoneTest, TheNodesShowTheStateAndTheTabsEditsAfterAReload)
{
    Load(40);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleDayCliffTopNode);
    EXPECT_TRUE(Shows(kSampleDayCliffTopNode, "elevator_panel_1", "elevator_state_1_0"));
    EXPECT_TRUE(Shows(kSampleDayCliffTopNode, "lever_panel", "lever_state"));
    EXPECT_FALSE(Open(kSampleDayCliffTopNode, "hotspot_right"));
    // Row 5 has no power yet: the lever is blocked, the glow dark.
    EXPECT_FALSE(Visible(kSampleDayCliffTopNode, "power_glow"));
    auto* rail = Find<TVRail>(kSampleDayCliffTopNode, "lever_rail");
    ASSERT_NE(rail, nullptr);
    EXPECT_FLOAT_EQ(rail->RangeUpper(), 0.1f);

    Load(140);
    for (std::size_t b = 0; b < w5_z01_n140_piaf::kBirds; ++b) {
        const std::string bird = std::to_string(b);
        EXPECT_TRUE(Shows(kSampleDayGardenNode, "bird_panel_" + bird + "_0", "bird_" + bird + "_0")) << b;
        EXPECT_TRUE(Find<TVAnimatedTexture>(kSampleDayGardenNode, "bird_" + bird + "_0")->FirstVideo()->IsPlaying());
    }
    EXPECT_TRUE(Visible(kSampleDayGardenNode, "garden_glow_3"));

    Load(290);
    auto* cabin = Find<w5_z01_n290>(kSampleDayCabinNode, w5_z01_n290::kKey);
    ASSERT_NE(cabin, nullptr);
    EXPECT_EQ(cabin->StandingStop(), 0u);
    EXPECT_TRUE(Shows(kSampleDayCabinNode, "joyride_panel_3", "joyride_state_0_3"));

    gametest::StateTabBinding binding(*services.scene);
    TVZazuvurContext tab{binding.Slots()};
    ZazuvurSetElevator(tab, 1);
    // Released, the lever opens the claps and powers row 5.
    ZazuvurSetWaterwheelLever(tab, false);

    Load(290);
    EXPECT_EQ(Find<w5_z01_n290>(kSampleDayCabinNode, w5_z01_n290::kKey)->StandingStop(), 1u);
    EXPECT_TRUE(Shows(kSampleDayCabinNode, "joyride_panel_3", "joyride_state_1_3"));
    Load(40);
    EXPECT_TRUE(Visible(kSampleDayCliffTopNode, "power_glow"));
    EXPECT_FLOAT_EQ(Find<TVRail>(kSampleDayCliffTopNode, "lever_rail")->RangeUpper(), 1.0f);
    Load(140);
    EXPECT_EQ(Find<TVVideoSurface>(kSampleDayGardenNode, "bird_panel_0_0")->CurrentSource(), nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace vt
