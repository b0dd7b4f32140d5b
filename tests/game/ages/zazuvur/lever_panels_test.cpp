// The Zazuvur lever nodes loaded in their nodes: the lever made ready on its
// rail, the iris, the two elevator levers by where the player came from and
// what the state says, the library and the dome; the tab's dome edit reaching
// the node; and bad data.
#include "game/ages/zazuvur/lever_panels.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "core/animation/interpolator_pack.h"
#include "core/file/stream.h"
#include "testkit/animation_writer.h"
#include "tests/game/ages/zazuvur/night_lever_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

// Most tests start from NightLeverCase, change a saved flag or a manifest member, and load the
// node with a chosen previous node, because the iris and elevator nodes decide what to show from
// both. The results are read back as the object on a panel, the frame of a video and the state of
// a hotspot. A video is expected either at a saved key frame, when its door is open, or at the
// start of its range. Changes to a case have to come before the load to reach the node.
constexpr TVNodeLocation kFromDay{5, 1, 10};
constexpr TVNodeLocation kFromCab{1, 1, 290};
constexpr TVNodeLocation kFromPlatform{1, 1, 41};
constexpr TVNodeLocation kFromElsewhere{1, 1, 10};

// An empty previous becomes a null pointer, which stands for a load with no node before it.
// Otherwise the pointer leads into this function's own parameter and is valid just for the call.
std::unique_ptr<BehaviourTestBed> Loaded(const BehaviourCase& c, std::optional<TVNodeLocation> previous)
{
    return LoadedCase(c, previous ? &*previous : nullptr);
}

// Reads the key frame from the bed's state instead of repeating a number, so the expected frame
// follows whatever the case saved for that member.
std::uint32_t KeyFrameOf(BehaviourTestBed& bed, std::string_view member)
{
    return bed.State(std::string(kKeyFramePrefix) + ObjectOf(member))->Value()->GetU32();
}

std::uint32_t RangeStartOf(BehaviourTestBed& bed, std::string_view member)
{
    return bed.Find<TVVideo>(ObjectOf(member))->RangeStart();
}

void SetFlag(BehaviourCase& c, std::string_view path, bool value)
{
    StateOf(c, path).value = value;
}

TEST(LeverPanels, EveryLeverShowsItsStateAndStandsAtItsRailsFirstPoint)
{
    for (std::string_view key : LeverPanelKeys())
        for (bool sensitivity : {true, false}) {
            SCOPED_TRACE(std::string(key) + (sensitivity ? " with" : " without") + " a sensitivity");
            BehaviourCase c = NightLeverCase(key);
            // Without its sensitivity member a lever must still be made ready on its rail; the
            // rail's segments then get 0 in place of kLeverSensitivity.
            if (!sensitivity)
                std::erase_if(c.members, [](const ManifestMember& m) { return m.name == "m_railSensitivity"; });
            auto bed = Loaded(c, std::nullopt);
            EXPECT_EQ(ShownOn(*bed, "m_lever_panel"), ObjectNamed(*bed, "m_lever_panel_state"));
            const TVRail* rail = bed->Find<TVRail>("m_rail");
            ASSERT_EQ(rail->SegmentCount(), 2u);
            for (std::size_t i = 0; i < rail->SegmentCount(); ++i)
                EXPECT_FLOAT_EQ(rail->SegmentValues(i)[0], sensitivity ? kLeverSensitivity : 0.0f);
            EXPECT_EQ(rail->CurrentPoint(), 0u);
            EXPECT_FLOAT_EQ(rail->Position(), 0.0f);
            EXPECT_FLOAT_EQ(rail->RangeLower(), 0.0f);
            EXPECT_FLOAT_EQ(rail->RangeUpper(), 1.0f);
        }
}

