// Zazuvur's zone 01 by day loaded in its nodes: the opening's hidden scene,
// paused sounds and camera limits until its delay or the player's leaving;
// levers, panels, hotspots, glows and geckos for each door, power, clap,
// visit and draw; the day cabin's stops and panels; the tab's edits after a
// reload; and bad data for every class.
#include "game/ages/zazuvur/day_zone01.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "core/hierarchy/hierarchy_rail.h"
#include "render/hierarchy/hotspot_hierarchy.h"
#include "render/panorama/cube_node.h"
#include "render/video/video.h"
#include "tests/game/ages/zazuvur/day_zone01_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

// Turns a loop index into the element's member name, in the indexed form the case uses, so the
// result can go straight to Visible, ShownOn or VideoOf.
std::string Element(std::string_view member, std::size_t i) { return TVAIObject::ElementName(member, {i}); }

// Reads the flag on the object the node built for the member. The lookup is dereferenced without a
// null check, as in RailOf, VideoOf and HotspotEnabled below, so the name must belong to a member
// the loaded case built with that type.
bool Visible(BehaviourTestBed& bed, std::string_view member)
{
    return bed.Find<TVDrawable>(ObjectOf(member))->IsVisible();
}

TVRail& RailOf(BehaviourTestBed& bed, std::string_view member)
{
    return *bed.Find<TVRail>(ObjectOf(member));
}

TVVideo& VideoOf(BehaviourTestBed& bed, std::string_view member)
{
    return *bed.Find<TVVideo>(ObjectOf(member));
}

bool HotspotEnabled(BehaviourTestBed& bed, std::string_view member)
{
    return bed.Find<TVHotspotNode>(ObjectOf(member))->IsEnabled();
}

// A reset rail stands at fraction 0 and on its first point. Both are compared, because a rail
// could be back at the start of its travel and still report a later point as its current one.
void ExpectReset(TVRail& rail)
{
    EXPECT_EQ(rail.Position(), 0.0f);
    EXPECT_EQ(rail.CurrentPoint(), 0u);
}

// A blocked lever keeps a little play: its range is 0 to 0.1 of the travel, so it can be nudged
// but not pulled. For a free lever just the upper end is compared, which must be the whole travel,
// 1.
void ExpectBlocked(TVRail& rail, bool blocked)
{
    if (blocked) {
        EXPECT_FLOAT_EQ(rail.RangeLower(), 0.0f);
        EXPECT_FLOAT_EQ(rail.RangeUpper(), 0.1f);
    } else {
        EXPECT_FLOAT_EQ(rail.RangeUpper(), 1.0f);
    }
}

// --- the opening ---

