// The viewer engine on the sample installation: Zazuvur's iris, dome and
// bridge lever nodes, loaded by the node loader, show the live game state,
// and the dome and the bridge show the Zazuvur tab's edits once loaded again.
#include <gtest/gtest.h>

#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_zazuvur_levers.h"
#include "tests/game/support/sample_engine_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

// Takes three lever nodes through one test: first in the state the fixture starts with, then the
// bridge and the dome again after two edits made through the tab's setters. Each load replaces
// what the engine shows, so a node's checks follow its own load directly. The iris is checked only
// in its starting state. The small lookups return false or null for a missing object, which makes
// a wrong name fail wherever an open hotspot, a shown video or a lever is expected.
class SampleLeverNodesTest : public gametest::SampleEngineFixture {
protected:
    void Load(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
    {
        engine->NodeLoader().SetNode(world, zone, node);
        engine->NodeLoader().LoadNode();
    }
    bool Open(std::string_view node, std::string_view hotspot) const
    {
        auto* spot = dynamic_cast<TVHotspotNode*>(Find(node, hotspot));
        // A missing hotspot counts as closed. On the bridge each side is expected open in one
        // state and closed in the other, so both names are proven to exist.
        return spot != nullptr && spot->IsEnabled();
    }
    const TVRail* Lever(std::string_view node) const { return dynamic_cast<TVRail*>(Find(node, "lever_track")); }
};

TEST_F(SampleLeverNodesTest, TheLeverNodesShowTheStateAndTheTabsEditsAfterAReload)
{
    const std::string_view iris = testkit::kSampleIrisNode;
    const std::string_view dome = testkit::kSampleDomeNode;
    const std::string_view bridge = testkit::kSampleBridgeNode;

    Load(1, 1, 20);
    // Stops the test if the loader ended on another node, because the lookups below are made by
    // this name.
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), iris);
    EXPECT_TRUE(Shows(iris, "lever_panel", "lever_state"));
    EXPECT_TRUE(Shows(iris, "iris_panel", "iris_state"));
    // The iris is shut: so is the way into the observatory.
    EXPECT_FALSE(Open(iris, "hotspot_right"));
    ASSERT_NE(Lever(iris), nullptr);
    EXPECT_EQ(Lever(iris)->CurrentPoint(), 0u);
    EXPECT_FLOAT_EQ(Lever(iris)->SegmentValues(0)[0], 1.0f);

    Load(1, 2, 60);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), dome);
    EXPECT_TRUE(Shows(dome, "lever_panel", "lever_state"));
    EXPECT_TRUE(Shows(dome, "dome_panel", "dome_closed"));

    Load(1, 1, 200);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), bridge);
    ASSERT_NE(Lever(bridge), nullptr);
    EXPECT_FLOAT_EQ(Lever(bridge)->Position(), 0.5f);
    EXPECT_FLOAT_EQ(Lever(bridge)->RangeLower(), 0.0f);
    // The lever rests at 0.5 and may go all the way down to 0 but only by the delta upwards. With
    // the bridge set to 0 the range is mirrored: 0.5 minus the delta up to 1.
    EXPECT_FLOAT_EQ(Lever(bridge)->RangeUpper(), 0.5f + testkit::kSampleBridgeLeverDelta);
    EXPECT_TRUE(Open(bridge, "hotspot_right"));
    EXPECT_FALSE(Open(bridge, "hotspot_left"));
    // Panel 2 shows in the starting state and panel 0 once the bridge is set to 0.
    EXPECT_TRUE(Shows(bridge, "bridge_panel_2", "bridge_video_2_1"));
    EXPECT_TRUE(Shows(bridge, "lever_panel", "lever_state"));

    gametest::StateTabBinding binding(*services.scene);
    TVZazuvurContext tab{binding.Slots()};
    // The setters change only the state here; nothing is checked until the nodes have been loaded
    // again.
    ZazuvurSetBridge(tab, 0);
    ZazuvurSetDomeOpened(tab, true);

    // The bridge is still the current node, and it is loaded a second time so that it reads the
    // edited state.
    Load(1, 1, 200);
    EXPECT_FLOAT_EQ(Lever(bridge)->RangeLower(), 0.5f - testkit::kSampleBridgeLeverDelta);
    EXPECT_FLOAT_EQ(Lever(bridge)->RangeUpper(), 1.0f);
    EXPECT_FALSE(Open(bridge, "hotspot_right"));
    EXPECT_TRUE(Open(bridge, "hotspot_left"));
    EXPECT_TRUE(Shows(bridge, "bridge_panel_0", "bridge_video_0_0"));
    Load(1, 2, 60);
    EXPECT_TRUE(Shows(dome, "dome_panel", "dome_open"));
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace vt
