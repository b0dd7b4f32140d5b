// Vudurir's zone 02 views in their nodes: the wheel, the cart's hook and
// views, the chest opened from its sub-node and the small flowers opening
// and closing over many rounds.
#include "game/ages/vudurir/zone02_nodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/model/state_rules/vudurir_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "core/object/state_variable.h"
#include "render/video/animated_texture.h"
#include "render/video/video.h"
#include "render/video/video_procedures.h"
#include "tests/game/ages/vudurir/vudurir_node_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

using namespace vudurir;

// The last two tests walk this list. The bad-data test treats n010 differently from the rest, so a
// new key is expected to warn when its members have the wrong class.
constexpr std::string_view kZoneKeys[] = {w4_z02_n010::kKey, w4_z02_n110::kKey, w4_z02_n201::kKey,
                                          w4_z02_n210::kKey, w4_z02_n220::kKey, w4_z02_n241::kKey,
                                          w4_z02_small_flowers::kKey};

std::string Element(std::string_view member, std::size_t i)
{
    return TVAIObject::ElementName(member, {i});
}

// Covers the cases that change a single state variable. The value is set before loading, so the
// node reads it at its start.
std::unique_ptr<BehaviourTestBed> With(std::string_view key, const std::string& path, std::int64_t value)
{
    BehaviourCase c = VudurirNodeCase(key);
    SetState(c, path, value);
    return LoadedCase(c);
}

TEST(ZoneTwoViews, TheWheelShowsItsStateAndTurnsTheRightWheelAboveZero)
{
    // States 0 to 2 have a picture of their own. 3 is the first one past them and 255 the largest
    // value an unsigned byte can hold.
    for (std::int64_t state : {0, 1, 2, 3, 255}) {
        SCOPED_TRACE(state);
        auto bed = With(w4_z02_n110::kKey, DevicePath(3), state);
        EXPECT_EQ(ShownOn(*bed, "m_rightWheel_panel"), ObjectNamed(*bed, "m_rightWheel_panel_state"));
        EXPECT_TRUE(Looping(*bed, "m_rightWheel_panel_state"));
        // The right wheel runs for states 1 and 2 alone. At 3 and 255 it is still shown and set to
        // loop, but stands still.
        EXPECT_EQ(Playing(*bed, "m_rightWheel_panel_state"), state == 1 || state == 2);
        // The element name is built only for states that have one; for 3 and 255 the wheel panel
        // is expected to be empty.
        EXPECT_EQ(ShownOn(*bed, "m_wheel_panel"),
                  state <= 2 ? ObjectNamed(*bed, Element("m_wheel_panel_state", static_cast<std::size_t>(state)))
                             : nullptr);
    }
}

TEST(ZoneTwoViews, TheCartViewsShowTheCartAndTheTrapTheyRead)
{
    // Tries all 18 pairs of cart and trap, which shows that neither panel's choice depends on the
    // other variable.
    for (std::int64_t cart = 0; cart < 6; ++cart)
        for (std::int64_t trap = 0; trap < 3; ++trap) {
            BehaviourCase c = VudurirNodeCase(w4_z02_n210::kKey);
            SetState(c, DevicePath(2), cart);
            SetState(c, BlockPath(), trap);
            auto bed = LoadedCase(c);
            EXPECT_EQ(ShownOn(*bed, "m_chariot_panel"),
                      ObjectNamed(*bed, Element("m_chariot_panel_state", static_cast<std::size_t>(cart))));
            EXPECT_EQ(ShownOn(*bed, "m_rightTrap_panel"),
                      ObjectNamed(*bed, Element("m_rightTrap_panel_state", static_cast<std::size_t>(trap))));
            // The n220 view has the cart but no trap, so it gets its own bed with just the cart's
            // state set.
            auto alone = With(w4_z02_n220::kKey, DevicePath(2), cart);
            EXPECT_EQ(ShownOn(*alone, "m_chariot_panel"),
                      ObjectNamed(*alone, Element("m_chariot_panel_state", static_cast<std::size_t>(cart))));
        }
}