// The widgets go to 0 when the player comes from the day and to 2 otherwise, whatever the iris
// does. A shut iris turns the way in off, but an open one leaves it as it was: the third row
// starts with it off and ends with it off.
TEST(LeverPanels, TheIrisShowsOpenOrShutAndOnlyShutsTheWayIn)
{
    struct Row {
        std::optional<TVNodeLocation> previous;
        bool open;
        bool wayInBefore;
        std::uint8_t widgetState;
        bool wayInAfter;
    };
    const Row rows[] = {
        {kFromDay, false, true, 0, false},      {kFromDay, true, true, 0, true},
        {kFromElsewhere, true, false, 2, false}, {kFromElsewhere, false, true, 2, false},
        {std::nullopt, true, true, 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.open ? "open" : "shut") + (row.previous == kFromDay ? " from the day" : ""));
        BehaviourCase c = NightLeverCase(w1_z01_n020::kKey);
        SetFlag(c, kIrisOpenPath, row.open);
        BehaviourTestBed bed;
        bed.SetState(c.state);
        if (row.previous)
            bed.Load(*row.previous);
        NodeLoad load = bed.BeginLoad(c.node, RecipeOf(c));
        load.Through(LoadStep::BindMembers);
        // The hotspot exists once members are bound, and the node's later load steps may change
        // it. Setting the flag between the two gives the row its starting value; after Finish it
        // would overwrite the result under test.
        bed.Find<TVHotspotNode>("m_h_to_w1_z02_n010")->SetFlag(row.wayInBefore);
        load.Finish();

        for (std::size_t i = 0; i < w1_z01_n020::kBarWidgets; ++i)
            EXPECT_EQ(bed.Find<TVQuadWidget>("m_game_interface_bar_widgets_" + std::to_string(i))->State(),
                      row.widgetState);
        EXPECT_EQ(ShownOn(bed, "m_iris_panel"), ObjectNamed(bed, "m_iris_panel_state"));
        EXPECT_EQ(FrameOf(bed, "m_iris_panel_state"),
                  row.open ? KeyFrameOf(bed, "m_iris_panel_state_kf") : RangeStartOf(bed, "m_iris_panel_state"));
        EXPECT_EQ(HotspotOn(bed, "m_h_to_w1_z02_n010"), row.wayInAfter);
    }
}

TEST(LeverPanels, AWidgetOfAnotherClassEndsTheIrisActivationLogged)
{
    BehaviourCase c = NightLeverCase(w1_z01_n020::kKey);
    // The second widget now names a video, so the activation stops there. The first widget has
    // already gone to 0 as it does from the day, the third still holds 2, and the panel, which
    // would come later, shows nothing. The node stays current and must survive further frames.
    MemberOf(c, "m_game_interface_bar_widgets[1]").value = "w1_z01_n020.m_iris_panel_state";
    auto bed = Loaded(c, kFromDay);
    EXPECT_NE(bed->LogSinceStart().find("ERROR: "), std::string::npos);
    EXPECT_EQ(bed->Find<TVQuadWidget>("m_game_interface_bar_widgets_0")->State(), 0);
    EXPECT_EQ(bed->Find<TVQuadWidget>("m_game_interface_bar_widgets_2")->State(), 2);
    EXPECT_EQ(ShownOn(*bed, "m_iris_panel"), nullptr);
    EXPECT_EQ(bed->CurrentNode(), (TVNodeLocation{1, 1, 20}));
    bed->Frames(3);
}

// An elevator that is not here shows as away, even to a player coming from the cab. If it is here,
// coming from the cab opens it regardless of the saved door and timer. From the platform it opens
// if the door was opened and the timer is above 0, so a timer of 5 opens it and 0 shuts it. From
// elsewhere, or with no previous node, it is shut.
TEST(LeverPanels, TheCliffTopLeverShowsTheElevatorAwayShutOrOpen)
{
    enum class Shows { Away, Shut, Open };
    struct Row {
        std::optional<TVNodeLocation> previous;
        bool here;
        bool doorOpened;
        std::uint32_t timer;
        Shows shows;
    };
    const Row rows[] = {
        {kFromCab, false, true, 5, Shows::Away},       {kFromCab, true, false, 0, Shows::Open},
        {kFromPlatform, true, true, 5, Shows::Open},   {kFromPlatform, true, false, 5, Shows::Shut},
        {kFromPlatform, true, true, 0, Shows::Shut},   {kFromElsewhere, true, true, 5, Shows::Shut},
        {std::nullopt, true, true, 5, Shows::Shut},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("here " + std::to_string(row.here) + ", opened " + std::to_string(row.doorOpened) + ", timer " +
                     std::to_string(row.timer) + ", from " + std::to_string(row.previous ? row.previous->node : 0));
        BehaviourCase c = NightLeverCase(w1_z01_n040::kKey);
        SetFlag(c, kElevatorAtTopPath, row.here);
        SetFlag(c, kDoorOpenedPath, row.doorOpened);
        StateOf(c, std::string(kKeyFramePrefix) + "m_timer_valueVariable").value = std::int64_t{row.timer};
        auto bed = Loaded(c, row.previous);

        EXPECT_EQ(HotspotOn(*bed, "m_h_to_w1_z01_n290"), row.shows == Shows::Open);
        EXPECT_EQ(ShownOn(*bed, "m_elevator_coming_panel"),
                  row.shows == Shows::Away ? ObjectNamed(*bed, "m_elevator_coming_panel_state") : nullptr);
        for (std::size_t i = 0; i < 2; ++i) {
            const std::string n = "[" + std::to_string(i) + "]";
            const std::string video = "m_elevator_panel_state" + n + "[1]";
            EXPECT_EQ(ShownOn(*bed, "m_elevator_panel" + n),
                      row.shows == Shows::Away ? nullptr : ObjectNamed(*bed, video));
            // With the elevator away the two door panels show nothing, so there is no frame of
            // theirs to compare.
            if (row.shows != Shows::Away) {
                EXPECT_EQ(FrameOf(*bed, video), row.shows == Shows::Open
                                                    ? KeyFrameOf(*bed, "m_elevator_panel_state_kf" + n + "[0]")
                                                    : RangeStartOf(*bed, video));
            }
        }
        // An open door puts the lever's video at frame 1; otherwise it rests at the start of its
        // range.
        EXPECT_EQ(FrameOf(*bed, "m_lever_panel_state"),
                  row.shows == Shows::Open ? 1u : RangeStartOf(*bed, "m_lever_panel_state"));
    }
}