TEST(DayOpening, HidesTheSceneAndPausesTheSoundsUntilTheDelayAfterTheFirstFrame)
{
    // The two times bracket the reveal. With a delay of 2500 ms the scene must still be hidden at
    // 2.4 s and shown by 2.56 s. Delays of 0 and -1 have no hidden stretch to check, so their rows
    // start at 0 and expect the reveal within 0.04 s.
    struct Row {
        std::int32_t introMs;
        double hiddenUntil;  // seconds of frames after which the scene is still hidden
        double shownAfter;
    } rows[] = {{kIntroMs, 2.4, 2.56}, {0, 0.0, 0.04}, {-1, 0.0, 0.04}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.introMs);
        BehaviourCase c = DayZoneCase(w5_z01_n010::kKey);
        // The case holds member values as text, so the delay goes in as a string and passes
        // through the same parsing as the rest of the manifest, the negative one included.
        MemberOf(c, "m_startIntroTime").value = std::to_string(row.introMs);
        auto bed = LoadedCase(c);
        // True when the default cube and every geometry to hide are visible together. A false
        // result therefore proves just one of them hidden, which is why the state straight after
        // the load is checked object by object below.
        auto sceneShown = [&bed] {
            bool all = bed->Find<TVCubeNode>(TVCubeNode::kDefaultCubeName)->IsVisible();
            for (std::size_t i = 0; i < w5_z01_n010::kHiddenGeometries; ++i)
                all = all && Visible(*bed, Element("m_geoToHide", i));
            return all;
        };
        EXPECT_FALSE(bed->Find<TVCubeNode>(TVCubeNode::kDefaultCubeName)->IsVisible());
        for (std::size_t i = 0; i < w5_z01_n010::kHiddenGeometries; ++i)
            EXPECT_FALSE(Visible(*bed, Element("m_geoToHide", i)));
        EXPECT_TRUE(bed->sound.Sound("opening_wind")->IsPaused());
        // The view is turned to pitch 0 and yaw 0, and both lie inside the limits that follow: the
        // pitch range is -20 to 30, and the yaw range runs from 300 up through 360 to 60.
        EXPECT_EQ(bed->cameras.Pitch(), 0.0f);
        EXPECT_EQ(bed->cameras.Yaw(), 0.0f);
        EXPECT_EQ(bed->cameras.PitchMin(), kPitchLimits[0]);
        EXPECT_EQ(bed->cameras.PitchMax(), kPitchLimits[1]);
        EXPECT_EQ(bed->cameras.YawMin(), kYawLimits[0]);
        EXPECT_EQ(bed->cameras.YawMax(), kYawLimits[1]);
        if (row.hiddenUntil > 0) {
            // Seconds become a whole number of frames by rounding, since the quotient of two
            // doubles may fall just under the integer and a plain cast would then run one frame
            // too few.
            bed->Frames(static_cast<int>(std::lround(row.hiddenUntil / BehaviourTestBed::kFrameStep)));
            EXPECT_FALSE(sceneShown());
            EXPECT_TRUE(bed->sound.Sound("opening_wind")->IsPaused());
        }
        // The bed's time runs on from the frames above, so just the difference is played: 2.56 -
        // 2.4, or 0.16 s, for the first row.
        bed->Frames(static_cast<int>(std::lround((row.shownAfter - row.hiddenUntil) / BehaviourTestBed::kFrameStep)));
        EXPECT_TRUE(sceneShown());
        EXPECT_FALSE(bed->sound.Sound("opening_wind")->IsPaused());
        // The limits stay while the node does.
        EXPECT_EQ(bed->cameras.PitchMax(), kPitchLimits[1]);
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(DayOpening, LeavingEarlyShowsTheSceneAndResumesTheSoundsAtOnce)
{
    auto bed = LoadedCase(DayZoneCase(w5_z01_n010::kKey));
    bed->Frames(10);
    // Both pointers are taken while the opening is still hidden, so that the same objects can be
    // asked again in the middle of the load that leaves the node.
    auto* cube = bed->Find<TVCubeNode>(TVCubeNode::kDefaultCubeName);
    auto* geometry = bed->Find<TVDrawable>(ObjectOf("m_geoToHide[2]"));
    ASSERT_FALSE(cube->IsVisible());
    auto leave = bed->BeginLoad({5, 1, 20}, {});
    // The load is stopped once the NodeLeaving step has run. At this point the old node's objects
    // can still be examined, so what the behaviour undid on leaving shows up before Finish
    // completes the move.
    leave.Through(LoadStep::NodeLeaving);
    EXPECT_TRUE(cube->IsVisible());
    EXPECT_TRUE(geometry->IsVisible());
    EXPECT_FALSE(bed->sound.Sound("opening_wind")->IsPaused());
    // Leaving widens the limits again: the lowest pitch goes from -20 to -90 and the highest yaw
    // from 60 to 360. Without this the next node would inherit the opening's narrow view.
    EXPECT_EQ(bed->cameras.PitchMin(), -90.0f);
    EXPECT_EQ(bed->cameras.YawMax(), 360.0f);
    leave.Finish();
    // The reveal that was still to come went with the node.
    bed->Frames(150);
    EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
}

// --- the cliff top, the levers, the greeting ---

TEST(DayCliffTop, DoorAndRow5DecideTheCabinPanelsTheHotspotTheLeverAndTheGlow)
{
    for (bool door : {false, true})
        for (bool row5 : {false, true}) {
            SCOPED_TRACE(testing::Message() << "door " << door << " row 5 " << row5);
            BehaviourCase c = DayZoneCase(w5_z01_n040::kKey);
            StateOf(c, kDayDoorOpenPath).value = door;
            StateOf(c, RowOnPath(5)).value = row5;
            auto bed = LoadedCase(c);
            // The video's first index is the panel and its second the door, 0 for shut and 1 for
            // open. With the door open, panel 1 must show m_elevator_panel_state[1][1].
            for (std::size_t i = 0; i < 2; ++i)
                EXPECT_EQ(ShownOn(*bed, Element("m_elevator_panel", i)),
                          ObjectNamed(*bed, TVAIObject::ElementName("m_elevator_panel_state", {i, door ? 1u : 0u})));
            EXPECT_EQ(ShownOn(*bed, "m_lever_panel"), ObjectNamed(*bed, "m_lever_panel_state"));
            // Open, the hotspot stays as the node's data set it.
            EXPECT_EQ(HotspotEnabled(*bed, "m_h_to_w5_z01_n290"), door);
            ExpectReset(RailOf(*bed, "m_rail"));
            // Of the four combinations just one frees the lever: door shut and row 5 on. An open
            // door blocks it even with power, and a missing row 5 blocks it even with the door
            // shut.
            ExpectBlocked(RailOf(*bed, "m_rail"), door || !row5);
            EXPECT_EQ(Visible(*bed, "m_power_glow"), row5);
            const auto* behaviour = bed->Find<w5_z01_n040>(w5_z01_n040::kKey);
            // The case differs between the runs in nothing but the two flags, so the 0 with a shut
            // door shows that the behaviour passes over the timer value it would report as 42 with
            // the door open.
            EXPECT_EQ(behaviour->TimerValue(), door ? 42 : 0);
            EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
        }
}

TEST(DayLevers, TheGardenLeverOnceDownDarkensItsGlowsAndTheCliffFootLeverIsAlwaysBlocked)
{
    for (bool pulled : {false, true}) {
        SCOPED_TRACE(pulled);
        BehaviourCase c = DayZoneCase(w5_z01_n140_manette::kKey);
        StateOf(c, kLeverPulledPath).value = pulled;
        auto bed = LoadedCase(c);
        EXPECT_EQ(ShownOn(*bed, "m_lever_panel"), ObjectNamed(*bed, "m_lever_panel_state"));
        ExpectReset(RailOf(*bed, "m_lever_rail"));
        // Once the saved flag says the lever was pulled, it starts again at 0 but blocked, so it
        // cannot be pulled a second time. The glows follow the same flag the other way round.
        ExpectBlocked(RailOf(*bed, "m_lever_rail"), pulled);
        for (std::size_t i = 0; i < w5_z01_n140_manette::kGlows; ++i)
            EXPECT_EQ(Visible(*bed, Element("m_res_ptr_glows", i)), !pulled);
    }
    auto bed = LoadedCase(DayZoneCase(w5_z01_n190::kKey));
    EXPECT_EQ(ShownOn(*bed, "m_lever_panel"), ObjectNamed(*bed, "m_lever_panel_state"));
    ExpectReset(RailOf(*bed, "m_rail"));
    ExpectBlocked(RailOf(*bed, "m_rail"), true);
}

TEST(DayLevers, TheBridgeLeverMovesOnlyByTheDeltaAroundItsMiddle)
{
    // The range is the middle plus and minus the delta: 0.1 gives 0.4 to 0.6, and 0 pins the lever
    // at 0.5. Unlike the levers above, this one does not start at 0.
    for (float delta : {0.0f, 0.1f}) {
        SCOPED_TRACE(delta);
        BehaviourCase c = DayZoneCase(w5_z01_n200::kKey);
        MemberOf(c, "m_LeverBlockedDelta").value = std::to_string(delta);
        auto bed = LoadedCase(c);
        TVRail& rail = RailOf(*bed, "m_LeverGrabGeometry");
        EXPECT_FLOAT_EQ(rail.Position(), 0.5f);
        EXPECT_FLOAT_EQ(rail.RangeUpper(), 0.5f + delta);
        EXPECT_FLOAT_EQ(rail.RangeLower(), 0.5f - delta);
        EXPECT_EQ(ShownOn(*bed, "m_LeverPanel"), ObjectNamed(*bed, "m_LeverVideo"));
    }
}

TEST(DayGreeting, ViduziGreetsAtTheFirstVisitWhileBothClapsAreShut)
{
    for (bool clap1 : {false, true})
        for (bool clap2 : {false, true})
            for (bool first : {false, true}) {
                SCOPED_TRACE(testing::Message() << "claps " << clap1 << clap2 << " first " << first);
                BehaviourCase c = DayZoneCase(w5_z01_n130::kKey);
                StateOf(c, kValve1OpenPath).value = clap1;
                StateOf(c, kValve2OpenPath).value = clap2;
                StateOf(c, kFirstGreetingPath).value = first;
                auto bed = LoadedCase(c);
                // One of the eight combinations greets: first visit, both claps shut. The hotspot
                // is the exact opposite of the greeting, so the player cannot use it while Viduzi
                // is on the panel.
                const bool greets = first && !clap1 && !clap2;
                EXPECT_EQ(ShownOn(*bed, "m_yee_panel"), greets ? ObjectNamed(*bed, "m_yee_panel_state") : nullptr);
                EXPECT_EQ(HotspotEnabled(*bed, "m_hotspots"), !greets);
            }
}

TEST(DayDragonfly, PlaysItsFirstVideoAndLoopsTheFirstAndFourth)
{
    auto bed = LoadedCase(DayZoneCase(w5_z01_n050_libellule::kKey));
    EXPECT_EQ(ShownOn(*bed, "m_libellule_panel[0]"), ObjectNamed(*bed, "m_libellule_panel_state[0]"));
    EXPECT_TRUE(VideoOf(*bed, "m_libellule_panel_state[0]").IsPlaying());
    for (std::size_t i = 0; i < w5_z01_n050_libellule::kPanels; ++i) {
        SCOPED_TRACE(i);
        // Looping is set on the videos at load whether or not they are shown: the fourth one loops
        // although its panel is still empty, and the second and third must not loop.
        EXPECT_EQ(VideoOf(*bed, Element("m_libellule_panel_state", i)).Looping(), i == 0 || i == 3);
        if (i > 0) {
            EXPECT_EQ(ShownOn(*bed, Element("m_libellule_panel", i)), nullptr);
        }
    }
}

// The comparison is strict: with a chance of 0.5 a draw of 0.49 shows the gecko and 0.5 does not.
// So a chance of 0 hides it even at draw 0, and a chance of 1 admits 0.999. NaN compares false
// with everything and hides it. In n110 a shut clap hides the gecko whatever the draw.
TEST(DayGeckos, AGeckoIsThereWhenTheDrawIsBelowItsChance)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        std::string_view key;
        bool clapOpen;
        float chance;
        double draw;
        bool shown;
    } rows[] = {
        {w5_z01_n160::kKey, false, kGeckoChance, 0.49, true},  {w5_z01_n160::kKey, false, kGeckoChance, 0.5, false},
        {w5_z01_n160::kKey, false, 0.0f, 0.0, false},          {w5_z01_n160::kKey, false, 1.0f, 0.999, true},
        {w5_z01_n160::kKey, false, nan, 0.0, false},           {w5_z01_n110::kKey, true, 1.0f, 0.999, true},
        {w5_z01_n110::kKey, false, 1.0f, 0.0, false},          {w5_z01_n110::kKey, true, 0.0f, 0.0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.key << " clap " << row.clapOpen << " chance " << row.chance << " draw "
                                        << row.draw);
        BehaviourCase c = DayZoneCase(row.key);
        // NaN is spelled out by hand because std::to_string formats it as the C library chooses,
        // possibly with a sign, and the row would then depend on the platform.
        MemberOf(c, "m_GeckoHereRandom").value = std::isnan(row.chance) ? "nan" : std::to_string(row.chance);
        if (row.key == w5_z01_n110::kKey)
            StateOf(c, kValve2OpenPath).value = row.clapOpen;
        BehaviourTestBed bed;
        bed.SetState(c.state);
        // The draw is scripted before Load because the gecko is decided while the node loads.
        // Scripting it afterwards would be too late, which is why the bed is set up step by step
        // here and not through LoadedCase.
        bed.ScriptNextFloat(row.draw);
        bed.Load(c.node, RecipeOf(c));
        EXPECT_EQ(ShownOn(bed, "m_GeckoPanel"), row.shown ? ObjectNamed(bed, "m_GeckoWaitVideo") : nullptr);
        EXPECT_EQ(VideoOf(bed, "m_GeckoWaitVideo").IsPlaying(), row.shown);
        EXPECT_TRUE(VideoOf(bed, "m_GeckoWaitVideo").Looping());
    }
}