TEST(ZoneTwoViews, ACartOrTrapNoViewHasKeepsThatPanelsSourceAndIsLogged)
{
    // `unchanged` is the panel whose variable is out of range, and `shown` the other panel of the
    // same view, which must still work. It is empty for n220, where no second panel is checked.
    struct Row {
        std::string_view key;
        std::string path;
        std::int64_t value;
        std::string_view unchanged, shown;
    };
    const Row rows[] = {
        {w4_z02_n210::kKey, DevicePath(2), 6, "m_chariot_panel", "m_rightTrap_panel"},
        {w4_z02_n210::kKey, DevicePath(2), 255, "m_chariot_panel", "m_rightTrap_panel"},
        {w4_z02_n210::kKey, BlockPath(), 3, "m_rightTrap_panel", "m_chariot_panel"},
        {w4_z02_n220::kKey, DevicePath(2), 6, "m_chariot_panel", ""},
        {w4_z02_n220::kKey, DevicePath(2), 255, "m_chariot_panel", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " " + row.path + " = " + std::to_string(row.value));
        auto bed = With(row.key, row.path, row.value);
        // The panel has had no source since the load, so keeping its source means that it is still
        // null here.
        EXPECT_EQ(ShownOn(*bed, row.unchanged), nullptr);
        if (!row.shown.empty()) {
            EXPECT_NE(ShownOn(*bed, row.shown), nullptr);
        }
        EXPECT_GT(bed->Warnings(), 0u);
    }
}

TEST(ZoneTwoViews, TheChestOpensOnlyAfterTheSubnodeAndPlaysToItsEndOnLeaving)
{
    const BehaviourCase c = VudurirNodeCase(w4_z02_n241::kKey);
    // The bed is driven by hand because this test depends on which node was loaded before the
    // chest's.
    BehaviourTestBed bed;
    bed.SetState(c.state);
    // From another node: closed.
    bed.Load({4, 2, 240});
    bed.Load(c.node, RecipeOf(c));
    EXPECT_EQ(ShownOn(bed, "m_chest_panel"), ObjectNamed(bed, "m_chest_panel_state"));
    EXPECT_FALSE(HotspotOn(bed, "m_w4_z02_n242_hs"));
    // A closed chest leaves the rail at its start, point 0 and position 0; the open one below puts
    // it at the other end.
    EXPECT_EQ(RailNamed(bed, "m_chest_r")->CurrentPoint(), 0u);
    EXPECT_FLOAT_EQ(RailNamed(bed, "m_chest_r")->Position(), 0.0f);
    // Going through the sub-node makes it the previous node for the next load, and that is what
    // opens the chest.
    bed.Load({4, 2, 242});
    EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();

    // Back from the sub-node: open at its key frame.
    bed.Load(c.node, RecipeOf(c));
    TVVideo* chest = VideoNamed(bed, "m_chest_panel_state");
    EXPECT_EQ(chest->CurrentFrame(), 12u);
    EXPECT_TRUE(HotspotOn(bed, "m_w4_z02_n242_hs"));
    // Points count from 0, so the last one is the number of points less one, which matches
    // position 1.
    EXPECT_EQ(RailNamed(bed, "m_chest_r")->CurrentPoint(), kCaseRailPoints - 1);
    EXPECT_FLOAT_EQ(RailNamed(bed, "m_chest_r")->Position(), 1.0f);
    auto* node = bed.Find<w4_z02_n241>(std::string(w4_z02_n241::kKey));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->CameFromSubnode());
    // The video must stand still before the event fires, or finding it playing afterwards would
    // prove nothing.
    EXPECT_FALSE(chest->IsPlaying());
    // Leaving plays the lid to the end of its range.
    bed.scene.NodeLeavingEvent().Fire();
    EXPECT_TRUE(chest->IsPlaying());
}

TEST(ZoneTwoViews, AChestSubnodeNamedOnlyInAnotherCaseKeepsItClosed)
{
    BehaviourCase c = VudurirNodeCase(w4_z02_n241::kKey);
    // Differs from the real sub-node's name in letter case alone, so the comparison has to be
    // exact for the chest to stay closed.
    MemberOf(c, "m_subnodeName").value = "W4_Z02_N242";
    BehaviourTestBed bed;
    bed.SetState(c.state);
    bed.Load({4, 2, 242});
    bed.Load(c.node, RecipeOf(c));
    EXPECT_FALSE(HotspotOn(bed, "m_w4_z02_n242_hs"));
    // Leaving plays the lid only when the chest was opened on arrival, so here the event must
    // leave the video alone.
    bed.scene.NodeLeavingEvent().Fire();
    EXPECT_FALSE(Playing(bed, "m_chest_panel_state"));
}

// Counts the phases by kind and collects the video rate found at the start of each, kept apart
// because opening and closing follow different rules.
struct FlowerRun {
    std::size_t opens = 0, closes = 0;
    std::set<std::uint32_t> openRates, closeRates;
};