TEST(LeverPanels, TheCliffFootLeverOpensForWhoLeavesTheCab)
{
    for (const std::optional<TVNodeLocation>& previous : {std::optional{kFromCab}, std::optional{kFromElsewhere},
                                                           std::optional<TVNodeLocation>{}}) {
        // An empty optional never equals a location, so a load with no previous node counts as
        // shut, like one from elsewhere.
        const bool open = previous == kFromCab;
        SCOPED_TRACE(open ? "from the cab" : "from elsewhere");
        auto bed = Loaded(NightLeverCase(w1_z01_n190::kKey), previous);
        for (std::size_t i = 0; i < 2; ++i) {
            const std::string n = "[" + std::to_string(i) + "]";
            EXPECT_EQ(ShownOn(*bed, "m_elevator_panel" + n), ObjectNamed(*bed, "m_elevator_panel_state" + n));
            EXPECT_EQ(FrameOf(*bed, "m_elevator_panel_state" + n),
                      open ? KeyFrameOf(*bed, "m_elevator_panel_state_kf" + n + "[0]")
                           : RangeStartOf(*bed, "m_elevator_panel_state" + n));
        }
        EXPECT_EQ(HotspotOn(*bed, "m_h_to_w1_z01_n290"), open);
        EXPECT_EQ(FrameOf(*bed, "m_lever_panel_state"), open ? 1u : RangeStartOf(*bed, "m_lever_panel_state"));
    }
}

TEST(LeverPanels, TheLibraryShutsItsWayOnAndTheDomeShowsItsDoor)
{
    {
        auto bed = Loaded(NightLeverCase(w1_z01_n250::kKey), std::nullopt);
        EXPECT_FALSE(HotspotOn(*bed, "m_h_to_w1_z07_n030"));
        EXPECT_EQ(ShownOn(*bed, "m_bibliotheque_panel"), ObjectNamed(*bed, "m_bibliotheque_panel_state[0]"));
    }
    // The saved flag picks which of two objects the panel shows, where the iris and the elevators
    // move to another frame of one video.
    for (bool open : {false, true}) {
        BehaviourCase c = NightLeverCase(w1_z02_n060::kKey);
        SetFlag(c, kDomeOpenPath, open);
        auto bed = Loaded(c, std::nullopt);
        EXPECT_EQ(ShownOn(*bed, "m_dome_panel"), ObjectNamed(*bed, open ? "m_dome_panel_state[1]" : "m_dome_panel_state[0]"));
    }
}

TEST(LeverPanels, TheDomeFollowsTheZazuvurTabAfterAReload)
{
    const BehaviourCase c = NightLeverCase(w1_z02_n060::kKey);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    // The dome has to start shut, or the check after the reload would pass without the edit doing
    // anything.
    ASSERT_EQ(ShownOn(bed, "m_dome_panel"), ObjectNamed(bed, "m_dome_panel_state[0]"));

    TVZazuvurContext tab{binding.Slots()};
    ZazuvurSetDomeOpened(tab, true);
    bed.Reload();
    EXPECT_EQ(ShownOn(bed, "m_dome_panel"), ObjectNamed(bed, "m_dome_panel_state[1]"));
    EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();
}

