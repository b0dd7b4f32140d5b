// The viewer engine on the sample installation: Vorer's zone 02 and 03
// nodes, loaded by the node loader, show the live game state (all clear:
// the mailbox closed, the wall whole, the crab there, the wheels at 0, the
// omnis running), and show the Vorer tab's edits once loaded again.
#include <gtest/gtest.h>

#include <string>

#include "app/model/state_rules/vorer_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "core/math/frame_fraction.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_vorer_zones.h"
#include "tests/game/support/sample_engine_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

// Loads three nodes and checks which sources their panels show, which objects are enabled and
// which frames their videos stand on, then edits the state through the tab's setters and loads the
// same nodes again. The edits reach the nodes by way of the scene's state: the tab writes into
// slots bound to the scene, and the checks after them follow a fresh load. The helpers turn a
// lookup that finds nothing into null, false or 0, so a missing object shows up as a failed
// expectation instead of a crash.
class SampleVorerZonesTest : public gametest::SampleEngineFixture {
protected:
    void Load(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
    {
        engine->NodeLoader().SetNode(world, zone, node);
        engine->NodeLoader().LoadNode();
    }
    // Null covers two cases, a panel that is not found and a panel without a current source.
    TVBase* Shown(std::string_view node, std::string_view panel) const
    {
        auto* surface = Find<TVVideoSurface>(node, panel);
        return surface != nullptr ? surface->CurrentSource() : nullptr;
    }
    bool Enabled(std::string_view node, std::string_view name) const
    {
        const TVBase* object = Find(node, name);
        return object != nullptr && object->Shown();
    }
    // A video that is not found gives 0, so a check against frame 1 cannot pass on a missing one.
    std::uint32_t FrameOf(std::string_view node, std::string_view video) const
    {
        const auto* v = Find<TVVideo>(node, video);
        return v != nullptr ? v->CurrentFrame() : 0;
    }
    bool OmnisRunning(std::string_view node) const
    {
        // Counts from 1, so omni_panel_1 and omni_panel_2 are looked at and omni_panel_0 is not.
        for (std::size_t i = 1; i < 3; ++i) {
            const auto* clip = dynamic_cast<TVVideo*>(Shown(node, "omni_panel_" + std::to_string(i)));
            // The cast gives null for an empty panel as well as for a source that is not a video;
            // both count as not running.
            if (clip == nullptr || !clip->IsPlaying())
                return false;
        }
        return true;
    }
};

TEST_F(SampleVorerZonesTest, TheZoneNodesShowTheStateAndTheTabsEditsAfterAReload)
{
    const std::string_view fogHorn = testkit::kSampleFogHornNode;
    const std::string_view rock = testkit::kSampleRockNode;
    const std::string_view omnis = testkit::kSampleOmniNode;

    Load(2, 2, 10);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), fogHorn);
    Ticks(1);
    EXPECT_EQ(Shown(fogHorn, "foghorn_panel"), Find(fogHorn, "foghorn"));
    // Fatal on null, because the next line dereferences the rail.
    ASSERT_NE(Find<TVRail>(fogHorn, "foghorn_rail"), nullptr);
    EXPECT_FLOAT_EQ(Find<TVRail>(fogHorn, "foghorn_rail")->SegmentValues(0)[0], 0.1f);
    EXPECT_EQ(FrameOf(fogHorn, "mailbox"), testkit::kSampleMailboxClosedFrame);
    EXPECT_TRUE(Enabled(fogHorn, "hotspot_left"));
    EXPECT_EQ(Shown(fogHorn, "book_panel"), Find(fogHorn, "book"));
    EXPECT_FALSE(Enabled(fogHorn, "hotspot_right"));
    EXPECT_EQ(FrameOf(fogHorn, "wall"), 1u);

    Load(2, 2, 70);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), rock);
    EXPECT_FALSE(Enabled(rock, "rock_link"));
    EXPECT_TRUE(Enabled(rock, "crab_panel"));
    EXPECT_EQ(Shown(rock, "rock_panel"), Find(rock, "rock_0"));

    Load(2, 3, 70);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), omnis);
    Ticks(2);
    EXPECT_TRUE(OmnisRunning(omnis));
    // Clips of 2 s: several triplets later the panels still run.
    Ticks(100);
    EXPECT_TRUE(OmnisRunning(omnis));
    // A wheel at 0 stands on frame 1, not on frame 0.
    EXPECT_EQ(FrameOf(omnis, "wheel_0"), 1u);
    EXPECT_FALSE(Enabled(omnis, "plan_panel"));
    EXPECT_TRUE(Enabled(omnis, "hotspot_right"));

    gametest::StateTabBinding binding(*services.scene);
    TVVorerContext tab{binding.Slots()};
    VorerSetMailboxOpened(tab, true);
    VorerSetWallBroken(tab, true);
    VorerSetCrabGone(tab, true);
    VorerSetSmallRockMoved(tab, true);
    // Three different fractions, about 0.39, 0.67 and 0.23, tell the wheels apart. The tab counts
    // them from 1 and the node from 0, so wheel 1 is read back from wheel_0.
    VorerSetWheel1(tab, 12.0f / 31.0f);
    VorerSetWheel2(tab, 20.0f / 30.0f);
    VorerSetWheel3(tab, 7.0f / 31.0f);
    VorerSetWarningSent(tab, true);

    // This node is already the current one; loading it again is what brings the edits in.
    Load(2, 3, 70);
    Ticks(1);
    EXPECT_EQ(FrameOf(omnis, "wheel_0"), FrameOfVideoFraction(testkit::kSampleVorerZoneVideoFrames, 12.0f / 31.0f));
    EXPECT_EQ(FrameOf(omnis, "wheel_1"), FrameOfVideoFraction(testkit::kSampleVorerZoneVideoFrames, 20.0f / 30.0f));
    EXPECT_EQ(FrameOf(omnis, "wheel_2"), FrameOfVideoFraction(testkit::kSampleVorerZoneVideoFrames, 7.0f / 31.0f));
    EXPECT_FALSE(OmnisRunning(omnis)) << "the warning sent stops the triplets";

    Load(2, 2, 70);
    EXPECT_TRUE(Enabled(rock, "rock_link"));
    EXPECT_FALSE(Enabled(rock, "crab_panel"));
    EXPECT_EQ(Shown(rock, "rock_panel"), Find(rock, "rock_1"));
    EXPECT_TRUE(Enabled(rock, "hotspot_left"));

    Load(2, 2, 10);
    Ticks(1);
    // The two videos run opposite ways: frame 1 is the opened mailbox but the whole wall.
    EXPECT_EQ(FrameOf(fogHorn, "mailbox"), 1u);
    EXPECT_FALSE(Enabled(fogHorn, "hotspot_left"));
    EXPECT_EQ(FrameOf(fogHorn, "wall"), testkit::kSampleWallBrokenFrame);
    // Checked once at the end, so it covers the loads before and after the edits.
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace vt
