// The observatory's crystal viewer loaded in its node: the saved machine
// shown only to who did not walk in, the doors left alone once the antenna
// switched the machine off, crystals the frame tables do not hold, the
// antenna's static and glitch, the tab's antenna edit reaching the node, and
// bad data.
#include "game/ages/zazuvur/crystal_viewer.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "tests/game/ages/zazuvur/night_case_writer.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

using Viewer = w1_z02_n041;

// The viewer's own node and two places to come from. The telescope shares its world and zone with
// the viewer and counts as walking in; the interface's node shares neither.
constexpr TVNodeLocation kNode{1, 2, 41};
constexpr TVNodeLocation kFromInterface{6, 6, 10};
constexpr TVNodeLocation kFromTelescope{1, 2, 40};
constexpr std::string_view kAntennaPath = "global.state.antenna_puzzle.is_activated";
constexpr std::string_view kViewerGroup = "global.state.crystal_viewer.";
// The highest crystal frame is that of door 4, shape 8, colour 5: 2 + 192 + 42 + 5 = 241, so 300
// frames hold every key frame. A larger table needs a longer video.
constexpr std::uint32_t kCrystalFrames = 300;
// The highest screen frame is 2 + 42 + 5 = 49.
constexpr std::uint32_t kScreenFrames = 60;
// The saved shape is used directly as the slider's point: points 0 to 8 cover no crystal and eight
// shapes.
constexpr std::size_t kSliderPoints = 9;
// Colours count from 0, so six points, 0 to 5, match the six colours one to one.
constexpr std::size_t kReostatPoints = 6;
constexpr std::string_view kBadCrystal = "no crystal of shape";

// Gives each door a run of 48 frames, eight shapes of six colours, so no two table entries share a
// frame. Door 2, shape 4, colour 5 gives 2 + 96 + 18 + 5 = 121. Counting starts at 2 because frame
// 1 is where an untouched video stands. Shapes count from 1; a shape of 0 would wrap the unsigned
// subtraction.
std::uint32_t CrystalFrame(std::size_t door, std::uint32_t shape, std::uint32_t colour)
{
    return 2 + static_cast<std::uint32_t>(door) * 48 + (shape - 1) * 6 + colour;
}

// The same layout without the door: shape 3, colour 2 gives 2 + 12 + 2 = 16. Shape 0 is as invalid
// here as in CrystalFrame.
std::uint32_t ScreenFrame(std::uint32_t shape, std::uint32_t colour)
{
    return 2 + (shape - 1) * 6 + colour;
}

// Frames 20 to 24, one for each door and none equal to 1, so an open door differs from a rewound
// one and from its neighbours.
std::uint32_t OpenFrame(std::size_t door)
{
    return 20 + static_cast<std::uint32_t>(door);
}

// Gives the manifest's spelling of an element, such as "m_door_panel[0]". The object built for it
// goes by the name ObjectOf derives from that, so lookups in the bed pass through ObjectOf first.
std::string Member(std::string_view base, std::size_t i)
{
    return TVAIObject::ElementName(base, {i});
}

// Door 0 and "open" give "global.state.crystal_viewer.current_door0_open".
std::string DoorPath(std::size_t door, std::string_view what)
{
    return std::string(kViewerGroup) + "current_door" + std::to_string(door) + "_" + std::string(what);
}

// The part of the saved machine that tests vary: the crystal on the screen, then the one behind
// door 0. The order of the fields matters, since rows fill them by position: {9, 2, 9, 1} is shape
// 9, colour 2 in both cases with colour 1 at the door. The defaults lead to screen frame 16 and,
// for door 0, crystal frame 2 + 0 + 6 + 1 = 9.
struct Saved {
    std::uint32_t shape = 3;
    std::uint32_t colour = 2;
    // Door 0 open with a crystal, door 1 open and empty, door 2 shut with a
    // crystal, the rest shut and empty.
    std::uint32_t door0Shape = 2;
    std::uint32_t door0Colour = 1;
};

