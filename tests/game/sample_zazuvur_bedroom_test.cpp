// The viewer engine on the sample installation: Davur's key board and
// cabinet, loaded by the node loader, show the live game state; the board is
// solved after the descent from w1_z06_n050, the cabinet is as left after a
// return from its sub-node, and both follow the Zazuvur tab's edits once
// loaded again; the plants loop at their interpolators' speed.
#include <gtest/gtest.h>

#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "game/interface/geometry_fader.h"
#include "render/frame/drawable.h"
#include "render/hierarchy/hierarchy_link.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_zazuvur_bedroom.h"
#include "tests/game/support/sample_engine_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

using testkit::kSampleCabinetNode;
using testkit::kSampleKeyBoardNode;

// Loads the cabinet and the key board through the node loader and reads the result back from the
// scene by node and object name. Between loads the tests change the live state with the tab's
// setters, then load the node again before they check it. The order of loads counts as much as the
// state does: the cabinet opens as left only when node 63 was loaded just before it, and the board
// is solved only when it follows node 50 of zone 6. A script global, set anew at each load,
// records which lasers were started.
class SampleBedroomTest : public gametest::SampleEngineFixture {
protected:
    void Load(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
    {
        // This has to come before LoadNode(), because Marks() is compared as a whole string: marks
        // kept from an earlier load would be mixed with those of this one.
        engine->Scripts().RunScriptChunk("bedroom_lasers = ''");
        engine->NodeLoader().SetNode(world, zone, node);
        engine->NodeLoader().LoadNode();
    }
    // Gives 0 for a video that is missing or of another type. A key at rest is expected at frame
    // 1, so a missing key fails the check instead of passing as one at rest.
    std::uint32_t FrameOf(std::string_view node, std::string_view video) const
    {
        auto* found = Find<TVVideo>(node, video);
        return found != nullptr ? found->CurrentFrame() : 0;
    }
    // Gives -1 when the fader is not found, which keeps a missing halo apart from a dark one,
    // whose maximum is 0.
    float HaloMax(std::string_view node, std::string_view fader) const
    {
        auto* found = Find<TVAIGeometryFader>(node, fader);
        return found != nullptr ? found->AlphaMax() : -1.0f;
    }
    std::string Marks() { return engine->Scripts().GlobalString("bedroom_lasers").value_or(""); }
    // Checks the whole board, 6 rows of 8 keys, in one of its two states. With solved false all 48
    // keys must rest at frame 1; with solved true the keys picked by SampleKeyBoardSolved() must
    // be at the pressed frame and the others still at 1.
    void ExpectBoard(bool solved)
    {
        for (std::size_t r = 0; r < 6; ++r)
            for (std::size_t c = 0; c < 8; ++c) {
                // Row digit first, then column: row 2, column 5 gives "25". Both indices stay
                // below 10, so each key gets its own two-digit name.
                const std::string key = std::to_string(r) + std::to_string(c);
                SCOPED_TRACE("key " + key);
                EXPECT_TRUE(Shows(kSampleKeyBoardNode, "board_key_panel_" + key, "board_key_" + key));
                EXPECT_EQ(FrameOf(kSampleKeyBoardNode, "board_key_" + key),
                          solved && testkit::SampleKeyBoardSolved(r, c) ? testkit::kSampleKeyPressedFrame : 1u);
                // The panel has its video as source, as checked above, and still must not be
                // shown: the two are separate conditions.
                EXPECT_FALSE(Find(kSampleKeyBoardNode, "board_key_panel_" + key)->Shown());
            }
        EXPECT_TRUE(Shows(kSampleKeyBoardNode, "board_window_panel", solved ? "board_window_open" : "board_window"));
        EXPECT_FALSE(Find<TVDrawable>(kSampleKeyBoardNode, "board_descent_panel")->IsVisible());
        // The fireplace goes the opposite way to the window: shown while the board is unsolved,
        // gone once it is solved.
        EXPECT_EQ(Find(kSampleKeyBoardNode, "board_fireplace_panel")->Shown(), !solved);
    }
};

TEST_F(SampleBedroomTest, TheCabinetShowsTheStateAndIsAsLeftAfterASubNode)
{
    // The live state starts cleared: both lamps off, the doors closed.
    Load(1, 9, 60);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleCabinetNode);
    EXPECT_TRUE(Shows(kSampleCabinetNode, "cabinet_panel", "cabinet"));
    EXPECT_TRUE(Shows(kSampleCabinetNode, "cabinet_doors_panel", "cabinet_doors"));
    EXPECT_FALSE(Find(kSampleCabinetNode, "cabinet_button_panel")->Shown());
    EXPECT_FALSE(Find<TVDrawable>(kSampleCabinetNode, "cabinet_lamp_panel")->IsVisible());
    EXPECT_FLOAT_EQ(HaloMax(kSampleCabinetNode, "cabinet_halo"), 0.0f);

