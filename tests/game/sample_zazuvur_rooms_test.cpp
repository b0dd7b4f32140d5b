// The viewer engine on the sample installation: Zazuvur's hearth, oven,
// sphere room, chamber door, pillow and family-tree shelf, loaded by the
// node loader, show the live game state, and follow the Zazuvur tab's edits
// once loaded again.
#include <gtest/gtest.h>

#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "core/object/state_variable.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/panorama/cube_layers.h"
#include "render/panorama/cube_node.h"
#include "render/particles/particle_system.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_panorama.h"
#include "testkit/sample/sample_zazuvur_rooms.h"
#include "tests/game/support/sample_engine_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

using testkit::kSampleChamberDoorNode;
using testkit::kSampleHearthNode;
using testkit::kSampleOvenNode;
using testkit::kSamplePillowNode;
using testkit::kSampleShelfNode;
using testkit::kSampleSphereRoomNode;

// Checks six rooms in pairs: each test loads its nodes in the starting state, makes edits through
// the tab's setters and loads the nodes again. Load also clears one script global, which the shelf
// fills and Blocks reads back. Two of the nodes depend on where the player came from as well as on
// the state: the chamber door opens by itself after the sphere room, and the shelf stays as it was
// after the pillow. The order of the loads in those tests is therefore part of what is tested and
// must be kept.
class SampleZazuvurRoomsTest : public gametest::SampleEngineFixture {
protected:
    void Load(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
    {
        // Runs a small script that sets the global to an empty string, so Blocks cannot return
        // text left by an earlier load.
        engine->Scripts().RunScriptChunk(std::string(testkit::kSampleFamilyBlocksGlobal) + " = ''");
        engine->NodeLoader().SetNode(world, zone, node);
        engine->NodeLoader().LoadNode();
    }
    bool HotspotOn(std::string_view node, std::string_view name) const
    {
        auto* hotspot = Find<TVHotspotNode>(node, name);
        // A missing hotspot reads as off, the same as a disabled one.
        return hotspot != nullptr && hotspot->IsEnabled();
    }
    std::string Layer(std::string_view node) const
    {
        auto* cube = Find<TVCubeNode>(node, testkit::kSampleDefaultCube);
        // Without a cube or a current layer the name is empty.
        return cube != nullptr && cube->CurrentLayer() != nullptr ? cube->CurrentLayer()->Name() : "";
    }
    // An unset global and an empty one both give an empty string.
    std::string Blocks() { return engine->Scripts().GlobalString(std::string(testkit::kSampleFamilyBlocksGlobal)).value_or(""); }
};

TEST_F(SampleZazuvurRoomsTest, TheHearthBurnsAndTheOvenLightsByTheTab)
{
    Load(1, 5, 20);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleHearthNode);
    auto* embers = Find<TVVideo>(kSampleHearthNode, "hearth_braise");
    ASSERT_NE(embers, nullptr);
    // The embers burn before the fire is started; the fire itself is expected to play only after
    // the edit.
    EXPECT_TRUE(embers->IsPlaying());
    EXPECT_TRUE(Shows(kSampleHearthNode, "hearth_fire_panel", "hearth_fire"));
    Load(1, 5, 51);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleOvenNode);
    // The dials and the smoke are read after one tick.
    Ticks(1);
    for (const char* d : {"0", "1", "2"})
        EXPECT_TRUE(Shows(kSampleOvenNode, std::string("oven_dial_panel_") + d, std::string("oven_dial_") + d)) << d;
    auto* smoke = Find<TVParticleSystem>(kSampleOvenNode, "oven_smoke_0");
    ASSERT_NE(smoke, nullptr);
    EXPECT_FALSE(smoke->Started());

    gametest::StateTabBinding binding(*services.scene);
    TVZazuvurContext tab{binding.Slots()};
    ZazuvurSetFireStarted(tab, true);
    // The dial's value is taken from the tab's own scale at step 46, so the test follows that
    // scale if it changes.
    ZazuvurSetOvenDial1(tab, kZazuvurOvenDialScale.ValueOf(46));
    Load(1, 5, 20);
    auto* fire = Find<TVVideo>(kSampleHearthNode, "hearth_fire");
    EXPECT_TRUE(fire->IsPlaying());
    EXPECT_EQ(fire->RangeStart(), testkit::kSampleFireLoopStart);
    // Once started, the fire must play within its loop range and not over the whole video.
    EXPECT_EQ(fire->RangeEnd(), testkit::kSampleFireLoopEnd);
    Load(1, 5, 51);
    // Looked up afresh, because the earlier pointer was taken before the node was loaded again.
    smoke = Find<TVParticleSystem>(kSampleOvenNode, "oven_smoke_0");
    EXPECT_TRUE(smoke->Started());
    EXPECT_EQ(smoke->TargetCount(), static_cast<std::int32_t>(testkit::kSampleSmokeMax[0]));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SampleZazuvurRoomsTest, TheSphereRoomAndTheDoorShowTheSphereAsTheTabSetsIt)
{
    Load(1, 6, 10);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleSphereRoomNode);
    Ticks(1);
    // The live state starts cleared: a later visit, the sphere upright.
    auto* dozivaz = Find<TVVideo>(kSampleSphereRoomNode, "sphere_dozivaz");
    ASSERT_NE(dozivaz, nullptr);
    // Current frame equal to the frame count means the video stands at its end and has not just
    // begun.
    EXPECT_EQ(dozivaz->CurrentFrame(), dozivaz->FrameCount());
    EXPECT_EQ(Layer(kSampleSphereRoomNode), testkit::kSampleDayState);
    EXPECT_TRUE(HotspotOn(kSampleSphereRoomNode, "hotspot_right"));
    EXPECT_FALSE(HotspotOn(kSampleSphereRoomNode, "hotspot_left"));
    EXPECT_TRUE(Shows(kSampleSphereRoomNode, "sphere_bridge_panel", "sphere_bridge"));

    gametest::StateTabBinding binding(*services.scene);
    TVZazuvurContext tab{binding.Slots()};
    // Turns the room round: night layer for day, left hotspot for right, and the pivoted bridge
    // for the plain one.
    ZazuvurSetSphereOpened(tab, false);
    Load(1, 6, 10);
    Ticks(1);
    EXPECT_EQ(Layer(kSampleSphereRoomNode), testkit::kSampleNightState);
    EXPECT_FALSE(HotspotOn(kSampleSphereRoomNode, "hotspot_right"));
    EXPECT_TRUE(HotspotOn(kSampleSphereRoomNode, "hotspot_left"));
    EXPECT_TRUE(Shows(kSampleSphereRoomNode, "sphere_bridge_panel", "sphere_bridge_pivoted"));
    EXPECT_TRUE(Find<TVVideo>(kSampleSphereRoomNode, "sphere_flyby_0")->IsPlaying());

    // From the chamber the door stands open whatever the state says.
    Load(1, 6, 20);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleChamberDoorNode);
    // The sphere room was the node before this one, so the door is open although the state was
    // just set to not opened.
    EXPECT_TRUE(Shows(kSampleChamberDoorNode, "door_panel", "door_open"));
    EXPECT_TRUE(HotspotOn(kSampleChamberDoorNode, "hotspot_right"));
    // Now the node before is the door itself, so the state decides: opened is still false and the
    // door is shut.
    Load(1, 6, 20);
    EXPECT_TRUE(Shows(kSampleChamberDoorNode, "door_panel", "door_shut"));
    EXPECT_FALSE(HotspotOn(kSampleChamberDoorNode, "hotspot_right"));
    ZazuvurSetSphereOpened(tab, true);
    // The same step as the last load with only the state changed, which shows that the door
    // follows it.
    Load(1, 6, 20);
    EXPECT_TRUE(Shows(kSampleChamberDoorNode, "door_panel", "door_open"));
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SampleZazuvurRoomsTest, ThePillowAndTheShelfFollowTheTab)
{
    Load(1, 7, 20);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSamplePillowNode);
    EXPECT_FLOAT_EQ(Find<TVRail>(kSamplePillowNode, "pillow_rail")->Position(), 0.0f);
    EXPECT_FALSE(HotspotOn(kSamplePillowNode, "hotspot_right"));
    // The live state starts with the chamber visited: the room is a mess.
    Load(1, 7, 30);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleShelfNode);
    Ticks(1);
    // The leading space belongs to the text and must match.
    EXPECT_EQ(Blocks(), " mess");
    EXPECT_TRUE(Shows(kSampleShelfNode, "shelf_book_panel_15", "shelf_book_15"));
    EXPECT_FALSE(HotspotOn(kSampleShelfNode, "hotspot_left"));
    EXPECT_FALSE(HotspotOn(kSampleShelfNode, "hotspot_right"));

    gametest::StateTabBinding binding(*services.scene);
    TVZazuvurContext tab{binding.Slots()};
    ZazuvurSetPillowMoved(tab, true);
    ZazuvurSetFamilyPuzzleSolved(tab, true);
    // This load also makes the pillow the node come from for the shelf load below, so it cannot be
    // moved after it.
    Load(1, 7, 20);
    EXPECT_FLOAT_EQ(Find<TVRail>(kSamplePillowNode, "pillow_rail")->Position(), 1.0f);
    EXPECT_TRUE(HotspotOn(kSamplePillowNode, "hotspot_right"));
    // Coming from the pillow keeps the shelf as it was; a fresh start shows
    // it solved.
    Load(1, 7, 30);
    Ticks(1);
    EXPECT_EQ(Blocks(), " mess");
    auto* lastNode = dynamic_cast<TVStateVariable*>(services.scene->ResolvePath("global.state.game.last_node"));
    // The path must lead to a state variable, as its value is written next.
    ASSERT_NE(lastNode, nullptr);
    // Must be set before the load: with no real node as the last one, the shelf starts afresh and
    // takes the solved state, giving " win" where the load before gave " mess".
    lastNode->Value()->SetString("none");
    Load(1, 7, 30);
    Ticks(1);
    EXPECT_EQ(Blocks(), " win");
    EXPECT_TRUE(Shows(kSampleShelfNode, "shelf_panel", "shelf_opening"));
    EXPECT_TRUE(HotspotOn(kSampleShelfNode, "hotspot_left"));
    EXPECT_FALSE(HotspotOn(kSampleShelfNode, "hotspot_right"));
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace vt