// Every member the viewer reads; each object built under the member's own
// name, the crystal and screen videos long enough for every key frame.
BehaviourCase ViewerCase(bool activated, bool antenna, Saved saved = {})
{
    NightCaseWriter w(Viewer::kKey, kNode);
    w.Number("m_Activated", "bool", activated ? "true" : "false");
    w.Objects("m_bt_panel", NightObject::Panel, Viewer::kButtons).Objects("m_bt_panel_state", NightObject::Video, Viewer::kButtons);
    w.Objects("m_door_panel", NightObject::Panel, Viewer::kDoors).Objects("m_door_panel_state", NightObject::Video, Viewer::kDoors);
    w.Objects("m_crystal_panel", NightObject::Panel, Viewer::kDoors);
    // A shape of 0 means no crystal, whatever the colour says: door 1 is empty although its colour
    // is 3. Door 2 is shut yet holds shape 4, colour 5, so that frame and visibility can be
    // checked apart.
    const std::uint32_t doorShapes[] = {saved.door0Shape, 0, 4, 0, 0};
    const std::uint32_t doorColours[] = {saved.door0Colour, 3, 5, 0, 0};
    const bool doorsOpen[] = {true, true, false, false, false};
    for (std::size_t d = 0; d < Viewer::kDoors; ++d) {
        const std::string video = Member("m_crystal_panel_state", d);
        // The name is captured by value because the builder runs later, when this pass's local
        // string is gone.
        w.Refer(video, ObjectOf(video)).Build([name = ObjectOf(video)](NodeBuilder& b) { b.Video(name, kCrystalFrames); });
        w.Variable(Member("m_door_panel_state_kf_open", d), std::string(kKeyFramePrefix) + "open_" + std::to_string(d),
                   TVValueKind::U32, std::int64_t{OpenFrame(d)});
        for (std::uint32_t s = 1; s <= Viewer::kShapes; ++s)
            for (std::uint32_t c = 0; c < Viewer::kColours; ++c) {
                // The table's shape index counts from 0 while the saved shape counts from 1, hence
                // s - 1 in the name and s in the frame. Mixing the two would shift each crystal by
                // six frames.
                const std::string member = TVAIObject::ElementName("m_crystal_panel_state_kf", {d, s - 1, c});
                w.Variable(member, std::string(kKeyFramePrefix) + ObjectOf(member), TVValueKind::U32,
                           std::int64_t{CrystalFrame(d, s, c)});
            }
        w.Variable(Member("m_doorOpen_variable", d), DoorPath(d, "open"), TVValueKind::Bool, doorsOpen[d]);
        w.Variable(Member("m_doorShape_variable", d), DoorPath(d, "shape"), TVValueKind::U32, std::int64_t{doorShapes[d]});
        w.Variable(Member("m_doorColor_variable", d), DoorPath(d, "color"), TVValueKind::U32, std::int64_t{doorColours[d]});
    }
    w.Object("m_screen_panel", NightObject::Panel).Refer("m_screen_panel_state", "m_screen_panel_state");
    w.Build([](NodeBuilder& b) { b.Video("m_screen_panel_state", kScreenFrames); });
    for (std::uint32_t s = 1; s <= Viewer::kShapes; ++s)
        for (std::uint32_t c = 0; c < Viewer::kColours; ++c) {
            const std::string member = TVAIObject::ElementName("m_screen_panel_state_kf", {s - 1, c});
            w.Variable(member, std::string(kKeyFramePrefix) + ObjectOf(member), TVValueKind::U32,
                       std::int64_t{ScreenFrame(s, c)});
        }
    w.Object("m_slider_panel", NightObject::Panel).Object("m_slider_panel_state", NightObject::Video);
    w.Object("m_reostat_panel", NightObject::Panel).Object("m_reostat_panel_state", NightObject::Video);
    // Each rail stands at its last point, so that a move to another shows.
    w.Refer("m_sliderRail", "slider_rail").Refer("m_reostatRail", "reostat_rail").Build([](NodeBuilder& b) {
        // The point's index is what the viewer selects, not its position: shape 3 goes to point 3
        // at 0.375 and, on the other rail, colour 2 to point 2 at 0.4.
        b.Rail("slider_rail", {0, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1}).GotoPoint(kSliderPoints - 1);
        b.Rail("reostat_rail", {0, 0.2f, 0.4f, 0.6f, 0.8f, 1}).GotoPoint(kReostatPoints - 1);
    });
    w.Variable("m_antennaActivated_variable", kAntennaPath, TVValueKind::Bool, antenna);
    w.Variable("m_currentCrystalShape_variable", std::string(kViewerGroup) + "current_crytal_shape", TVValueKind::U32,
               std::int64_t{saved.shape});
    w.Variable("m_currentCrystalColor_variable", std::string(kViewerGroup) + "current_crytal_color", TVValueKind::U32,
               std::int64_t{saved.colour});
    w.Object("m_static_panel", NightObject::Panel).Object("m_static_panel_loop_state", NightObject::Video);
    w.Object("m_lightsetGlitch", NightObject::Lightset);
    w.Unused({"m_mainScreen_panel", "m_sliderHotspot", "m_reostatHotspot", "m_static_panel_atr_state",
              "m_soundWrongSequence", "m_soundRightScreenTurnsOn", "m_soundCrystalComing", "m_soundCrystalGoing"});
    for (const auto& [member, count] : {std::pair<std::string_view, std::size_t>{"m_mainScreen_panel_state", 5},
                                        {"m_reostat_panel_state_kf", 6},
                                        {"m_slider_panel_state_kf", 9}})
        for (std::size_t i = 0; i < count; ++i)
            w.Unused({Member(member, i)});
    for (std::string_view member : {"m_timeToWaitForCrystal", "m_timeToGoback", "m_railContextualState",
                                    "m_railGrabState", "m_TimeOfShortGlitch", "m_timeToWaitCrystalComing"})
        w.Number(member, "u32", "250");
    w.Number("CrystalPerSolutionForDoor[4][4][1]", "u8", "3").Number("CrystalPerSolutionForDoor[0][1][0]", "u8", "1");
    BehaviourCase c = w.Done();
    // A shape may be 0 for none or 1 to kShapes, one value more than there are shapes. Colours
    // start at 0, so their count is already the limit.
    StateOf(c, std::string(kViewerGroup) + "current_crytal_shape").indexLimit = Viewer::kShapes + 1;
    StateOf(c, std::string(kViewerGroup) + "current_crytal_color").indexLimit = Viewer::kColours;
    return c;
}

