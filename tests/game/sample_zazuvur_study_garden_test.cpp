// The viewer engine on the sample installation: Zazuvur's lamp desk and the
// garden power puzzle by night and by day, loaded by the node loader, show
// the live game state, and the puzzle and the desk show the Zazuvur tab's
// edits once loaded again.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/loading/node_loader.h"
#include "render/frame/drawable.h"
#include "render/panorama/lightset.h"
#include "render/render_procedures.h"
#include "render/video/video.h"
#include "render/video/video_surface.h"
#include "testkit/sample/sample_zazuvur_study_garden.h"
#include "tests/game/support/sample_engine_fixture.h"
#include "tests/game/support/state_table.h"

namespace vt {
namespace {

using testkit::kSampleDayPuzzleNode;
using testkit::kSampleDeskNode;
using testkit::kSampleNightPuzzleNode;

// Loads a desk and two versions of a power puzzle, first with the state cleared and then with the
// wheel, three rows and the lamp edited through the tab's setters. ExpectPuzzle checks a whole
// puzzle node from two arrays of six, one entry a row, and serves night and day alike. The night
// puzzle is checked only before the edits, and the day puzzle and the desk on both sides of them.
// All expectations on a node are read after its own load, without any ticks.
class SampleStudyGardenTest : public gametest::SampleEngineFixture {
protected:
    void Load(std::uint8_t world, std::uint8_t zone, std::uint16_t node)
    {
        engine->NodeLoader().SetNode(world, zone, node);
        engine->NodeLoader().LoadNode();
    }
    TVVideo* Video(std::string_view node, std::string_view name) const
    {
        // Null for a missing object or one that is not a video; ExpectPuzzle asserts on this for
        // the gauges.
        return dynamic_cast<TVVideo*>(Find(node, name));
    }
    bool Visible(std::string_view node, std::string_view panel) const
    {
        auto* drawable = dynamic_cast<TVDrawable*>(Find(node, panel));
        return drawable != nullptr && drawable->IsVisible();
    }
    float Light(std::string_view node) const
    {
        // Only the first component of the light's intensity is compared.
        return LightsetGetIntensity(dynamic_cast<TVLightset*>(Find(node, "desk_lamp_light_0")))[0];
    }
    // Gauge frames are level + 1; a light's frame 0 stands for it hidden.
    void ExpectPuzzle(std::string_view node, const std::array<std::uint32_t, 6>& gauges,
                      const std::array<std::uint32_t, 6>& lights) const
    {
        for (std::size_t row = 0; row < 6; ++row) {
            SCOPED_TRACE("row " + std::to_string(row + 1));
            // Gauges and buttons are numbered from 1 but lights from 0: row index 0 uses
            // puzzle_gauge01_state and puzzle_light_state_0.
            const std::string gauge = "puzzle_gauge0" + std::to_string(row + 1) + "_state";
            EXPECT_TRUE(Shows(node, "puzzle_gauge0" + std::to_string(row + 1) + "_panel", gauge));
            // A missing gauge ends the helper here, before the frame is read through the pointer.
            ASSERT_NE(Video(node, gauge), nullptr);
            EXPECT_EQ(Video(node, gauge)->CurrentFrame(), gauges[row]);
            const std::string light = "puzzle_light_state_" + std::to_string(row);
            EXPECT_EQ(Visible(node, "puzzle_light_panel_" + std::to_string(row)), lights[row] != 0);
            // A hidden light has no frame to compare, as its 0 is only a marker.
            if (lights[row] != 0) {
                EXPECT_EQ(Video(node, light)->CurrentFrame(), lights[row]);
            }
            // The first buttons stay hidden in every state tested, with the wheel off and on.
            EXPECT_FALSE(Find(node, "puzzle_bta0" + std::to_string(row + 1) + "_panel")->Shown());
        }
        EXPECT_TRUE(Shows(node, "puzzle_door_panel", "puzzle_door_open"));
        EXPECT_TRUE(Shows(node, "puzzle_reset_panel", "puzzle_reset_state"));
    }
};

constexpr std::uint32_t kAt = testkit::kSampleLightAtTargetFrame;
constexpr std::uint32_t kAbove = testkit::kSampleLightAboveFrame;
// The first frame of a light's video.
constexpr std::uint32_t kStart = 1;

TEST_F(SampleStudyGardenTest, TheDeskAndThePuzzleShowTheStateAndTheTabsEditsAfterAReload)
{
    // The live state starts cleared: the lamp down, every row at 0, the
    // wheel off.
    Load(1, 3, 90);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleDeskNode);
    EXPECT_FLOAT_EQ(Light(kSampleDeskNode), 0.0f);
    auto* rail = dynamic_cast<TVRail*>(Find(kSampleDeskNode, "desk_rail"));
    ASSERT_NE(rail, nullptr);
    EXPECT_FLOAT_EQ(rail->Position(), 0.0f);
    // The first segment value is 0.4 even with the lamp at position 0, so it is not the position.
    EXPECT_FLOAT_EQ(rail->SegmentValues(0)[0], 0.4f);
    EXPECT_TRUE(Shows(kSampleDeskNode, "desk_flame_panel", "desk_flame_state"));
    EXPECT_EQ(Video(kSampleDeskNode, "desk_flame_state")->CurrentFrame(), 1u);
    EXPECT_TRUE(Shows(kSampleDeskNode, "desk_book_panel", "desk_book_state"));
    EXPECT_FALSE(Visible(kSampleDeskNode, "desk_flybyFS_panel"));