// Watches the flowers for a number of frames and counts each change between opening and closing.
// The bed is passed in already loaded, so the caller can still check its warnings afterwards.
FlowerRun RunFlowers(BehaviourTestBed& bed, int frames)
{
    FlowerRun run;
    auto* flowers = bed.Find<w4_z02_small_flowers>(std::string(w4_z02_small_flowers::kKey));
    TVBase* texture = ObjectNamed(bed, "m_flower_panel_state");
    if (flowers == nullptr || texture == nullptr) {
        ADD_FAILURE() << "no flowers";
        return run;
    }
    // Starts from the opposite of the current phase, so the first look counts the phase that began
    // during loading as a change.
    bool opening = !flowers->Opening();
    // One look more than there are frames: the first comes before any frame has run, so 40 frames
    // give 41 looks.
    for (int i = 0; i <= frames; ++i) {
        if (flowers->Opening() != opening) {
            opening = flowers->Opening();
            // The conditional picks one of the two counters itself, not a copy, so the increment
            // lands in the run. The line after picks the set of rates in the same way.
            ++(opening ? run.opens : run.closes);
            (opening ? run.openRates : run.closeRates).insert(GetVideoFPS(texture));
            EXPECT_LT(flowers->Animation(), w4_z02_small_flowers::kAnimations);
        }
        bed.Frame();
    }
    return run;
}

// Builds the small flowers with a given upper rate and key frames set apart by `frameSpread`. A
// spread of 0 puts the three key frames of an animation on the same frame.
std::unique_ptr<BehaviourTestBed> FlowersWith(std::string_view fpsMax, std::int64_t frameSpread = 3)
{
    BehaviourCase c = VudurirNodeCase(w4_z02_small_flowers::kKey);
    MemberOf(c, "m_fpsMax").value = std::string(fpsMax);
    // Animation i starts at 2 + 8i and its key frames lie `frameSpread` apart. With the default of
    // 3 that gives 2, 5, 8 for the first, 10, 13, 16 for the second and 18, 21, 24 for the third.
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j)
            SetState(c, "global.state.vudurir_flowers." + ObjectOf(TVAIObject::ElementName("m_flower_panel_state_kf", {i, j})),
                     static_cast<std::int64_t>(2 + 8 * i) + frameSpread * static_cast<std::int64_t>(j));
    return LoadedCase(c);
}

TEST(SmallFlowers, OpeningAtARandomRateAndClosingAtFifteenAlternate)
{
    auto bed = FlowersWith("20");
    const FlowerRun run = RunFlowers(*bed, 600);
    EXPECT_GE(run.closes, 5u);
    // The cycle starts with an opening, so openings either match the closings or lead by the one
    // still under way.
    EXPECT_TRUE(run.opens == run.closes || run.opens == run.closes + 1);
    for (std::uint32_t rate : run.openRates) {
        EXPECT_GE(rate, 10u);
        EXPECT_LT(rate, 20u);
    }
    // More than one rate has to turn up, which shows that the rate is drawn anew and not fixed at
    // the first opening.
    EXPECT_GT(run.openRates.size(), 1u);
    EXPECT_EQ(run.closeRates, std::set<std::uint32_t>{15u});
    EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
}

TEST(SmallFlowers, TheScriptedDrawsChooseTheAnimationAndTheRate)
{
    BehaviourCase c = VudurirNodeCase(w4_z02_small_flowers::kKey);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    // Has to come before the load, because the node draws its animation while starting: the checks
    // below find animation 2 before any frame has run.
    bed.ScriptNextDraw(3, 2);
    bed.Load(c.node, RecipeOf(c));
    auto* flowers = bed.Find<w4_z02_small_flowers>(std::string(w4_z02_small_flowers::kKey));
    ASSERT_NE(flowers, nullptr);
    EXPECT_EQ(flowers->Animation(), 2u);
    EXPECT_TRUE(flowers->Opening());
    TVBase* texture = ObjectNamed(bed, "m_flower_panel_state");
    // Animation 2 opens from its start frame 18.
    EXPECT_EQ(GetVideoCurrentFrame(texture), 18u);
    EXPECT_EQ(ShownOn(bed, "m_flower_panel"), texture);
}

TEST(SmallFlowers, BoundsThatLeaveNoRangeOpenAtTheLowerOne)
{
    // Against the lower bound of 10, these give an empty and a reversed range; in both the opening
    // rate must stay at 10.
    for (std::string_view max : {"10", "4"}) {
        SCOPED_TRACE(max);
        auto bed = FlowersWith(max);
        const FlowerRun run = RunFlowers(*bed, 300);
        EXPECT_GE(run.closes, 2u);
        EXPECT_EQ(run.openRates, std::set<std::uint32_t>{10u});
    }
}

