// The Zazuvur power station loaded in its node: jets, wheel, lightning,
// lights and the lightning lightset for every valve and row setting; frame
// variables missing, mistyped or out of range; the tab's waterwheel button
// reaching the node; and bad data.
#include "game/ages/zazuvur/power_station_book_stand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "app/model/state_rules/zazuvur_rules.h"
#include "render/panorama/lightset.h"
#include "render/video/video.h"
#include "tests/game/ages/zazuvur/night_lever_case.h"
#include "tests/game/support/behaviour_test_bed.h"

namespace vt::gametest {
namespace {

// Both overloads spell an element the way the case does, as m_eaud_panel[1] or
// m_roue_panel_video_kf[1][2]; ObjectOf then turns that into the object's name.
std::string Element(std::string_view member, std::size_t i) { return TVAIObject::ElementName(member, {i}); }
std::string Element(std::string_view member, std::size_t i, std::size_t j)
{
    return TVAIObject::ElementName(member, {i, j});
}

// Every frame variable inside the case's videos, no two alike where it
// matters.
BehaviourCase Station(bool valve1, bool valve2, bool row3, bool row4)
{
    BehaviourCase c = NightLeverCase(w1_z01_n140::kKey);
    std::int64_t frame = 2;
    // Replaces the case's own numbers, which run up to 35 and so past the videos' 30 frames. In
    // writing order the rows get 4, 6, 8 and on to 28, then 2, 4 and on again. The loops tested
    // keep their start below their end even after the wrap: m_roue_panel_video_kf[1][1] and [1][2]
    // hold 2 and 4.
    for (StateRow& row : c.state)
        if (row.path.starts_with(kKeyFramePrefix))
            row.value = frame = frame % (kLeverVideoFrames - 2) + 2;
    StateOf(c, kValve1OpenPath).value = valve1;
    StateOf(c, kValve2OpenPath).value = valve2;
    StateOf(c, RowOnPath(3)).value = row3;
    StateOf(c, RowOnPath(4)).value = row4;
    return c;
}

// Reads the frame number that the node was given, so the expectations follow Station without
// repeating its arithmetic. The variable must exist, since the pointer is used directly.
std::uint32_t Key(BehaviourTestBed& bed, std::string_view member)
{
    return static_cast<std::uint32_t>(bed.State(std::string(kKeyFramePrefix) + ObjectOf(member))->GetS32());
}

TVVideo& VideoOf(BehaviourTestBed& bed, std::string_view member)
{
    return *bed.Find<TVVideo>(ObjectOf(member));
}

// The frame variables are passed by name and not worked out from the video, so that a video
// looping on another one's frames can be checked too.
void ExpectLoopsBetween(BehaviourTestBed& bed, std::string_view video, std::string_view from, std::string_view to)
{
    SCOPED_TRACE(video);
    const TVVideo& v = VideoOf(bed, video);
    EXPECT_TRUE(v.Looping());
    EXPECT_TRUE(v.IsPlaying());
    EXPECT_EQ(v.RangeStart(), Key(bed, from));
    EXPECT_EQ(v.RangeEnd(), Key(bed, to));
}

void ExpectStillAt(BehaviourTestBed& bed, std::string_view video, std::string_view frame)
{
    SCOPED_TRACE(video);
    EXPECT_FALSE(VideoOf(bed, video).IsPlaying());
    EXPECT_EQ(VideoOf(bed, video).CurrentFrame(), Key(bed, frame));
}

struct StationCase {
    bool valve1, valve2, row3, row4;
};

TEST(PowerStation, JetsWheelLightningAndLightsFollowTheValvesAndRows3And4)
{
    // The first four rows set the valves with rows 3 and 4 powered. The last three keep the valves
    // shut and cut the power instead, which has to give the same results: left open, right open
    // and both open.
    const StationCase cases[] = {
        {false, false, true, true}, {true, false, true, true},  {false, true, true, true},
        {true, true, true, true},   {false, false, false, true}, {false, false, true, false},
        {false, false, false, false},
    };
    for (const StationCase& row : cases) {
        SCOPED_TRACE(testing::Message() << "valves " << row.valve1 << row.valve2 << " rows " << row.row3 << row.row4);
        auto bed = LoadedCase(Station(row.valve1, row.valve2, row.row3, row.row4));
        // A side counts as open when its valve is open or its row has no power; row 3 goes with
        // valve 1 and row 4 with valve 2. With both valves shut and only row 3 off, left is true
        // and right is false. The wheel turns only when both are false.
        const bool left = row.valve1 || !row.row3;
        const bool right = row.valve2 || !row.row4;
        EXPECT_EQ(ShownOn(*bed, "m_accu_panel"), ObjectNamed(*bed, "m_accu_panel_video"));
        EXPECT_EQ(ShownOn(*bed, "m_bt_panel"), ObjectNamed(*bed, "m_bt_panel_video"));
        // The lights follow the rows alone; an open valve does not put them out.
        EXPECT_EQ(ShownOn(*bed, "m_lumiere_panel[0]"), row.row3 ? ObjectNamed(*bed, "m_lumiere_panel_state[0]") : nullptr);
        EXPECT_EQ(ShownOn(*bed, "m_lumiere_panel[1]"), row.row4 ? ObjectNamed(*bed, "m_lumiere_panel_state[1]") : nullptr);
        const float factor = !left && !right ? 1.0f : 0.0f;
        EXPECT_EQ(bed->Find<TVLightset>("m_lightning_lightset")->ColorFactor(),
                  (gfx::ColorValue{factor, factor, factor, factor}));
        // Starts are counted, so a loop started twice during one load would fail as well.
        EXPECT_EQ(bed->sound.Sound("wheel_loop")->Starts(), !left && !right ? 1u : 0u);
        for (std::size_t i = 0; i < w1_z01_n140::kPairs; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(ShownOn(*bed, Element("m_eaud_panel", i)), ObjectNamed(*bed, Element("m_eaud_panel_video", i)));
            EXPECT_EQ(ShownOn(*bed, Element("m_eaug_panel", i)), ObjectNamed(*bed, Element("m_eaug_panel_video", i)));
            EXPECT_EQ(ShownOn(*bed, Element("m_roue_panel", i)), ObjectNamed(*bed, Element("m_roue_panel_video", i)));
            const std::string eaug = Element("m_eaug_panel_video", i);
            const std::string eaud = Element("m_eaud_panel_video", i);
            if (left && right) {
                // The right jets loop on the left jets' frame variables, as the game has it.
                ExpectLoopsBetween(*bed, eaug, Element("m_eaug_panel_video_kf", i, 0), Element("m_eaug_panel_video_kf", i, 1));
                ExpectLoopsBetween(*bed, eaud, Element("m_eaug_panel_video_kf", i, 0), Element("m_eaug_panel_video_kf", i, 1));
            } else if (left || right) {
                // The names cross over: an open left side runs the eaug videos and holds the eaud
                // ones still, and an open right side does the reverse. Videos and key frames have
                // to swap together.
                const std::string& running = left ? eaug : eaud;
                const std::string& still = left ? eaud : eaug;
                const std::string runningKf = left ? "m_eaug_panel_video_kf" : "m_eaud_panel_video_kf";
                const std::string stillKf = left ? "m_eaud_panel_video_kf" : "m_eaug_panel_video_kf";
                ExpectLoopsBetween(*bed, running, Element(runningKf, i, 0), Element(runningKf, i, 1));
                ExpectStillAt(*bed, still, Element(stillKf, i, 3));
            } else {
                ExpectLoopsBetween(*bed, Element("m_roue_panel_video", i), Element("m_roue_panel_video_kf", i, 1),
                                   Element("m_roue_panel_video_kf", i, 2));
                ExpectStillAt(*bed, eaug, Element("m_eaug_panel_video_kf", i, 3));
                ExpectStillAt(*bed, eaud, Element("m_eaud_panel_video_kf", i, 3));
                const std::string lightning = Element("m_lightning_panel_video", i);
                EXPECT_EQ(ShownOn(*bed, Element("m_lightning_panel", i)), ObjectNamed(*bed, lightning));
                EXPECT_TRUE(VideoOf(*bed, lightning).Looping());
                EXPECT_TRUE(VideoOf(*bed, lightning).IsPlaying());
            }
            // Holds for one open side as well as for both, so it stands outside the chain above.
            if (left || right) {
                EXPECT_FALSE(VideoOf(*bed, Element("m_roue_panel_video", i)).IsPlaying());
                EXPECT_EQ(ShownOn(*bed, Element("m_lightning_panel", i)), nullptr);
            }
        }
        // With one side open the third accu key frame is used, 8 by Station's numbers, and with
        // both shut the fourth, 10. With both open neither check runs.
        if (left != right) {
            EXPECT_EQ(VideoOf(*bed, "m_accu_panel_video").CurrentFrame(), Key(*bed, "m_accu_panel_video_kf[2]"));
        }
        if (!left && !right) {
            EXPECT_EQ(VideoOf(*bed, "m_accu_panel_video").CurrentFrame(), Key(*bed, "m_accu_panel_video_kf[3]"));
            EXPECT_EQ(VideoOf(*bed, "m_bt_panel_video").CurrentFrame(), Key(*bed, "m_bt_panel_video_kf[1]"));
        }
        EXPECT_EQ(bed->Warnings(), 0u) << bed->LogSinceStart();
    }
}

// The accumulator's frame with only the first valve open, from a frame
// variable in every shape the state may give it.
TEST(PowerStation, FrameVariablesMeetTheVideosClamp)
{
    const std::string path = std::string(kKeyFramePrefix) + ObjectOf("m_accu_panel_video_kf[2]");
    // -1 and 4294967295 have the same 32 bits, and both are expected on the last frame, 30. A
    // missing or wrongly typed variable ends on the first.
    struct Row {
        const char* name;
        std::optional<StateRow> variable;
        std::uint32_t frame;
    } rows[] = {
        {"missing", std::nullopt, 1},
        {"a bool", StateRow{path, TVValueKind::Bool, true}, 1},
        {"s32 -1", StateRow{path, TVValueKind::S32, std::int64_t{-1}}, kLeverVideoFrames},
        {"u32 2^32 - 1", StateRow{path, TVValueKind::U32, std::int64_t{std::numeric_limits<std::uint32_t>::max()}},
         kLeverVideoFrames},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BehaviourCase c = Station(true, false, true, true);
        // Drops the row that Station wrote, so the path has one row afterwards or, in the missing
        // case, none.
        std::erase_if(c.state, [&path](const StateRow& r) { return r.path == path; });
        if (row.variable)
            c.state.push_back(*row.variable);
        auto bed = LoadedCase(c);
        const std::uint32_t frame = VideoOf(*bed, "m_accu_panel_video").CurrentFrame();
        EXPECT_EQ(frame, row.frame);
    }
}

TEST(PowerStation, TheWaterwheelButtonReachesTheNodeAfterAReload)
{
    BehaviourCase c = Station(true, true, true, true);
    // The bed is driven by hand and not through LoadedCase, because the tab is bound to its scene
    // between setting the state and loading the node. The case's own prepare step is therefore
    // called here too.
    BehaviourTestBed bed;
    c.prepare(bed);
    bed.SetState(c.state);
    StateTabBinding binding(bed.scene);
    bed.Load(c.node, RecipeOf(c));
    // Both valves are open, so the wheel stands still; the count of 1 further down can then only
    // come after the button press.
    ASSERT_EQ(bed.sound.Sound("wheel_loop")->Starts(), 0u);

    TVZazuvurContext tab{binding.Slots()};
    // The wheel turns only with both valves shut and rows 3 and 4 powered, so the checks after the
    // reload also show that one press shuts both valves.
    ZazuvurPressWaterwheelButton(tab);
    bed.Reload();
    EXPECT_EQ(bed.sound.Sound("wheel_loop")->Starts(), 1u);
    EXPECT_TRUE(VideoOf(bed, "m_roue_panel_video[0]").IsPlaying());
    EXPECT_EQ(bed.Find<TVLightset>("m_lightning_lightset")->ColorFactor(), (gfx::ColorValue{1, 1, 1, 1}));
    EXPECT_EQ(bed.Warnings(), 0u) << bed.LogSinceStart();
}

TEST(PowerStation, TheFullManifestBindsQuietly)
{
    ExpectManifestBindsQuietly(NightLeverCase(w1_z01_n140::kKey));
}

TEST(PowerStation, BadDataLeavesDefinedFallbacks)
{
    BehaviourCase base = NightLeverCase(w1_z01_n140::kKey);
    std::vector<RobustnessCase> rows = RobustnessTable(base);
    // The new value names an object that the node has, but a panel where the class wants a sound.
    rows.push_back({"the wheel sound names a panel",
                    [](BehaviourCase& c) { MemberOf(c, "m_wheelLoop_sound").value = "w1_z01_n140.m_accu_panel"; }});
    RunRobustnessTable(base, rows, [](BehaviourTestBed& bed, const RobustnessCase& row) {
        if (row.name == "the wheel sound names a panel") {
            // Both valves counted open (rows off): the sound is not reached;
            // what matters is that the bad member gave nil, with a word.
            EXPECT_NE(bed.LogSinceStart().find("m_wheelLoop_sound"), std::string::npos);
        }
    });
}

TEST(PowerStation, AWheelSoundNamingAPanelIsLeftOutWhenTheWheelTurns)
{
    // The valves are shut and rows 3 and 4 are powered, so here, unlike in the table above, the
    // load reaches the wheel sound.
    BehaviourCase c = Station(false, false, true, true);
    MemberOf(c, "m_wheelLoop_sound").value = "w1_z01_n140.m_accu_panel";
    auto bed = LoadedCase(c);
    // The bed still has the real sound, but the member no longer names it, so it is not started;
    // the wheel's video plays all the same.
    EXPECT_EQ(bed->sound.Sound("wheel_loop")->Starts(), 0u);
    EXPECT_TRUE(VideoOf(*bed, "m_roue_panel_video[1]").IsPlaying());
    EXPECT_NE(bed->LogSinceStart().find("m_wheelLoop_sound"), std::string::npos);
}

}  // namespace
}  // namespace vt::gametest