// --- the day cabin ---

TEST(DayCabin, TheStopChoosesTheJoyrideRowAndNoStopCanRideFromWhereItStands)
{
    // The node the player came from outranks the saved variables. From the garden top the stop is
    // 0 although both variables are true, and from the cliff top it is 1 although the foot
    // variable is set. With no previous node the variables decide: top gives 1, foot gives 2,
    // neither gives 0.
    const TVNodeLocation fromGardenTop{5, 2, 130};
    const TVNodeLocation fromCliffTop{5, 1, 40};
    struct Row {
        const char* name;
        const TVNodeLocation* previous;
        bool atTop, atFoot;
        std::uint32_t stop;
    } rows[] = {
        {"no previous, no variable", nullptr, false, false, 0}, {"the top variable", nullptr, true, false, 1},
        {"the foot variable", nullptr, false, true, 2},         {"from the garden top", &fromGardenTop, true, true, 0},
        {"from the cliff top", &fromCliffTop, false, true, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourCase c = DayZoneCase(w5_z01_n290::kKey);
        StateOf(c, kElevatorAtTopPath).value = row.atTop;
        StateOf(c, kElevatorAtFootPath).value = row.atFoot;
        auto bed = LoadedCase(c, row.previous);
        auto* cabin = bed->Find<w5_z01_n290>(w5_z01_n290::kKey);
        ASSERT_NE(cabin, nullptr);
        EXPECT_EQ(cabin->StandingStop(), row.stop);
        EXPECT_FALSE(cabin->CanRide());
        // The video's first index is the stop and the second the panel, so at stop 1 panel 2 shows
        // m_joyride_panel_state[1][2]. Just stops 0 and 1 have a row of videos; at stop 2 the
        // panels must stay empty.
        for (std::size_t p = 0; p < w5_z01_n290::kJoyridePanels; ++p)
            EXPECT_EQ(ShownOn(*bed, Element("m_joyride_panel", p)),
                      row.stop < 2 ? ObjectNamed(*bed, TVAIObject::ElementName("m_joyride_panel_state", {row.stop, p}))
                                   : nullptr);
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(DayCabin, ShowingAJoyridePanelKeepsTheVideosFrame)
{
    auto bed = LoadedCase(DayZoneCase(w5_z01_n290::kKey));
    TVVideo& video = VideoOf(*bed, "m_joyride_panel_state[0][2]");
    // Frame 7 is set by hand so that a rewind would be noticed. After the call the panel must hold
    // the very same video object, still on that frame.
    video.GotoFrame(7);
    bed->Find<w5_z01_n290>(w5_z01_n290::kKey)->ShowJoyridePanels(1);
    EXPECT_EQ(ShownOn(*bed, "m_joyride_panel[2]"), &video);
    EXPECT_EQ(video.CurrentFrame(), 7u);
}

// --- the tab's edits reach the nodes ---

TEST(DayZoneTab, ElevatorLeverAndRowPowerEditsShowAfterAReload)
{
    // Each row pairs an edit made through the tab's own functions with what the reloaded node must
    // then show. The expectation runs after the reload, so it has to look its objects up afresh in
    // the bed.
    struct Row {
        const char* name;
        std::string_view key;
        std::function<void(TVZazuvurContext&)> edit;
        std::function<void(BehaviourTestBed&)> expect;
    } rows[] = {
        {"the elevator at the top", w5_z01_n290::kKey, [](TVZazuvurContext& z) { ZazuvurSetElevator(z, 1); },
         [](BehaviourTestBed& bed) {
             EXPECT_EQ(bed.Find<w5_z01_n290>(w5_z01_n290::kKey)->StandingStop(), 1u);
             EXPECT_EQ(ShownOn(bed, "m_joyride_panel[0]"), ObjectNamed(bed, "m_joyride_panel_state[1][0]"));
         }},
        {"the elevator at the foot", w5_z01_n290::kKey, [](TVZazuvurContext& z) { ZazuvurSetElevator(z, 2); },
         [](BehaviourTestBed& bed) {
             EXPECT_EQ(bed.Find<w5_z01_n290>(w5_z01_n290::kKey)->StandingStop(), 2u);
             EXPECT_EQ(ShownOn(bed, "m_joyride_panel[0]"), nullptr);
         }},
        {"the lever up opens the claps: no greeting", w5_z01_n130::kKey,
         [](TVZazuvurContext& z) { ZazuvurSetWaterwheelLever(z, false); },
         [](BehaviourTestBed& bed) { EXPECT_EQ(ShownOn(bed, "m_yee_panel"), nullptr); }},
        {"the lever up opens the claps: the gecko may come", w5_z01_n110::kKey,
         [](TVZazuvurContext& z) { ZazuvurSetWaterwheelLever(z, false); },
         [](BehaviourTestBed& bed) { EXPECT_EQ(ShownOn(bed, "m_GeckoPanel"), ObjectNamed(bed, "m_GeckoWaitVideo")); }},
        {"the lever up opens the claps: no bird comes", w5_z01_n140_piaf::kKey,
         [](TVZazuvurContext& z) { ZazuvurSetWaterwheelLever(z, false); },
         [](BehaviourTestBed& bed) { EXPECT_EQ(ShownOn(bed, "m_piaf_panel[0][0]"), nullptr); }},
        {"row 5 off its level darkens the glow", w5_z01_n040::kKey,
         [](TVZazuvurContext& z) { ZazuvurSetRowPower(z, 5, 1); },
         [](BehaviourTestBed& bed) {
             EXPECT_FALSE(Visible(bed, "m_power_glow"));
             ExpectBlocked(RailOf(bed, "m_rail"), true);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourCase c = DayZoneCase(row.key);
        // These starting values leave the outcome to the edit. With the first-visit flag set and
        // the claps shut Viduzi would greet, so his absence proves that the claps opened.
        if (row.key == w5_z01_n130::kKey)
            StateOf(c, kFirstGreetingPath).value = true;
        // A chance of 1 takes the draw out of the result, so the gecko depends on the clap alone
        // and no draw needs scripting.
        if (row.key == w5_z01_n110::kKey)
            MemberOf(c, "m_GeckoHereRandom").value = "1";
        // Row 5 starts on, otherwise the glow would be dark and the lever blocked before the edit
        // and the row would prove nothing.
        if (row.key == w5_z01_n040::kKey)
            StateOf(c, RowOnPath(5)).value = true;
        BehaviourTestBed bed;
        // Some cases bring a preparation step for the bed. It is optional, so it is tested first,
        // and it has to run before the load.
        if (c.prepare)
            c.prepare(bed);
        bed.SetState(c.state);
        StateTabBinding binding(bed.scene);
        bed.Load(c.node, RecipeOf(c));
        // The tab context works on the binding's slots, so an edit lands in the bed's own state.
        // Reload then builds the node again from that changed state.
        TVZazuvurContext tab{binding.Slots()};
        row.edit(tab);
        bed.Reload();
        row.expect(bed);
        EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();
    }
}

// --- bad data ---

TEST(DayZone, EveryFullManifestBindsQuietly)
{
    for (std::string_view key : DayZoneKeys()) {
        SCOPED_TRACE(key);
        ExpectManifestBindsQuietly(DayZoneCase(key));
    }
}

TEST(DayZone, BadDataLeavesDefinedFallbacks)
{
    for (std::string_view key : DayZoneKeys()) {
        SCOPED_TRACE(key);
        const BehaviourCase base = DayZoneCase(key);
        std::vector<RobustnessCase> rows = RobustnessTable(base);
        // References in a manifest carry the node's name and a dot before the object, so the
        // prefix is built once here for the rows added below.
        const std::string node = TVNodeLoader::NodeName(base.node.world, base.node.zone, base.node.node) + ".";
        // A zone class uses one of three names for its rail, and some have none. The extra row is
        // added just where the case has that member, because MemberOf needs an entry to change.
        for (std::string_view rail : {"m_rail", "m_lever_rail", "m_LeverGrabGeometry"})
            if (std::any_of(base.members.begin(), base.members.end(), [rail](const ManifestMember& m) { return m.name == rail; }))
                rows.push_back({"a rail naming a panel", [rail, node](BehaviourCase& c) {
                                    // The class whose rail is m_LeverGrabGeometry also spells its
                                    // panel differently. The panel must exist in the node, so that
                                    // the reference fails for its type and not for a missing
                                    // object.
                                    const std::string panel = rail == "m_LeverGrabGeometry" ? "m_LeverPanel" : "m_lever_panel";
                                    MemberOf(c, rail).value = node + ObjectOf(panel);
                                }});
        RunRobustnessTable(base, rows, [](BehaviourTestBed& bed, const RobustnessCase& row) {
            // Just the added row has a check of its own: the log must name TVRail, the type that
            // was wanted. The other rows rely on what RunRobustnessTable checks itself.
            if (row.name == "a rail naming a panel") {
                EXPECT_NE(bed.LogSinceStart().find("TVRail"), std::string::npos) << bed.LogSinceStart();
            }
        });
    }
}

}  // namespace
}  // namespace vt::gametest