// No previous node becomes a null pointer. Otherwise the pointer leads into this function's own
// copy of the argument, which lasts for the length of the call.
std::unique_ptr<BehaviourTestBed> Loaded(const BehaviourCase& c, std::optional<TVNodeLocation> previous)
{
    return LoadedCase(c, previous ? &*previous : nullptr);
}

// Takes the member's name, not the object's. The result is dereferenced at once, so the member
// must belong to a panel the case has built; the same holds for Video below.
TVVideoSurface& Panel(BehaviourTestBed& bed, std::string_view member)
{
    return *bed.Find<TVVideoSurface>(ObjectOf(member));
}

TVVideo& Video(BehaviourTestBed& bed, std::string_view member)
{
    return *bed.Find<TVVideo>(ObjectOf(member));
}

// Counts matches by searching again one character after each hit, so overlapping ones count too:
// "aa" occurs twice in "aaa".
std::size_t CountOf(const std::string& text, std::string_view part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(CrystalViewer, TheSavedMachineShowsOnlyToWhoDidNotWalkIn)
{
    struct Row {
        std::string_view label;
        std::optional<TVNodeLocation> previous;
        bool saved;
    };
    const Row rows[] = {
        {"a game just opened: the reset node before it", std::nullopt, true},
        {"from the interface's world 6 zone 6", kFromInterface, true},
        {"walked in from the telescope", kFromTelescope, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        auto bed = Loaded(ViewerCase(true, true), row.previous);
        // Follows the doors ViewerCase opens, 0 and 1, but only where the saved machine is shown.
        // A walk-in finds all five shut.
        const bool open[] = {row.saved, row.saved, false, false, false};
        // Doors 0 and 2 hold crystals, so their videos stand at 9 and 121. The missing value
        // stands for a video left at its start and is read as frame 1 below.
        const std::optional<std::uint32_t> crystal[] = {row.saved ? std::optional(CrystalFrame(0, 2, 1)) : std::nullopt,
                                                        std::nullopt,
                                                        row.saved ? std::optional(CrystalFrame(2, 4, 5)) : std::nullopt,
                                                        std::nullopt, std::nullopt};
        for (std::size_t d = 0; d < Viewer::kDoors; ++d) {
            SCOPED_TRACE(d);
            EXPECT_EQ(ShownOn(*bed, Member("m_door_panel", d)), ObjectNamed(*bed, Member("m_door_panel_state", d)));
            EXPECT_EQ(FrameOf(*bed, Member("m_door_panel_state", d)), open[d] ? OpenFrame(d) : 1u);
            EXPECT_EQ(ShownOn(*bed, Member("m_crystal_panel", d)), ObjectNamed(*bed, Member("m_crystal_panel_state", d)));
            EXPECT_EQ(FrameOf(*bed, Member("m_crystal_panel_state", d)), crystal[d].value_or(1u));
            // Visibility follows the door and not the crystal. Door 1 is open and empty and its
            // panel is visible; door 2 holds a crystal at the right frame and its panel is hidden.
            EXPECT_EQ(Panel(*bed, Member("m_crystal_panel", d)).IsVisible(), open[d]);
        }
        EXPECT_EQ(Panel(*bed, "m_screen_panel").IsVisible(), row.saved);
        EXPECT_EQ(FrameOf(*bed, "m_screen_panel_state"), row.saved ? ScreenFrame(3, 2) : 1u);
        // The rails were built standing at their last points, so 0 after a walk-in shows that the
        // viewer moved them back rather than left them alone.
        EXPECT_EQ(bed->Find<TVRail>("slider_rail")->CurrentPoint(), row.saved ? 3u : 0u);
        EXPECT_EQ(bed->Find<TVRail>("reostat_rail")->CurrentPoint(), row.saved ? 2u : 0u);
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

TEST(CrystalViewer, TheAntennaDecidesTheStaticAndWhetherTheMachineStaysOn)
{
    struct Row {
        bool activated;
        bool antenna;
        // Doors and crystals shown; doors only from their start.
        bool machine;
        bool doorsRewound;
    };
    // The machine runs when it is activated and the antenna is on. Activated without the antenna,
    // it is switched off and its doors go back to their start. A machine that was never activated
    // has its doors left alone, so their panels stay empty whatever the antenna says.
    const Row rows[] = {
        {true, true, true, false},
        {true, false, false, true},
        {false, true, false, false},
        {false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.activated ? "on" : "off") + (row.antenna ? ", antenna" : ", no antenna"));
        BehaviourCase c = ViewerCase(row.activated, row.antenna);
        BehaviourTestBed bed;
        bed.SetState(c.state);
        NodeLoad load = bed.BeginLoad(c.node, RecipeOf(c));
        // The glitch is started between binding and activation. Had it not been running before the
        // viewer acted, it would be still in every row, and a viewer that stops it could not be
        // told from one that leaves it.
        load.Through(LoadStep::BindMembers);
        bed.Find<TVInterpolatorObject>("m_lightsetGlitch_source")->Start();
        load.Finish();

        for (std::size_t d = 0; d < Viewer::kDoors; ++d) {
            SCOPED_TRACE(d);
            EXPECT_EQ(ShownOn(bed, Member("m_door_panel", d)),
                      row.machine || row.doorsRewound ? ObjectNamed(bed, Member("m_door_panel_state", d)) : nullptr);
            EXPECT_EQ(ShownOn(bed, Member("m_crystal_panel", d)),
                      row.machine ? ObjectNamed(bed, Member("m_crystal_panel_state", d)) : nullptr);
            // The frame is checked just for the rewound row; the frames of a running machine
            // belong to the test before this one.
            if (row.doorsRewound) {
                EXPECT_EQ(FrameOf(bed, Member("m_door_panel_state", d)), 1u);
            }
        }
        // Buttons, screen, slider and rheostat whatever the machine does.
        for (std::size_t b = 0; b < Viewer::kButtons; ++b)
            EXPECT_EQ(ShownOn(bed, Member("m_bt_panel", b)), ObjectNamed(bed, Member("m_bt_panel_state", b)));
        EXPECT_EQ(ShownOn(bed, "m_screen_panel"), ObjectNamed(bed, "m_screen_panel_state"));
        EXPECT_EQ(ShownOn(bed, "m_slider_panel"), ObjectNamed(bed, "m_slider_panel_state"));
        EXPECT_EQ(ShownOn(bed, "m_reostat_panel"), ObjectNamed(bed, "m_reostat_panel_state"));

        TVVideo& loop = Video(bed, "m_static_panel_loop_state");
        EXPECT_EQ(ShownOn(bed, "m_static_panel"), row.antenna ? &loop : nullptr);
        EXPECT_EQ(loop.IsPlaying(), row.antenna);
        EXPECT_EQ(loop.Looping(), row.antenna);
        // Played and stopped at once with the antenna; untouched without.
        EXPECT_EQ(bed.Find<TVInterpolatorObject>("m_lightsetGlitch_source")->IsPlaying(), !row.antenna);
    }
}

TEST(CrystalViewer, OnceSwitchedOffTheDoorsStayAsTheNodeLeftThem)
{
    // Activated without the antenna, this load is the one that switches the machine off; the steps
    // below ask whether the same viewer remembers it.
    auto bed = Loaded(ViewerCase(true, false), std::nullopt);
    auto* viewer = bed->Find<TVAIObject>(Viewer::kKey);
    ASSERT_NE(viewer, nullptr);
    TVVideo& door = Video(*bed, "m_door_panel_state[0]");
    // Frame 5 is neither the rewound frame 1 nor door 0's open frame 20, so any write to the door
    // would show.
    door.GotoFrame(5);
    // The variable is changed in place and the viewer activated again without a reload. A reload
    // would bring a new viewer, with nothing to remember.
    bed->State(kAntennaPath)->Value()->SetBool(true);
    viewer->Activate();
    EXPECT_EQ(door.CurrentFrame(), 5u);
    EXPECT_EQ(ShownOn(*bed, "m_crystal_panel[0]"), nullptr);
    // The antenna's static follows the variable all the same.
    EXPECT_TRUE(Video(*bed, "m_static_panel_loop_state").IsPlaying());
}

TEST(CrystalViewer, CrystalsTheTablesDoNotHoldKeepTheirVideosStartLoggedOnce)
{
    struct Row {
        std::string_view label;
        Saved saved;
        std::size_t sliderPoint;
        std::size_t reostatPoint;
    };
    // Adding one to this value wraps to 0, so a range check written that way would let it through
    // to the table.
    constexpr std::uint32_t kHuge = std::numeric_limits<std::uint32_t>::max();
    // Each row spoils one half of the crystal and leaves the other valid. With shape 9 the slider
    // stays at its last point, 8, while colour 2 still moves the rheostat to point 2; with colour
    // 6 the slider goes to 3 and the rheostat stays at 5.
    const Row rows[] = {
        {"shape 9", {9, 2, 9, 1}, kSliderPoints - 1, 2},
        {"the largest shape", {kHuge, 2, kHuge, 1}, kSliderPoints - 1, 2},
        {"colour 6", {3, 6, 2, 6}, 3, kReostatPoints - 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        auto bed = Loaded(ViewerCase(true, true, row.saved), std::nullopt);
        EXPECT_EQ(FrameOf(*bed, "m_crystal_panel_state[0]"), 1u);
        EXPECT_TRUE(Panel(*bed, "m_crystal_panel[0]").IsVisible());
        // Door 2 comes after the spoiled door 0 and still gets its frame 121, so one bad crystal
        // does not end the work on the others.
        EXPECT_EQ(FrameOf(*bed, "m_crystal_panel_state[2]"), CrystalFrame(2, 4, 5));
        EXPECT_EQ(FrameOf(*bed, "m_screen_panel_state"), 1u);
        EXPECT_TRUE(Panel(*bed, "m_screen_panel").IsVisible());
        // A point past the rail's leaves it where it stands.
        EXPECT_EQ(bed->Find<TVRail>("slider_rail")->CurrentPoint(), row.sliderPoint);
        EXPECT_EQ(bed->Find<TVRail>("reostat_rail")->CurrentPoint(), row.reostatPoint);
        bed->Find<TVAIObject>(Viewer::kKey)->Activate();
        // The bad shape or colour is met at door 0 and on the screen, and both are met again in
        // the second activation, yet the message may appear once.
        EXPECT_EQ(CountOf(bed->LogSinceStart(), kBadCrystal), 1u) << bed->LogSinceStart();
    }
}

TEST(CrystalViewer, LeavingTheNodeStopsTheGlitch)
{
    auto bed = Loaded(ViewerCase(true, true), std::nullopt);
    auto* glitch = bed->Find<TVInterpolatorObject>("m_lightsetGlitch_source");
    // With the antenna on, the load itself stopped the glitch, so it has to be started again for
    // leaving to have something to stop.
    glitch->Start();
    NodeLoad leaving = bed->BeginLoad(kFromTelescope, {});
    // The load of the next node stops after the deactivation step, so nothing later in it can be
    // what ended the glitch.
    leaving.Through(LoadStep::Deactivate);
    EXPECT_FALSE(glitch->IsPlaying());
}

TEST(CrystalViewer, TheStaticFollowsTheZazuvurTabAfterAReload)
{
    const BehaviourCase c = ViewerCase(true, false);
    BehaviourTestBed bed;
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    // Ensures that the static seen at the end comes from the edit and not from the first load.
    ASSERT_FALSE(Video(bed, "m_static_panel_loop_state").IsPlaying());

    TVZazuvurContext tab{binding.Slots()};
    ZazuvurSetAntennaActivated(tab, true);
    bed.Reload();
    EXPECT_EQ(ShownOn(bed, "m_static_panel"), ObjectNamed(bed, "m_static_panel_loop_state"));
    EXPECT_TRUE(Video(bed, "m_static_panel_loop_state").IsPlaying());
    EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();
}

TEST(CrystalViewer, TheFullManifestBindsQuietly)
{
    ExpectManifestBindsQuietly(ViewerCase(true, true));
}

TEST(CrystalViewer, BadDataLeavesDefinedFallbacks)
{
    const BehaviourCase base = ViewerCase(true, true);
    RunRobustnessTable(base, RobustnessTable(base), [](BehaviourTestBed& bed, const RobustnessCase& row) {
        // Unreadable variables read as zeros: the machine at rest, the antenna off.
        if (row.name == "variables of another type") {
            EXPECT_FALSE(Panel(bed, "m_screen_panel").IsVisible());
            EXPECT_FALSE(Video(bed, "m_static_panel_loop_state").IsPlaying());
        }
    });
}

}  // namespace
}  // namespace vt::gametest
