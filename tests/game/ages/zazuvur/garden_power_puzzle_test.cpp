// The garden power puzzle loaded in its node, by night and by day: gauges,
// lights, buttons, enter, reset machine, door and the incubator by the saved
// levels and the water wheel; the two blinking lights under the frame clock;
// the tab's edits reaching the node; and bad data.
#include "game/ages/zazuvur/garden_power_puzzle.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "render/frame/drawable.h"
#include "render/video/video.h"
#include "tests/game/ages/zazuvur/night_case_writer.h"

namespace vt::gametest {
namespace {

using Levels = std::array<std::int64_t, w1_z04_n110::kRows>;

constexpr std::string_view kWheelPath = "global.state.power_puzzle.waterwheel_button_on";
constexpr std::string_view kIncubator = "incubator";
// Any small number would do, as long as it lies apart from the gauge and light frames and is not
// the start of a video.
constexpr std::uint32_t kRestFrame = 2;
// The level each row needs, row 1 first. By night the gauges show these whatever the state holds.
constexpr Levels kAtTargets{9, 6, 5, 5, 6, 3};
// Gauge frame of level l: 20 + l; light i's frames: below 4 i + 5, above
// 4 i + 6, at target 4 i + 7.
constexpr std::uint32_t kGaugeFrameBase = 20;
// A gauge past its last frame stays at its video's start.
constexpr std::uint32_t kAtRest = 0;

// Rows count from 0 in the tests and from 1 in the state, so index 0 gives the path of row1.
std::string LevelPath(std::size_t row)
{
    return "global.state.power_puzzle.row" + std::to_string(row + 1) + "_powerlevel";
}

// Puts a two-digit row number between head and tail: "m_bta", 0 and "_panel" give m_bta01_panel.
// The zero is fixed text, which is enough for six rows.
std::string Row(std::string_view head, std::size_t row, std::string_view tail)
{
    return std::string(head) + "0" + std::to_string(row + 1) + std::string(tail);
}

// The kinds are 0 below, 1 above and 2 at target. Light 2 at its target has frame 4 * 2 + 5 + 2 =
// 15, and no two pairs of light and kind share a frame.
std::uint32_t LightFrame(std::size_t light, std::size_t kind)
{
    return static_cast<std::uint32_t>(4 * light + 5 + kind);
}

// Builds the whole puzzle for one time of day. The flag sets both m_isDay and the world of the
// node, 5 by day and 1 by night, so the two cannot disagree.
BehaviourCase GardenCase(bool day, const Levels& levels, bool wheel)
{
    NightCaseWriter w(w1_z04_n110::kKey, {static_cast<std::uint8_t>(day ? 5 : 1), 4, 110});
    w.Number("m_isDay", "bool", day ? "true" : "false");
    for (std::string_view n : {"m_goBackWorld", "m_goBackZone", "m_goBackNode"})
        w.Number(n, "u32", "1");
    for (std::size_t row = 0; row < w1_z04_n110::kRows; ++row) {
        for (std::string_view button : {"m_bta", "m_btd"})
            w.Object(Row(button, row, "_panel"), NightObject::Panel)
                .Object(Row(button, row, "_panel_state_action"), NightObject::Video);
        w.Object(Row("m_row", row, "_panel"), NightObject::Panel)
            .Object(Row("m_row", row, "_panel_state_up"), NightObject::Video);
        w.Unused({Row("m_row", row, "_panel_state_down")});
        // The level members count rows without the zero, m_row1Level_variable, so Row cannot make
        // their names.
        w.Variable("m_row" + std::to_string(row + 1) + "Level_variable", LevelPath(row), TVValueKind::U8,
                   levels[row]);
        // The key frames are not plain numbers in the manifest: the member holds a path, and the
        // frame lies in the state under it. The paths are made up from row and kind so that they
        // stay distinct.
        for (std::size_t kind = 0; kind < 3; ++kind)
            w.Variable(TVAIObject::ElementName("m_lights_panel_state_kf", {row, kind}),
                       "global.state.zazuvur_keys.light" + std::to_string(row) + "_" + std::to_string(kind),
                       TVValueKind::U32, std::int64_t{LightFrame(row, kind)});
    }
    w.Objects("m_lights_panel", NightObject::Panel, 6).Objects("m_lights_panel_state", NightObject::Video, 6);
    w.Object("m_enter_panel", NightObject::Panel).Object("m_enter_panel_state_action", NightObject::Video);
    // Levels 0 to 10 get frames 20 to 30. The members' names say down, yet the tests find these
    // frames on the gauges' state_up videos.
    for (std::size_t level = 0; level < w1_z04_n110::kGaugeFrames; ++level)
        w.Variable(TVAIObject::ElementName("m_row_panel_state_down_kf", {level}),
                   "global.state.zazuvur_keys.gauge" + std::to_string(level), TVValueKind::U32,
                   static_cast<std::int64_t>(kGaugeFrameBase + level));
    // A single rest frame is given, under the first button's name, and ExpectPuzzle expects it of
    // both buttons in all the rows.
    w.Variable("m_bta_panel_state_action_kf", "global.state.zazuvur_keys.rest", TVValueKind::U32,
               std::int64_t{kRestFrame});
    w.Variable("m_buttonWaterWheel_variable", kWheelPath, TVValueKind::Bool, wheel);
    w.Unused({"m_reset_rail", "m_door_close_rail", "m_door_open_rail", "m_reset_hotspot", "m_door_close_hotspot",
              "m_door_open_hotspot"});
    for (std::size_t i = 0; i < 10; ++i)
        w.Unused({TVAIObject::ElementName("m_tone_up_sound", {i}), TVAIObject::ElementName("m_tone_down_sound", {i})});
    w.Object("m_reset_panel", NightObject::Panel).Object("m_reset_panel_video", NightObject::Video);
    w.Object("m_door_panel", NightObject::Panel).Object("m_door_close_video", NightObject::Video);
    w.Object("m_door_open_video", NightObject::Video);
    return w.Sound("m_incubator_sound", kIncubator).Done();
}

std::string Light(std::size_t i)
{
    return TVAIObject::ElementName("m_lights_panel", {i});
}

std::string LightVideo(std::size_t i)
{
    return TVAIObject::ElementName("m_lights_panel_state", {i});
}

// Visibility is asked of the panel and not of its video, since a hidden light keeps its video and
// its frame.
bool LightVisible(BehaviourTestBed& bed, std::size_t i)
{
    return bed.Find<TVDrawable>(ObjectOf(Light(i)))->IsVisible();
}

// Levels are the saved ones by day and the targets by night; a light's
// expected frame is its kind's key frame, or nothing for a hidden light.
enum class Lamp { Start, Below, Above, AtTarget, Hidden };

// The parts that differ between cases. What the puzzle shows the same way every time is written
// into ExpectPuzzle itself.
struct Expected {
    std::array<std::uint32_t, 6> gauges;
    std::array<Lamp, 6> lights;
};

// Checks the whole node after loading. Reset machine, door and enter panel must look the same in
// all cases, the buttons depend on day and wheel, the incubator on day alone, and gauges and
// lights come from the expected values.
void ExpectPuzzle(BehaviourTestBed& bed, bool day, bool wheel, const Expected& e)
{
    EXPECT_EQ(ShownOn(bed, "m_reset_panel"), ObjectNamed(bed, "m_reset_panel_video"));
    EXPECT_EQ(ShownOn(bed, "m_door_panel"), ObjectNamed(bed, "m_door_open_video"));
    for (std::size_t row = 0; row < w1_z04_n110::kRows; ++row) {
        SCOPED_TRACE("row " + std::to_string(row + 1));
        for (std::string_view button : {"m_bta", "m_btd"}) {
            const std::string panel = Row(button, row, "_panel");
            TVVideo* video = VideoNamed(bed, Row(button, row, "_panel_state_action"));
            EXPECT_EQ(ShownOn(bed, panel), video);
            // Only the m_btd buttons have a second look: by day with the wheel on they stand at
            // the start of their video, otherwise at the rest frame like the m_bta ones.
            const bool fromStart = button == "m_btd" && day && wheel;
            EXPECT_EQ(video->CurrentFrame(), fromStart ? video->RangeStart() : kRestFrame);
            // The panel has its picture but is not shown as something to act on right after
            // loading.
            EXPECT_FALSE(bed.Find(ObjectOf(panel))->Shown());
        }
        TVVideo* gauge = VideoNamed(bed, Row("m_row", row, "_panel_state_up"));
        EXPECT_EQ(ShownOn(bed, Row("m_row", row, "_panel")), gauge);
        // Real gauge frames begin at 20, so 0 is free to mark a gauge left at its video's start.
        EXPECT_EQ(gauge->CurrentFrame(), e.gauges[row] == kAtRest ? gauge->RangeStart() : e.gauges[row]);
        TVVideo* light = VideoNamed(bed, LightVideo(row));
        EXPECT_EQ(ShownOn(bed, Light(row)), light);
        EXPECT_EQ(LightVisible(bed, row), e.lights[row] != Lamp::Hidden);
        // Start and Hidden leave the video at the same place; the visibility check above is what
        // tells them apart.
        switch (e.lights[row]) {
        case Lamp::Start:
        case Lamp::Hidden: EXPECT_EQ(light->CurrentFrame(), light->RangeStart()); break;
        case Lamp::Below: EXPECT_EQ(light->CurrentFrame(), LightFrame(row, 0)); break;
        case Lamp::Above: EXPECT_EQ(light->CurrentFrame(), LightFrame(row, 1)); break;
        case Lamp::AtTarget: EXPECT_EQ(light->CurrentFrame(), LightFrame(row, 2)); break;
        }
    }
    EXPECT_EQ(ShownOn(bed, "m_enter_panel"), ObjectNamed(bed, "m_enter_panel_state_action"));
    EXPECT_FALSE(bed.Find(ObjectOf("m_enter_panel"))->Shown());
    // The sound depends on the time of day alone; the water wheel has no part in it.
    EXPECT_EQ(bed.sound.Sound(kIncubator)->IsPlaying(), day);
}

// Keeps the tables readable in levels: G(9) is frame 29.
constexpr std::uint32_t G(std::uint32_t level)
{
    return kGaugeFrameBase + level;
}

TEST(GardenPowerPuzzle, TheNodeShowsThePuzzleAsTheStateHoldsIt)
{
    using enum Lamp;
    struct Case {
        std::string name;
        bool day;
        Levels levels;
        bool wheel;
        Expected expected;
    };
    const std::uint32_t rest = kAtRest;
    // In the last row, level 10 is still on the gauge and gives frame 30, while 11 and 255 have no
    // frame and stay at the start. The lights compare with the targets all the same: 11 against 6
    // is above, and 1 against 5 is below. Level 0 hides the light.
    const Case cases[] = {
        {"night, whatever the state", false, {0, 0, 0, 0, 0, 0}, true,
         {{G(9), G(6), G(5), G(5), G(6), G(3)}, {AtTarget, AtTarget, AtTarget, AtTarget, AtTarget, Start}}},
        {"day at the targets", true, kAtTargets, true,
         {{G(9), G(6), G(5), G(5), G(6), G(3)}, {AtTarget, AtTarget, AtTarget, AtTarget, AtTarget, AtTarget}}},
        {"day at zero, wheel off", true, {0, 0, 0, 0, 0, 0}, false,
         {{G(0), G(0), G(0), G(0), G(0), G(0)}, {Hidden, Hidden, Hidden, Hidden, Hidden, Hidden}}},
        {"day one below and one above", true, {8, 7, 4, 6, 5, 4}, true,
         {{G(8), G(7), G(4), G(6), G(5), G(4)}, {Below, Above, Below, Above, Below, Above}}},
        {"day at 10, 11 and 255", true, {10, 11, 255, 1, 6, 3}, true,
         {{G(10), rest, rest, G(1), G(6), G(3)}, {Above, Above, Above, Below, AtTarget, AtTarget}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bed = LoadedCase(GardenCase(c.day, c.levels, c.wheel));
        ExpectPuzzle(*bed, c.day, c.wheel, c.expected);
        const bool warned = bed->LogSinceStart().find("beyond the gauge's last") != std::string::npos;
        // The warning is tied to the case by the 255 in its name, so that number has to stay in
        // the name and out of the others.
        EXPECT_EQ(warned, c.name.find("255") != std::string::npos);
    }
}

// Lights 2 and 3, which are rows 3 and 4, blink by day when the wheel is off, whatever their
// levels, or when it is on and both rows are at their targets. Row 4 at 4 instead of 5 stops it,
// and so does the night.
TEST(GardenPowerPuzzle, TwoLightsBlinkEveryQuarterSecondByTheWheel)
{
    struct Case {
        std::string name;
        bool day;
        Levels levels;
        bool wheel;
        std::uint32_t litFrame;  // 0: no blinking
    };
    const Case cases[] = {
        {"wheel off", true, {1, 2, 0, 0, 4, 5}, false, w1_z04_n110::kWheelOffLitFrame},
        {"wheel on at the targets", true, kAtTargets, true, w1_z04_n110::kWheelOnLitFrame},
        {"wheel on, row 4 off its target", true, {9, 6, 5, 4, 6, 3}, true, 0},
        {"night", false, kAtTargets, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bed = LoadedCase(GardenCase(c.day, c.levels, c.wheel));
        // Taken before any time passes, so the cases without blinking can be held to exactly the
        // look they loaded with.
        const std::array<bool, 2> before{LightVisible(*bed, 2), LightVisible(*bed, 3)};
        const std::array<std::uint32_t, 2> framesBefore{VideoNamed(*bed, LightVideo(2))->CurrentFrame(),
                                                        VideoNamed(*bed, LightVideo(3))->CurrentFrame()};
        // Lit on the third tick (0.3 s), dark on the fifth (0.05 + 0.2 s).
        const bool litAfter[] = {false, false, true, true, false, false, false, true};
        // The time left over is carried on. The third tick reaches 0.3 s and leaves 0.05, the
        // fifth makes that 0.25 and leaves nothing, so the next change comes three ticks later, on
        // the eighth.
        for (std::size_t tick = 0; tick < std::size(litAfter); ++tick) {
            SCOPED_TRACE("tick " + std::to_string(tick + 1));
            bed->Frame(0.1);
            for (std::size_t i = 0; i < 2; ++i) {
                TVVideo* video = VideoNamed(*bed, LightVideo(2 + i));
                // Nothing may change before a quarter second has passed, so the first two ticks
                // look the same in the blinking cases too.
                if (c.litFrame == 0 || tick < 2) {
                    EXPECT_EQ(LightVisible(*bed, 2 + i), before[i]);
                    EXPECT_EQ(video->CurrentFrame(), framesBefore[i]);
                } else {
                    EXPECT_EQ(LightVisible(*bed, 2 + i), litAfter[tick]);
                    // The lit frame stays on the video while the light is dark; blinking changes
                    // only the visibility.
                    EXPECT_EQ(video->CurrentFrame(), c.litFrame);
                }
            }
        }
    }
}

TEST(GardenPowerPuzzle, ATimerOnceActiveStaysActiveAndTimerBRunsAfterTimerA)
{
    // One behaviour activated with the wheel off (timer A), then again with
    // the wheel on and rows 3 and 4 at their targets (timer B beside A):
    // both light the lamps on the same tick, B's frame is the one left.
    const BehaviourCase c = GardenCase(true, kAtTargets, false);
    BehaviourTestBed bed;
    c.prepare(bed);
    bed.SetState(c.state);
    // The node gets its objects but no behaviour, because the test makes the behaviour itself and
    // has to hold it to activate it twice.
    NodeRecipe objectsOnly;
    objectsOnly.Objects(c.objects);
    bed.Load(c.node, objectsOnly);
    std::unique_ptr<TVAIObject> puzzle = bed.Make(c.key, LinesOf(c.members));
    ASSERT_NE(puzzle, nullptr);
    puzzle->Activate();
    // Changes the value in the live state between the two activations, so the second one finds the
    // wheel on with rows 3 and 4 still at their targets.
    bed.State(kWheelPath)->Value()->SetBool(true);
    puzzle->Activate();
    bed.Frames(2, 0.1);
    // After 0.2 s neither timer is due, so light 2 still stands at its target frame, 15.
    EXPECT_EQ(VideoNamed(bed, LightVideo(2))->CurrentFrame(), LightFrame(2, 2));
    bed.Frame(0.1);
    for (std::size_t light : {2u, 3u}) {
        EXPECT_TRUE(LightVisible(bed, light));
        EXPECT_EQ(VideoNamed(bed, LightVideo(light))->CurrentFrame(), w1_z04_n110::kWheelOnLitFrame);
    }
    // Both toggle again on the fifth tick: dark.
    bed.Frames(2, 0.1);
    EXPECT_FALSE(LightVisible(bed, 2));
}

TEST(GardenPowerPuzzle, TheGaugesAndLightsFollowTheZazuvurTabAfterAReload)
{
    const BehaviourCase c = GardenCase(true, kAtTargets, true);
    BehaviourTestBed bed;
    c.prepare(bed);
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));

    TVZazuvurContext tab{binding.Slots()};
    // The tab counts rows from 1. Row 2 goes from 6 to 7, which is above its target, and row 6
    // goes to 0, which hides its light; the other four must not move.
    ZazuvurSetRowPower(tab, 2, 7);
    ZazuvurSetRowPower(tab, 6, 0);
    bed.Reload();
    using enum Lamp;
    ExpectPuzzle(bed, true, true,
                 {{G(9), G(7), G(5), G(5), G(6), G(0)}, {AtTarget, Above, AtTarget, AtTarget, AtTarget, Hidden}});
    // One start for the load and one for the reload, so the sound is neither left out nor started
    // twice in one activation.
    EXPECT_EQ(bed.sound.Sound(kIncubator)->Starts(), 2u);
    EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();
}

TEST(GardenPowerPuzzle, TheFullManifestBindsQuietly)
{
    ExpectManifestBindsQuietly(GardenCase(true, kAtTargets, true));
    ExpectManifestBindsQuietly(GardenCase(false, kAtTargets, false));
}

TEST(GardenPowerPuzzle, BadDataLeavesDefinedFallbacks)
{
    for (bool day : {false, true}) {
        SCOPED_TRACE(day ? "day" : "night");
        // The wheel is off, so the day cases run with the blinking lights at work and the night
        // cases without.
        const BehaviourCase base = GardenCase(day, kAtTargets, false);
        std::vector<RobustnessCase> rows = RobustnessTable(base);
        rows.push_back({"a panel naming a sound", [](BehaviourCase& b) {
                            for (ManifestMember& m : b.members)
                                if (m.name.starts_with("m_row") && m.name.ends_with("_panel"))
                                    m.value = "shared.sound." + std::string(kIncubator);
                        }});
        RunRobustnessTable(base, rows, [](BehaviourTestBed& bed, const RobustnessCase& row) {
            if (row.name == "a panel naming a sound") {
                EXPECT_NE(bed.LogSinceStart().find("ERROR: "), std::string::npos);
            }
        });
    }
}

}  // namespace
}  // namespace vt::gametest