    Load(1, 4, 110);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleNightPuzzleNode);
    // The night puzzle does not show the cleared rows: its gauges stand for levels 9, 6, 5, 5, 6
    // and 3. Five lights are at their target, and the sixth is visible but still at its first
    // frame.
    ExpectPuzzle(kSampleNightPuzzleNode, {10, 7, 6, 6, 7, 4}, {kAt, kAt, kAt, kAt, kAt, kStart});

    Load(5, 4, 110);
    ASSERT_EQ(engine->NodeLoader().CurrentNodeName(), kSampleDayPuzzleNode);
    // Level 0 in every row gives gauge frame 1, and with the wheel off all the lights are hidden.
    ExpectPuzzle(kSampleDayPuzzleNode, {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0});

    gametest::StateTabBinding binding(*services.scene);
    TVZazuvurContext tab{binding.Slots()};
    ZazuvurSetWaterwheelLever(tab, true);
    // Rows are counted from 1 here, so row 2 is the second entry in the arrays below.
    ZazuvurSetRowPower(tab, 2, 7);
    ZazuvurSetRowPower(tab, 3, 5);
    ZazuvurSetRowPower(tab, 6, 3);
    // Step 26 of the tab's scale is expected back as 0.5 in both the light and the rail.
    ZazuvurSetOilLampPosition(tab, kZazuvurOilLampScale.ValueOf(26));

    Load(5, 4, 110);
    // Row 2 at level 7 gives gauge frame 8 and a light above its target. Row 3 at 5 gives 6 and
    // row 6 at 3 gives 4, both at target. The untouched rows 1, 4 and 5 stay at frame 1 with
    // hidden lights, though the wheel is on.
    ExpectPuzzle(kSampleDayPuzzleNode, {1, 8, 6, 1, 1, 4}, {0, kAbove, kAt, 0, 0, kAt});
    // With the wheel on the second buttons stand at their videos' start.
    TVVideo* second = Video(kSampleDayPuzzleNode, "puzzle_btd01_state");
    EXPECT_EQ(second->CurrentFrame(), second->RangeStart());

    Load(1, 3, 90);
    EXPECT_FLOAT_EQ(Light(kSampleDeskNode), 0.5f);
    // The rail is looked up again, as the pointer from the first visit was taken before other
    // nodes were loaded.
    rail = dynamic_cast<TVRail*>(Find(kSampleDeskNode, "desk_rail"));
    ASSERT_NE(rail, nullptr);
    EXPECT_FLOAT_EQ(rail->Position(), 0.5f);
    // Half the lamp's travel puts the flame at half its full frame, rounded down by the integer
    // division.
    EXPECT_EQ(Video(kSampleDeskNode, "desk_flame_state")->CurrentFrame(), testkit::kSampleFlameFullFrame / 2);
    EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace
}  // namespace vt