TEST(LeverPanels, KeyFramesStayInsideTheirVideos)
{
    // Tries a key frame below the first frame and the largest one a saved u32 can hold. The load
    // comes from the cab because the open door is what uses this key frame.
    for (std::int64_t frame : {std::int64_t{0}, std::int64_t{std::numeric_limits<std::uint32_t>::max()}}) {
        SCOPED_TRACE(frame);
        BehaviourCase c = NightLeverCase(w1_z01_n190::kKey);
        StateOf(c, std::string(kKeyFramePrefix) + "m_elevator_panel_state_kf_0_0").value = frame;
        auto bed = Loaded(c, kFromCab);
        const std::uint32_t shown = FrameOf(*bed, "m_elevator_panel_state[0]");
        EXPECT_GE(shown, 1u);
        EXPECT_LE(shown, kLeverVideoFrames);
    }
}

TEST(LeverPanels, TheFlashingLightGoesBackToItsFirstPackWhenTheNodeIsLeft)
{
    BehaviourCase c = NightLeverCase(w1_z01_n190::kKey);
    // The capture copies the case's old builder before the new one replaces it, so the usual
    // objects are still made and the light is added after them.
    c.objects = [objects = c.objects](NodeBuilder& b) {
        objects(b);
        testkit::AnimPackData pack;
        pack.length = 1;
        testkit::InterpolatorData fields;
        fields.duration = 1000;
        fields.ownData = testkit::PackInterpolatorData({pack, pack});
        TVInterpolatorObject& light = b.Interpolator("flashing_packs", 0, 1, 1000);
        const std::vector<std::byte> record = testkit::InterpolatorObjectRecord("flashing_packs", 2, 0, fields);
        TVStream stream(record, "flashing_packs.bin");
        light.LoadFromStream(stream);
        // Starts on the second of its two packs, so that going back to index 0 can be seen.
        // Loading the node must not do that itself, which the check for 1 below confirms.
        light.PackInterpolator()->SetCurrentPackIndex(1);
    };
    MemberOf(c, "m_interpolatorFlashingLight").value = "w1_z01_n190.flashing_packs";
    auto bed = Loaded(c, std::nullopt);
    TVInterpolatorObject* light = bed->Find<TVInterpolatorObject>("flashing_packs");
    ASSERT_NE(light->PackInterpolator(), nullptr);
    EXPECT_EQ(light->PackInterpolator()->CurrentPackIndex(), 1);

    // The next load is taken just as far as the Deactivate step, so the reset is seen as part of
    // leaving the node and not of anything that follows.
    NodeLoad leaving = bed->BeginLoad(kFromElsewhere, {});
    leaving.Through(LoadStep::Deactivate);
    EXPECT_EQ(light->PackInterpolator()->CurrentPackIndex(), 0) << bed->LogSinceStart();
}

TEST(LeverPanels, TheFullManifestsBindQuietly)
{
    for (std::string_view key : LeverPanelKeys()) {
        SCOPED_TRACE(key);
        ExpectManifestBindsQuietly(NightLeverCase(key));
    }
}

TEST(LeverPanels, BadDataLeavesDefinedFallbacks)
{
    for (std::string_view key : LeverPanelKeys()) {
        SCOPED_TRACE(key);
        const BehaviourCase base = NightLeverCase(key);
        std::vector<RobustnessCase> cases = RobustnessTable(base);
        cases.push_back({"a rail without points", [](BehaviourCase& c) {
                             c.objects = [objects = c.objects](NodeBuilder& b) {
                                 objects(b);
                                 // A rail with no points has no first point to stand at, yet the
                                 // lever's panel must still show its state and the rail must stay
                                 // empty.
                                 b.Rail("m_rail_bare", {});
                             };
                             MemberOf(c, "m_rail").value = TVNodeLoader::NodeName(c.node.world, c.node.zone, c.node.node) + ".m_rail_bare";
                         }});
        RunRobustnessTable(base, cases, [key](BehaviourTestBed& bed, const RobustnessCase& row) {
            if (row.name == "a rail without points") {
                EXPECT_EQ(ShownOn(bed, "m_lever_panel"), ObjectNamed(bed, "m_lever_panel_state"));
                EXPECT_EQ(bed.Find<TVRail>("m_rail_bare")->PointCount(), 0u);
            }
            // If the dome's flag has the wrong type it counts as shut, so the panel shows the
            // first of its two objects.
            if (row.name == "variables of another type" && key == w1_z02_n060::kKey) {
                EXPECT_EQ(ShownOn(bed, "m_dome_panel"), ObjectNamed(bed, "m_dome_panel_state[0]"));
            }
        });
    }
}

}  // namespace
}  // namespace vt::gametest