TEST(SmallFlowers, EqualKeyFramesAlternateOnceAFrameWithoutRecursing)
{
    auto bed = FlowersWith("20", 0);
    const FlowerRun run = RunFlowers(*bed, 40);
    EXPECT_GE(run.closes, 3u);
    // The 41 looks can show at most 41 phases, one for each, so a cycle that changes phase once a
    // frame stays under this ceiling.
    EXPECT_LE(run.opens + run.closes, 42u);
}

TEST(SmallFlowers, APlainVideoOpensOnceAndIsLogged)
{
    BehaviourCase c = VudurirNodeCase(w4_z02_small_flowers::kKey);
    // The lambda holds its own copy of the earlier builder, calls it first and then adds the plain
    // video. The flower member is pointed at that video below.
    c.objects = [objects = c.objects](NodeBuilder& b) {
        objects(b);
        b.Video("plain", kCaseVideoFrames);
    };
    MemberOf(c, "m_flower_panel_state").value = "w4_z02_n020.plain";
    auto bed = LoadedCase(c);
    EXPECT_GT(bed->Warnings(), 0u);
    EXPECT_EQ(ShownOn(*bed, "m_flower_panel"), bed->Find("plain"));
    bed->Frames(100);
    auto* flowers = bed->Find<w4_z02_small_flowers>(std::string(w4_z02_small_flowers::kKey));
    ASSERT_NE(flowers, nullptr);
    // After 100 frames the flower is still in its first phase: the plain video is shown, but its
    // opening never hands over to a closing.
    EXPECT_TRUE(flowers->Opening());
}

TEST(SmallFlowers, LeavingTheNodeEndsTheCycleQuietly)
{
    auto bed = FlowersWith("20");
    // Makes sure the flower has an animated texture, since without one there would be no cycle for
    // the node change to interrupt.
    ASSERT_NE(bed->Find<TVAnimatedTexture>("m_flower_panel_state"), nullptr);
    bed->Frames(10);
    bed->Load({4, 2, 10});
    // Frames run on after the node is gone, so anything left over from the cycle would get its
    // chance to act and log a warning.
    bed->Frames(40);
    EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
}

TEST(ZoneTwoViews, TheCarriageMovedOnTheVudurirTabShowsAtTheCartViewsReload)
{
    const BehaviourCase c = VudurirNodeCase(w4_z02_n210::kKey);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    // The case starts with the cart at 4; the check further down that the value has changed relies
    // on this.
    ASSERT_EQ(ShownOn(bed, "m_chariot_panel"), ObjectNamed(bed, "m_chariot_panel_state[4]"));
    TVVudurirContext tab{binding.Slots()};
    tab.Water().LoadIrrigation();
    VudurirSetCarriage(tab, 1);
    // Reads the variable back instead of assuming what the tab writes for carriage 1, so the test
    // follows the rule's own mapping.
    const std::uint8_t cart = bed.State(DevicePath(2))->Value()->GetU8();
    // If the tab had left the cart at 4, the panel would look right after the reload without
    // anything having been carried over.
    ASSERT_NE(cart, 4u);
    // The view picks its picture at the start of the node, so the tab's change is looked for after
    // a reload.
    bed.Reload();
    EXPECT_EQ(ShownOn(bed, "m_chariot_panel"), ObjectNamed(bed, Element("m_chariot_panel_state", cart)));
}

TEST(ZoneTwoViews, TheFullManifestsBindQuietly)
{
    for (std::string_view key : kZoneKeys) {
        SCOPED_TRACE(key);
        ExpectManifestBindsQuietly(VudurirNodeCase(key));
    }
}

TEST(ZoneTwoViews, BadDataLeavesDefinedFallbacks)
{
    for (std::string_view key : kZoneKeys) {
        SCOPED_TRACE(key);
        const BehaviourCase base = VudurirNodeCase(key);
        // The arrival uses none of its members: nothing is asked of them.
        const bool uses = key != w4_z02_n010::kKey;
        // The callback runs after each bad-data case. It asks for a warning just where members
        // point to objects of the wrong class and the node makes use of its members.
        RunRobustnessTable(base, RobustnessTable(base), [uses](BehaviourTestBed& bed, const RobustnessCase& robustness) {
            if (uses && robustness.name == "members of another class") {
                EXPECT_GT(bed.Warnings(), 0u);
            }
        });
    }
}

}  // namespace
}  // namespace vt::gametest