    gametest::StateTabBinding binding(*services.scene);
    TVZazuvurContext tab{binding.Slots()};
    ZazuvurSetDeskDoorOpened(tab, true);
    ZazuvurSetDeskCompartmentsOpened(tab, true);
    ZazuvurSetDeskLampOn(tab, true);
    // Walking in from elsewhere finds the cabinet closed whatever the state.
    Load(1, 9, 60);
    EXPECT_FALSE(Find(kSampleCabinetNode, "cabinet_button_panel")->Shown());
    // The lamp does not depend on the way in. It is lit here although the doors are closed, while
    // the open doors need the return from the sub-node.
    EXPECT_TRUE(Find<TVDrawable>(kSampleCabinetNode, "cabinet_lamp_panel")->IsVisible());
    EXPECT_FLOAT_EQ(HaloMax(kSampleCabinetNode, "cabinet_halo"), testkit::kSampleHaloAlphaMax);

    // The detour through 63 is what makes the next load a return. Loading 60 straight after 60, as
    // above, gives the closed cabinet with the very same state.
    Load(1, 9, 63);
    Load(1, 9, 60);
    EXPECT_TRUE(Find(kSampleCabinetNode, "cabinet_button_panel")->Shown());
    EXPECT_FALSE(Find(kSampleCabinetNode, "cabinet_grab_0")->Shown());
    EXPECT_TRUE(Find(kSampleCabinetNode, "cabinet_grab_1")->Shown());
    EXPECT_FLOAT_EQ(Find<TVRail>(kSampleCabinetNode, "cabinet_rail_1")->Position(), 0.0f);
    EXPECT_EQ(FrameOf(kSampleCabinetNode, "cabinet_doors"), testkit::kSampleDoorsOpenFrame);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SampleBedroomTest, ThePlantsLoopAtTheirInterpolatorsSpeed)
{
    Load(1, 9, 60);
    // The speed has to have moved by the time it is read: the lower bound below is strict, so a
    // plant still at its minimum speed would fail.
    Ticks(5);
    for (const char* i : {"0", "1"}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Shows(kSampleCabinetNode, std::string("plant_panel_") + i, std::string("plant_") + i));
        auto* plant = Find<TVVideo>(kSampleCabinetNode, std::string("plant_") + i);
        ASSERT_NE(plant, nullptr);
        EXPECT_TRUE(plant->Looping());
        EXPECT_TRUE(plant->IsPlaying());
        EXPECT_EQ(plant->OptimizationType(), 3u);
        // The wind has blown a little: the speed is past the minimum and
        // short of the whole range.
        EXPECT_GT(plant->Fps(), testkit::kSamplePlantMinFps);
        // The constant added here is the width of the range, not the top speed. If the minimum
        // were 5 and the constant 10, the speed would have to stay below 15.
        EXPECT_LT(plant->Fps(), testkit::kSamplePlantMinFps + testkit::kSamplePlantMaxFps);
    }
}

TEST_F(SampleBedroomTest, TheKeyBoardIsSolvedAfterTheDescentAndFollowsTheTabsLamps)
{
    // Makes the cabinet the node before the board, so the board is not entered by the descent and
    // must start unsolved.
    Load(1, 9, 60);
    Load(1, 9, 30);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleKeyBoardNode);
    ExpectBoard(false);
    EXPECT_EQ(Marks(), "");
    EXPECT_FALSE(Find<TVLinkNode>(kSampleKeyBoardNode, "board_lamp40_0")->IsVisible());
    EXPECT_FLOAT_EQ(HaloMax(kSampleKeyBoardNode, "board_halo60_1"), 0.0f);
    EXPECT_FALSE(Shows(kSampleKeyBoardNode, "board_necklace_panel", "board_necklace"));
    EXPECT_FLOAT_EQ(HaloMax(kSampleKeyBoardNode, "board_glint"), 0.0f);

    gametest::StateTabBinding binding(*services.scene);
    TVZazuvurContext tab{binding.Slots()};
    ZazuvurSetBedLampOn(tab, true);
    ZazuvurSetDeskLampOn(tab, true);
    ZazuvurSetNecklaceOnGround(tab, true);
    Load(1, 9, 30);
    ExpectBoard(false);
    // An exact match: it fixes the order, right laser before left, and that each was started once
    // in this load.
    EXPECT_EQ(Marks(), " snd_startrightlazer snd_startleftlazer");
    EXPECT_TRUE(Find<TVLinkNode>(kSampleKeyBoardNode, "board_lamp40_0")->IsVisible());
    EXPECT_TRUE(Find<TVLinkNode>(kSampleKeyBoardNode, "board_lamp60_1")->IsVisible());
    EXPECT_FLOAT_EQ(HaloMax(kSampleKeyBoardNode, "board_halo60_1"), testkit::kSampleHaloAlphaMax);
    EXPECT_TRUE(Shows(kSampleKeyBoardNode, "board_necklace_panel", "board_necklace"));

    // After the descent both lasers are off whatever the lamps say.
    Load(1, 6, 50);
    // The lamps are still switched on in the state from the edits above, so the dark lamp and halo
    // expected below can only come from the descent.
    Load(1, 9, 30);
    ExpectBoard(true);
    EXPECT_EQ(Marks(), "");
    EXPECT_FALSE(Find<TVLinkNode>(kSampleKeyBoardNode, "board_lamp40_0")->IsVisible());
    EXPECT_FLOAT_EQ(HaloMax(kSampleKeyBoardNode, "board_halo40_0"), 0.0f);
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace vt
